// Every calculator under the number rule (tests/app/NumberRuleCheck.h) answers its seeded
// ordinary and hostile inputs: no valid input is refused, no text shows a machine decimal or a
// mark, and every value its reference names is shown as the rule says. Each calculator's cases
// and reference live in tests/app/rule/, registered with addRuleCases.
//
// QUARVEL_RULE_COUNT (rounds of every calculator's cases, default 5) and QUARVEL_RULE_SEED make
// a longer or another run; a failure names the seed, the inputs and the text.

#include "CalculatorDrivingFixture.h"
#include "presentation/PrettifyLatex.h"
#include "rule/BodyRuleCases.h"

#include <algorithm>
#include <iterator>

namespace quarvel::testsupport {
namespace {

class CalculatorNumberRuleTest : public CalculatorDrivingTest {
protected:
    // Types the case's texts (every other field emptied), calculates and checks the outcome.
    void check(frame::CalculatorScreen& screen, AppKey key, const rule::RuleCase& ruleCase,
               std::vector<std::string>& findings) {
        const Mode mode{ruleCase.control, ruleCase.segment};
        resetRows(screen);
        select(screen, mode);
        // Every field emptied first: a screen that greys the fields beyond those it needs
        // enables them again.
        for (const auto& id : screen.fieldIds()) {
            if (const auto field = visibleField(screen, id)) {
                retype(screen, *field, "");
            }
        }
        for (const auto& [id, text] : ruleCase.texts) {
            if (const auto field = visibleField(screen, id)) {
                retype(screen, *field, text);
            } else if (const auto row = rowField(screen, id)) {
                retype(screen, *row, text);
            } else {
                findings.push_back(std::string(rawValue(key)) + " mode " + mode.name() +
                                   " has no field " + id);
            }
        }
        const auto outcome = calculateAndRead(screen, key, mode, findings, ruleCase.places);
        std::string where = outcome.calculator + " mode " + outcome.mode + " inputs";
        for (const auto& [id, text] : outcome.inputs) {
            where += " " + id + "='" + text + "'";
        }
        if (outcome.error) {
            findings.push_back(where + ": a valid input refused with " + *outcome.error);
        } else if (outcome.texts.empty()) {
            findings.push_back(where + ": no solution");
        }
        for (const auto& expected :
             outcome.error ? std::vector<rule::ExpectedValue>{} : ruleCase.expected) {
            for (const auto& finding : rule::valueFindings(outcome.texts, expected)) {
                findings.push_back(where + ": " + finding);
            }
        }
        tabs->select(1);
        loop().runUntilIdle();
    }

    static std::string listed(const std::vector<std::string>& findings) {
        std::string text;
        for (std::size_t i = 0; i < findings.size() && i < 40; ++i) {
            text += findings[i] + "\n";
        }
        return text;
    }
};

// Findings of the stricter seeded run in calculators whose mending belongs elsewhere: the
// calculator and a piece of the finding. Each is a fault still to mend, not a rule.
struct KnownFinding {
    AppKey key;
    std::string piece;
};

const std::vector<KnownFinding>& knownFindings() {
    static const std::vector<KnownFinding> known = {};
    return known;
}

bool isKnown(AppKey key, const std::string& finding) {
    return std::ranges::any_of(knownFindings(), [&](const KnownFinding& known) {
        return known.key == key && finding.find(known.piece) != std::string::npos;
    });
}

TEST_F(CalculatorNumberRuleTest, EverySeededCaseObeysTheRule) {
    const std::size_t rounds = environmentNumber("QUARVEL_RULE_COUNT", 5);
    const auto seed = static_cast<unsigned>(environmentNumber("QUARVEL_RULE_SEED", 20261215));
    std::vector<std::string> findings;
    for (const auto& [key, sources] : rule::ruleCaseSources()) {
        auto screen = open(key);
        ASSERT_TRUE(screen) << rawValue(key) << " has no calculator screen";
        rule::SeededNumbers numbers(seed + static_cast<unsigned>(key));
        for (std::size_t round = 0; round < rounds; ++round) {
            for (const auto& source : sources) {
                for (const auto& ruleCase : source(numbers)) {
                    std::vector<std::string> found;
                    check(*screen, key, ruleCase, found);
                    std::ranges::copy_if(
                        found, std::back_inserter(findings),
                        [key](const std::string& finding) { return !isKnown(key, finding); });
                }
            }
        }
        shownWindow->setRootViewController(nullptr);
        loop().runUntilIdle();
    }
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings (seed " << seed << "), first:\n"
                                  << listed(findings);
}

// Inputs that once showed a rounded value with "=", a value that is not 0 as 0, machine
// decimals, a typed value not as typed, or π and e as decimals. Each row names the values its
// reference knows and pieces the result shows or must not show.
struct FaultRow {
    AppKey key;
    rule::RuleCase inputs;
    std::vector<std::string> shown{};
    std::vector<std::string> notShown{};
};

std::vector<FaultRow> faultRows() {
    using V = rule::ExpectedValue;
    const std::string typed25 = "0.1234567890123456789012345";
    return {
        {AppKey::SFC,
         {0,
          2,
          {{"a", "1000000"}, {"b", "3"}, {"c", "1000000"}, {"d", "7"}},
          {V{"\\frac{1000000000000}{21}", 1e12L / 21}}}},
        {AppKey::RF, {0, -1, {{"a", "1"}, {"b", "30000000000"}}, {}}, {}, {"= 0"}},
        // A decimal times its power of ten is a whole number, not the product of doubles.
        {AppKey::RF,
         {0, -1, {{"a", "-0.00035"}, {"b", "70.6"}}, {}},
         {"\\frac{-35}{7060000}"},
         {"7059999"}},
        // Results whose doubles lose digits: worked out from the typed digits instead.
        {AppKey::PC,
         {0, -1, {{"UIPCpart", "64.49"}, {"UIPCpercent", "0.000000000001"}}, {}},
         {"= 6449000000000000"},
         {"6448999999999999"}},
        {AppKey::SFC,
         {0, 0, {{"a", "43/80"}, {"b", "25/50"}, {"c", "-0.000000000001"}, {"d", "7648"}}, {}},
         {"\\approx 1.075"},
         {"= 1.075", "= \\frac{5138499999999999}"}},
        // A fraction whose parts outgrow a double's digits: its decimal from the fraction
        // itself, not from a quotient that rounds to 22.98; the double arithmetic's fraction
        // is a rounding of the result.
        {AppKey::SFC,
         {0, 1, {{"a", "200/7"}, {"b", "9007199254740992"}, {"c", "15.32"}, {"d", "-2/3"}}, {}},
         {"\\approx 22.98"},
         {"= 22.98", "= \\frac{8843372022202369}"}},
        // A power whose double is a whole number: the exact fraction, its decimal rounded.
        {AppKey::APC,
         {0, 0, {{"aTextField", "5"}, {"c1TextField", "9"}, {"xTextField", "5500/7"}}, {}},
         {"= \\frac{4.529559375 \\cdot 10^{19}}{16807} \\approx 2.69504336 \\cdot 10^{15}"},
         {"= 2695043359909561"}},
        {AppKey::SPC,
         {0, 0, {{"xTextField", "999999999999"}, {"aTextField", "2"}}, {}},
         {"\\approx 1 \\cdot 10^{24}"},
         {"= 9.99999999998"}},
        {AppKey::RF,
         {0, -1, {{"a", "9007199254740992"}, {"b", "6"}}, {}},
         {"\\frac{4503599627370496}{3}"},
         {"1501199875790165.2"}},
        {AppKey::APC,
         {0,
          4,
          {{"aTextField", "2"},
           {"bTextField", "2/3"},
           {"c1TextField", "-1"},
           {"c2TextField", "3"},
           {"xTextField", "x"},
           {"yTextField", "3"}},
          {}},
         {"\\approx - x^{2} + 6.2402514692"},
         {"= - x^{2} + 6.24"}},
        // An exact variance of 15 digits, beyond what an extended sum can tell from rounded.
        {AppKey::QS,
         {0,
          1,
          {{"event0", "484944"},
           {"probability0", "0.59"},
           {"event1", "-79"},
           {"probability1", "0.41"}},
          {}},
         {"\\sigma^2 = 56906324416.9651"},
         {"\\sigma^2 \\approx"}},
        {AppKey::PQ,
         {0, -1, {{"p", "-2.4"}, {"q", "7/3"}}, {}},
         {"\\frac{-67}{75}"},
         {"= 1.2 + \\sqrt{(-0.8933333333)}"}},
        {AppKey::FQ,
         {0, -1, {{"a", "1/3"}, {"b", "2/7"}, {"c", "0"}}, {}},
         {"\\frac{1}{3}x^2 + \\frac{2}{7}x + 0 = ..."},
         {"0.3333333333333333", "0.2857142857142857"}},
        {AppKey::SFC,
         {0, 0, {{"a", "π"}, {"b", "e"}, {"c", "1"}, {"d", "1"}}, {}},
         {"\\frac{\\pi}{e}"},
         {"3.14159", "2.71828"}},
        {AppKey::PQ, {0, -1, {{"p", typed25}, {"q", "0"}}, {}}, {typed25}, {"0.12345678901234568"}},
        {AppKey::AC,
         {0, -1, {{"a", "1"}, {"b", typed25}, {"c", "0"}}, {}},
         {"B = " + typed25},
         {"0.12345678901234568"}},
        {AppKey::FQ,
         {0, -1, {{"a", "1"}, {"b", typed25}, {"c", "0"}}, {}},
         {typed25 + "x + 0 = ..."},
         {"0.12345678901234568"}},
        {AppKey::SFC,
         {0, 0, {{"a", typed25}, {"b", "1"}, {"c", "1"}, {"d", "1"}}, {}},
         {"\\frac{" + typed25 + "}{1} + \\frac{1}{1} = ?"},
         {"0.12345678901234568"}},
        {AppKey::LE,
         {0,
          -1,
          {{"p_1_x_1", "0"}, {"p_1_y_1", "1"}, {"p_2_x_2", "3000000"}, {"p_2_y_2", "2"}},
          {}},
         {},
         {"y = 0.0000003333"}},
        {AppKey::UC,
         {0, -1, {{"α", "55"}}, {}},
         {"\\frac{11\\pi}{36}", "\\frac{\\pi}{180}"},
         {"0.017453292519943295", "0.9599310885968813", "100000"}},
        {AppKey::UC, {0, -1, {{"b", "π"}}, {}}, {"180^{\\circ}"}, {"57.29577951308232"}},
        {AppKey::IT, {0, -1, {{"a", "1"}, {"c", "1.9999"}}, {}, 2}},
        {AppKey::AT,
         {0, -1, {{"a", "1000000000000000"}, {"b", "1000000000000000"}, {"c", "1"}}, {}, 2},
         {},
         {"= 90^{\\circ}"}},
        {AppKey::PM, {0, -1, {{"eta_a", "74.05"}}, {}, 2}, {"90^{\\circ} - 74.05"}, {"90 - "}},
        // a^{2} + b^{2} is a long double whose shortest digits are another value: the edges
        // and β were worked out from that value, and α + β > 90° broke.
        {AppKey::PM,
         {0, -1, {{"a", "5/20"}, {"b", "845400000"}, {"h", "17/2000000"}}, {}, 2},
         {"\\beta = \\arctan", "\\zeta = "},
         {"Calculation was aborted"}},
        // A face's base angle from its height, not from a lateral edge that no number tells from
        // half the base side: arccos of that ratio would be 0.
        {AppKey::PM,
         {0, -1, {{"a", "9007199254740992"}, {"b", "0.0008276"}, {"h", "35/900"}}, {}, 2},
         {"\\alpha = \\arctan", "\\approx {4.95 \\cdot 10^{-16}}^{\\circ}"},
         {"\\approx 0^{\\circ}"}},
        {AppKey::PM,
         {0, -1, {{"a", "1/30000000000"}, {"b", "700000000045"}, {"h", "8/200000000"}}, {}, 2},
         {"\\beta = \\arctan", "\\approx {6.55 \\cdot 10^{-18}}^{\\circ}"},
         {"\\approx 0^{\\circ}"}},
        // A typed fraction as its digits, not as its long double: the difference of the two long
        // sides is a third, and the area's digits come from it.
        {AppKey::AT,
         {0, -1, {{"a", "36/60"}, {"b", "4000000000000/6"}, {"c", "666666666667"}}, {}, 2},
         {"\\approx 166295883857\\,"}},
        // A mean with more digits than a double's fifteen.
        {AppKey::QS,
         {0, 0, {{"event0", "1000000000000000"}, {"event1", "999999999999999"}}, {}},
         {"\\bar{x} \\approx"},
         {"\\bar{x} = 1000000000000000"}},
        // Decimals squared on their digits: the places a double drops and the difference it
        // cancels; a typed term echoed with all its digits.
        {AppKey::BF,
         {0, 0, {{"a", "4.61"}, {"b", "0.0000001"}}, {}},
         {"\\approx 21.252100922"},
         {"= 21.252100922"}},
        {AppKey::BF,
         {0, 2, {{"a", "-0.999999999999"}, {"b", "1"}}, {}},
         {"\\left(-0.999999999999\\right) + 1", "\\approx \\left(-2 \\cdot 10^{-12}\\right)"},
         {"\\left(-1\\right) + 1", "1.99996"}},
        {AppKey::BF, {0, 0, {{"a", "-0.999999999999"}, {"b", "1"}}, {}}, {"= 1 \\cdot 10^{-24}"}},
        {AppKey::CC, {0, -1, {{"r", "1"}, {"h", "1"}}, {}, 2}, {}, {", \\\\ s"}},
        // A height that s = \sqrt{r^{2} + h^{2}} loses beside the radius: s comes out as r only by
        // rounding, and the angle 360 \cdot r / s as 360°.
        {AppKey::CC,
         {0, -1, {{"r", "999999999999"}, {"h", "0.000000000002"}}, {}, 2},
         {"\\approx 360.00^{\\circ}"},
         {"^{2}} = 999999999999"}},
        // A typed value as typed in the formula steps and the summary, whatever places the
        // table shows for what it works out.
        {AppKey::CC,
         {0, -1, {{"r", "0.999999999999"}, {"h", typed25}}, {}, 2},
         {"2 \\cdot 0.999999999999", "h = " + typed25 + "\\,\\mathrm{m}"},
         {"1.0000000000", "0.1234567890\\,", "0.123456789\\,"}},
        // A lateral edge that no long double tells from half the base side: its angles keep
        // their digits, none an exact 90° or 0°.
        {AppKey::PM,
         rule::bodyCase({{"a", {"290/6", 290 / 6.0L}},
                         {"b", {"1000000000000", 1e12L}},
                         {"h", {"26/6", 26 / 6.0L}}},
                        pyramid<rule::Wide>(290 / 6.0L, 1e12L, 26 / 6.0L)),
         {"\\approx 90.00^{\\circ}"},
         {"\\mathrm{m}}) = 90^{\\circ}", "\\mathrm{m}}) = 0^{\\circ}"}},
        // Radii or sides far apart beside a short height: an angle near 0° or 180° from
        // 90° - arctan of a huge ratio keeps its digits and stays within its bounds.
        {AppKey::FOAC,
         rule::bodyCase({{"r_1", {"9007199254740992", 9007199254740992.0L}},
                         {"r_2", {"9/80", 9 / 80.0L}},
                         {"h", {"21/40", 21 / 40.0L}}},
                        frustumOfACone<rule::Wide>(9007199254740992.0L, 9 / 80.0L, 21 / 40.0L)),
         {"\\approx {3.34 \\cdot 10^{-15}}^{\\circ}"}},
        {AppKey::FOAP,
         rule::bodyCase({{"a_1", {"763", 763}},
                         {"a_2", {"9007199254740992", 9007199254740992.0L}},
                         {"h", {"7/700000", 7 / 700000.0L}}},
                        frustumOfAPyramid<rule::Wide>(763, 9007199254740992.0L, 7 / 700000.0L)),
         {"\\approx 180.00^{\\circ}"},
         {"= 180^{\\circ}"}},
        // A leg that is all but the hypotenuse keeps the digits of c^2 - b^2; 2^53 as typed.
        {AppKey::PY,
         {0, -1, {{"b", "999999999999"}, {"c", "1000000000000"}}, {V{"a", 1414213.5623727415L}}},
         {"\\sqrt{{1999999999999}}"},
         {"1414210"}},
        {AppKey::PY,
         {0, -1, {{"a", "0.72"}, {"b", "9007199254740992"}}, {}},
         {"b = 9007199254740992"},
         {"9007199254740990"}},
        // A coloured exponent stands at its base, a coloured term where its black form would.
        {AppKey::APC,
         {0,
          4,
          {{"aTextField", "2"},
           {"bTextField", "2/3"},
           {"c1TextField", "-1"},
           {"c2TextField", "3"},
           {"xTextField", "x"},
           {"yTextField", "3"}},
          {}},
         {"^{\\color"},
         {"\\;\\color", "\\; \\color"}},
        // The chart's cumulative values stay within [0, 1] (checked on every chart of a
        // calculator under the rule).
        {AppKey::BEF,
         {0, -1, {{"kTextField", "5"}, {"nTextField", "20"}, {"pTextField", "0.25"}}, {}},
         {},
         {"1.00001", "\\;\\color"}},
        // q = 1 - p from the typed digits, not from p's double (which gives 9.99978 \cdot
        // 10^{-13}); a tiny probability is "=" only when its six digits are all of it.
        {AppKey::BE,
         {0, 1, {{"pTextField", "0.999999999999"}}, {{"", 1e-12L, 1e-16L, R"(^q(?! = 1 - p))"}}},
         {},
         {"9.99978"}},
        {AppKey::BEF,
         {0,
          -1,
          {{"kTextField", "2"}, {"nTextField", "34"}, {"pTextField", "0.999999999999"}},
          {{"", 561e-384L * (1 - 1e-12L) * (1 - 1e-12L), 1e-16L, R"(^P\(\d+, .*?X=\d+\))"}}}},
        {AppKey::BEF,
         {0,
          -1,
          {{"kTextField", "32"}, {"nTextField", "34"}, {"pTextField", "0.000000000001"}},
          {}},
         {R"(\approx 5.61 \cdot 10^{-382})"},
         {R"(= 5.61 \cdot 10^{-382})"}},
        {AppKey::BD,
         {0,
          -1,
          {{"kTextField", "3"}, {"nTextField", "55"}, {"pTextField", "0.999999999999"}},
          {{"", 55 * 0.999999999999L * 1e-12L, 1e-16L, R"(^Var\(X\))"}}}},
        // P(X <= 0) is beyond α already: no critical value for "<=", k = 0 for "<".
        {AppKey::HTTIE,
         {0, 2, {{"alphaTextField", "0.05"}, {"h0TextField", "0.25"}, {"nTextField", "10"}}, {}},
         {"There is no critical value k."}},
        {AppKey::HTTIE,
         {0, 3, {{"alphaTextField", "0.05"}, {"h0TextField", "0.25"}, {"nTextField", "10"}}, {}},
         {"k = 0"}},
        {AppKey::LE,
         {0, -1, {{"p_1_x_1", "1"}, {"p_1_y_1", "2"}, {"p_2_x_2", "3"}, {"p_2_y_2", "5"}}, {}},
         {"y_{\\text{Right}} - y_{\\text{Left}}"},
         {"y_{Right}"}},
        {AppKey::AC,
         {0, -1, {{"a", "2"}, {"b", "7"}, {"c", "3"}}, {}},
         {"{?}_1 x + {?}_2 x"},
         {"?_1 x + ?_2 x"}},
        // Powers and logarithms in long double, a logarithm near 1 from the typed digits: a
        // double's last digits, or ln b of the double next to 1, are not the value's.
        {AppKey::EGD,
         {0, 0, {{"arpTextField", "0.7461"}, {"n0TextField", "7861"}, {"tTextField", "5"}}, {}},
         {"N(5) \\approx 1817.4521946767"},
         {"1817.4521946768"}},
        {AppKey::SL,
         {0, 0, {{"bTextField", "72200"}, {"xTextField", "0.67"}}, {}},
         {"a \\approx 17846294.5257458"},
         {"17846294.5257457"}},
        // A typed value of 17 digits is not its first 15.
        {AppKey::SL,
         {0, 0, {{"bTextField", typed25}, {"xTextField", "-0.194"}}, {}},
         {"a \\approx 48185.0693742864"},
         {"48185.0693742858"}},
        {AppKey::SL,
         {0, 1, {{"aTextField", "0.08"}, {"bTextField", "0.999999999999"}}, {}},
         {"x \\approx 3.95925 \\cdot 10^{-13}"}},
        {AppKey::SL,
         {0, 1, {{"aTextField", "0.8"}, {"bTextField", "0.999999999999"}}, {}},
         {"x \\approx 4.48142 \\cdot 10^{-12}"}},
        {AppKey::LI,
         {0,
          0,
          {{"aTextField", "0.1"},
           {"uTextField", "0.999999999999"},
           {"vTextField", "0.999999999999"}},
          {}},
         {"8.68589 \\cdot 10^{-13} \\approx 8.68589 \\cdot 10^{-13}",
          "4.34294 \\cdot 10^{-13} + 4.34294 \\cdot 10^{-13}"}},
        {AppKey::PLF,
         {0,
          0,
          {{"aTextField", "0.5"},
           {"bTextField", "1"},
           {"cTextField", "0"},
           {"dTextField", "0"},
           {"xTextField", "0.999999999999"},
           {"zTextField", "1"}},
          {}},
         {"\\approx 1.4427 \\cdot 10^{-12}"},
         {"1.44266"}},
        {AppKey::PLF,
         {0,
          1,
          {{"aTextField", "0.999999999999"},
           {"bTextField", "1"},
           {"cTextField", "0"},
           {"dTextField", "-0.5"},
           {"zTextField", "1"}},
          {}},
         {"\\approx 693147180559.599"}},
        // A radicand that doubles round to a square: its root is no whole number.
        {AppKey::PQ,
         {0, -1, {{"p", "9007199254740992"}, {"q", "1/7"}}, {}},
         {"x_{1,2} \\approx -4503599627370496 \\pm 4503599627370496", "x_2 \\approx"},
         {"x_2 ="}},
        // A typed decimal beyond a double's digits: the value from all of them.
        {AppKey::SFC,
         {0, 1, {{"a", "411"}, {"b", typed25}, {"c", "33/600000000"}, {"d", "0.29"}}, {}},
         {"\\approx 3329.1000297722"},
         {"3329.1000297723"}},
        // A quotient beyond what the fractions hold, from a decimal typed with more digits than
        // a double's: rounded, though its double is whole.
        {AppKey::PC,
         {0, -1, {{"UIPCpart", "6000000331"}, {"UIPCpercent", typed25}}, {}},
         {"\\text{Whole} \\approx 4860000311850"}},
        // A whole quotient as its exact digits, not as the double its fraction's parts make.
        {AppKey::ROP,
         {0, -1, {{"a", "1000000/3"}, {"b", "250/6"}, {"d", "999999999999"}}, {}},
         {"c = 7999999999992000"},
         {"7999999999992001"}},
        // A deviation of sixteen significant digits is written rounded.
        {AppKey::QS,
         {0,
          0,
          {{"event0", "999999999999999"}, {"event1", "-1000000000000000"}, {"event2", "37"}},
          {}},
         {"s \\approx 1000000000000000"}},
        {AppKey::PLF,
         {0,
          0,
          {{"aTextField", "2"},
           {"bTextField", "1"},
           {"cTextField", "0"},
           {"dTextField", "0"},
           {"xTextField", "1"},
           {"zTextField", "1"}},
          {}},
         {"D = \\left]0, \\infty\\right[", "|2^{\\square}"},
         {"1\\cdot \\log", "x+0", "D =]"}},
        // BD, BE, BEF, HTTIE, QS: a typed probability as typed in every step, a rounded E(X)
        // computed with as shown and written with "≈", no "≈" in the index or events of a sum,
        // and digits rounded half away from zero by the one writer.
        {AppKey::BD,
         {0, -1, {{"kTextField", "9"}, {"nTextField", "10"}, {"pTextField", "0.999999999999"}}, {}},
         {"P(10, 0.999999999999,  X \\leq 9)", "(1-0.999999999999)^{10-i}"},
         {"P(10, 1,", "\\sqrt{0}", "(1-1)"}},
        {AppKey::BD,
         {0,
          -1,
          {{"kTextField", "2"}, {"nTextField", "5"}, {"pTextField", "0.1234567890123456789"}},
          {}},
         {"P(5, 0.1234567890123456789,  X \\leq 2) = \\sum_{i=0}^{2}",
          "Var(X) \\approx \\sum_{k=0}^{5} (k - 0.61728)^2", "(-0.61728)^2"},
         {"0.123456789,", "0.123456789)", "0.123456789 ", "_{i\\approx", "_{k\\approx",
          "0.6172839451"}},
        {AppKey::BE,
         {0, 1, {{"pTextField", "0.999999999999"}}, {}},
         {"1 - 0.999999999999", "E(X) = 0.999999999999"},
         {"1 - 1", "\\approx 1 -"}},
        {AppKey::BEF,
         {0, -1, {{"kTextField", "0"}, {"nTextField", "1"}, {"pTextField", "0.999999999999"}}, {}},
         {"P(1, 0.999999999999, X=0)", "(1-0.999999999999)"},
         {"P(1, 1,", "(1-1)"}},
        // 0.05^9 = 1.953125e-12 and 0.001035 are ties at the last place shown.
        {AppKey::BEF,
         {0, -1, {{"kTextField", "9"}, {"nTextField", "9"}, {"pTextField", "0.05"}}, {}},
         {"\\approx 1.95313 \\cdot 10^{-12}"},
         {"1.95312"}},
        {AppKey::BEF,
         {0, -1, {{"kTextField", "1"}, {"nTextField", "1"}, {"pTextField", "0.001035"}}, {}},
         {"\\approx 0.00104"},
         {"\\approx 0.00103"}},
        {AppKey::HTTIE,
         {0,
          2,
          {{"alphaTextField", "0.05"}, {"h0TextField", "0.999999999999"}, {"nTextField", "1000"}},
          {}},
         {"P^{1000}_{0.999999999999}"},
         {"P^{1000}_{1}"}},

        // SPC, PY, UC, AT, SFC, SC and the step collector (QS): "=" only where the digits are
        // the value itself, a root exact only where the radicand is a power.
        {AppKey::SPC,
         {0, 1, {{"xTextField", "1.21000000000001"}, {"aTextField", "2"}}, {}},
         {"\\approx 1.1"},
         {"= 1.1", "11000000^"}},
        {AppKey::SPC,
         {0, 1, {{"xTextField", "1.0000000004"}, {"aTextField", "2"}}, {}},
         {"\\approx \\frac{50000.00001}{50000} \\approx 1"},
         {"= \\frac{50000", "^{2.0}", "50000.00001^"}},
        {AppKey::SPC,
         {0, 1, {{"xTextField", "1.21"}, {"aTextField", "2"}}, {}},
         {"= 1.1"},
         {"\\approx"}},
        {AppKey::PY,
         {0, -1, {{"a", "1"}, {"b", "0.000000001"}}, {}},
         {"\\approx c"},
         {"= \\sqrt{{1}}", "1 = c"}},
        {AppKey::PY, {0, -1, {{"a", "0.000000000001"}, {"b", "1"}}, {}}, {"\\approx c"}, {"1 = c"}},
        {AppKey::PY, {0, -1, {{"a", "3"}, {"b", "4"}}, {}}, {"5 = c"}, {"\\approx"}},
        {AppKey::UC,
         {0, -1, {{"α", "0.0000001"}}, {}},
         {"\\cos(\\alpha) \\approx"},
         {"\\cos(\\alpha) = 1"}},
        {AppKey::AT,
         {0,
          -1,
          {{"a", "1.000000000000000000000001"},
           {"b", "1.000000000000000000000001"},
           {"c", "1.000000000000000000000001"}},
          {},
          2},
         {"1.000000000000000000000001"},
         {"a = 1\\,", "= 3\\,"}},
        {AppKey::SFC,
         {0, 2, {{"a", "123456789"}, {"b", "1000"}, {"c", "987654321"}, {"d", "1000"}}, {}},
         {},
         {"1905197361134926", "{15625}"}},
        // A typed decimal of more digits than its double holds is expanded from what was typed
        // (here beyond 2^53, so not at all), never from the double's digits.
        {AppKey::SFC,
         {0, 1, {{"a", "1234567.123456789012"}, {"b", "3"}, {"c", "1"}, {"d", "7"}}, {}},
         {"\\frac{1234567.123456789012}{3}"},
         {"1234567123456789}", "= \\frac{8641966864197523}"}},
        // A typed value of 12 or more digits stands as typed in every step of a proportion.
        {AppKey::ROP,
         {0, -1, {{"a", "0.123456789012"}, {"b", "2"}, {"c", "3"}}, {}},
         {"d = \\frac{6}{0.123456789012}", "\\frac{0.123456789012}{2} = \\frac{3}{d}"},
         {"0.123456789}"}},
        {AppKey::SC,
         {0, -1, {{"r", "1"}, {"alpha", "270"}}, {}, 2},
         {"A_{S} = ", "Finished"},
         {"Implausible results", "Calculation was aborted"}},
        {AppKey::SC,
         {0, -1, {{"r", "1"}, {"alpha", "359.999"}}, {}, 2},
         {"A_{S} = ", "Finished"},
         {"Implausible results", "Calculation was aborted"}},
        {AppKey::SCT,
         {0, -1, {{"a", "1000000"}, {"b", "1"}, {"x", "314159.2653589793"}}, {}},
         {"\\approx -0.0000238463"},
         {"-0.00003", "-0.00004"}},
        {AppKey::QS,
         {0,
          1,
          {{"event0", "1"}, {"probability0", "1/3"}, {"event1", "2"}, {"probability1", "2/3"}},
          {}},
         {"\\approx \\sum_{i=1}^{2} (x_i - 1.6666666667)^2 \\cdot P(X=x_i)"},
         {"_{i\\approx", "X\\approx", "X \\approx", "i \\approx"}},

        // QS and SCT: a typed probability or x of 12 to 25 digits as typed in every step, every
        // value worked out from all its digits; a typed fraction as the fraction it is.
        {AppKey::QS,
         {0,
          1,
          {{"event0", "1"},
           {"probability0", "0.1234567890123456789"},
           {"event1", "2"},
           {"probability1", "0.8765432109876543211"}},
          {}},
         {"= 1 \\cdot 0.1234567890123456789 +2 \\cdot 0.8765432109876543211",
          "E(X) \\approx 1.876543211", "\\cdot 0.1234567890123456789 +"},
         {"0.1234567890 ", "0.12345678901234568", "E(X) = 1"}},
        {AppKey::QS,
         {0,
          1,
          {{"event0", "0"},
           {"probability0", "0.5000000000000000001"},
           {"event1", "1"},
           {"probability1", "0.4999999999999999999"}},
          {}},
         {"E(X) \\approx 0.5", "\\sigma^2 \\approx 0.25", "\\sigma \\approx 0.5"},
         {"E(X) = 0.5", "\\sigma^2 = 0.25", "\\sigma = 0.5", "=0 +0.5 "}},
        {AppKey::QS,
         {0,
          1,
          {{"event0", "1"}, {"probability0", "1/3"}, {"event1", "2"}, {"probability1", "2/3"}},
          {}},
         {"= 1 \\cdot \\frac{1}{3} +2 \\cdot \\frac{2}{3}", "\\approx0.33333 +1.33333"},
         {"0.3333333333"}},
        {AppKey::SCT,
         {0, -1, {{"a", "1"}, {"b", "1"}, {"x", "314159.2653589793238"}}, {}},
         {"f(x = 314159.2653589793238)", "f(y = -314159.2653589793238)",
          "f(z = 314159.2653589793238 + 2\\pi)"},
         {"314159.2653589793)", "314159.2653589793 +", "314159.2653589793 \\cdot",
          "314159.265358979)"}},

        // PQ, AC, FX, LE, SL, LI, PLF: typed digits a double drops, steps computing with the
        // numbers they show, one rounding (half away from zero on the exact value).
        {AppKey::PQ,
         {0, -1, {{"p", "-2"}, {"q", "0.999999999999999951"}}, {}},
         {"-  0.999999999999999951}", "x_{1,2} = 1 \\pm \\sqrt{4.9 \\cdot 10^{-17}}",
          "x_1 = 1 + 0.000000007 = 1.000000007", "x_2 = 1 - 0.000000007 = 0.999999993",
          "x_1 \\approx 1 \\quad x_2 \\approx 1"},
         {"\\sqrt{1 - 1}", "x_1 = 1 \\quad"}},
        {AppKey::PQ,
         {0, -1, {{"p", "-2"}, {"q", "0.99999999999999"}}, {}},
         {"q = \\frac{0.99999999999999 \\cdot 100000000000000}{1 \\cdot 100000000000000}",
          "x_1 = 1 + 0.0000001 = 1.0000001"},
         {"1 + 0 ", "\\frac{1 \\cdot 100000000000000}"}},
        {AppKey::PQ,
         {0, -1, {{"p", "-12.3456777"}, {"q", "0.0001"}}, {}},
         {"6.17283885 -  6.17283075 \\approx 0.0000081"},
         {"6.173 "}},
        {AppKey::PQ,
         {0, -1, {{"p", "1/7"}, {"q", "-1/16"}}, {}},
         {"\\approx -0.0714285714 + 0.2600"},
         {"0.26 "}},
        {AppKey::AC,
         {0, -1, {{"a", "1"}, {"b", "-2.000001"}, {"c", "1.000001"}}, {}},
         {"{?}_1 \\approx & \\, (-0.9999999996)"},
         {"= & \\, (-1)"}},
        {AppKey::AC,
         {0, -1, {{"a", "1"}, {"b", "1/6"}, {"c", "-5/6"}}, {}},
         {"\\approx & \\, (-0.8333333333)"},
         {"(-0.83333)"}},
        {AppKey::FX,
         {0, -1, {{"left", "200000x"}, {"right", "400001"}}, {}},
         {"x_{1} \\approx 2.00001"},
         {"\\approx 2\n"}},
        {AppKey::FX,
         {0, -1, {{"left", "100000x"}, {"right", "123456.5"}}, {}},
         {"x_{1} \\approx 1.23457"},
         {"1.23456"}},
        // FX's steps: worked-out numbers by the rule (ten places, halves away from zero on the
        // exact value), never six digits; typed ones as typed, never with a power of ten.
        {AppKey::FX,
         {0, -1, {{"left", "x/3"}, {"right", "1"}}, {}},
         {"0.3333333333x \\approx 1"},
         {"0.333333x"}},
        {AppKey::FX,
         {0, -1, {{"left", "x/2048+0.000001x"}, {"right", "0.00000000000000000025"}}, {}},
         {"0.0004882813x", "0.000001x", "= 0.00000000000000000025"},
         {"0.0004882812", "10^{-6}", "10^{-19}"}},
        // A root whose exactness the fractions cannot tell, its power outgrowing them, is no
        // "=": the typed value is no power of 1.5, though its root's double is 1.5.
        {AppKey::FX,
         {0, -1, {{"left", "x^76"}, {"right", "24151031714707.09"}}, {}},
         {"x_{2} \\approx 1.5"},
         {"= 1.5", "= -1.5"}},
        {AppKey::LE,
         {0,
          -1,
          {{"p_1_x_1", "1000000000000"},
           {"p_1_y_1", "1"},
           {"p_2_x_2", "1000000000001"},
           {"p_2_y_2", "2"}},
          {}},
         {"-999999999999"}},
        {AppKey::LE,
         {0, -1, {{"m", "0.999999999999"}, {"n", "0"}, {"p_1_y_1", "1"}}, {}},
         {"0.999999999999"},
         {"1\\cdot x", "1 \\cdot x", ": 1"}},
        // LE: a typed decimal stands as typed in the points, never rounded to ten places, and
        // made whole from all its digits, never from six.
        {AppKey::LE,
         {0,
          -1,
          {{"p_1_x_1", "1"}, {"p_1_y_1", "0.12345678905"}, {"p_2_x_2", "2"}, {"p_2_y_2", "3"}},
          {}},
         {"P_{1}(1|0.12345678905)"},
         {"0.1234567891)"}},
        {AppKey::LE,
         {0,
          -1,
          {{"p_1_x_1", "1/3"}, {"p_1_y_1", "0.1234567890123"}, {"p_2_x_2", "2"}, {"p_2_y_2", "5"}},
          {}},
         {"\\frac{1234567890123}{10000000000000}"},
         {"123457", "0.123457"}},
        {AppKey::SL,
         {0, 1, {{"aTextField", "10"}, {"bTextField", "0.999999999999"}}, {}},
         {"\\log_{10}0.999999999999"},
         {"\\log_{10}1", "\\log_{10} 1"}},
        {AppKey::LI,
         {0, 2, {{"aTextField", "10"}, {"uTextField", "0.999999999999"}, {"vTextField", "3"}}, {}},
         {"0.999999999999^{3}"},
         {"1^{3}"}},
        {AppKey::PLF,
         {0,
          0,
          {{"aTextField", "2"},
           {"bTextField", "1"},
           {"cTextField", "0"},
           {"dTextField", "0"},
           {"xTextField", "0.999999999999"},
           {"zTextField", "1"}},
          {}},
         {"f(0.999999999999)"},
         {"f(1)"}},

        // APC and the bodies: a typed value beyond a double's digits as typed in every step,
        // and "=" only where the value worked out from all its digits is the one shown.
        {AppKey::APC,
         {0, 0, {{"c1TextField", typed25}, {"xTextField", "2"}, {"aTextField", "2"}}, {}},
         {typed25 + " \\cdot 4"},
         {"0.123456789 \\cdot"}},
        {AppKey::APC,
         {0,
          0,
          {{"c1TextField", "1.0000000000000000001"}, {"xTextField", "2"}, {"aTextField", "1"}},
          {}},
         {"2^{1} \\approx 2"},
         {"= 2"}},
        {AppKey::APC,
         {0,
          4,
          {{"c1TextField", "2"},
           {"c2TextField", "1.0000000000000000001"},
           {"xTextField", "x"},
           {"yTextField", "y"},
           {"aTextField", "2"},
           {"bTextField", "2"}},
          {}},
         {"+ 1.0000000000000000001 \\cdot  y^{2}"},
         {"+  y^{2}", "+ 1 \\cdot  y"}},
        // A root is exact only of a power; its radicand stands as worked out.
        {AppKey::APC,
         {0,
          0,
          {{"c1TextField", "1"}, {"xTextField", "4.0000000000000000001"}, {"aTextField", "1/2"}},
          {}},
         {"\\approx 2"},
         {"= 2"}},
        {AppKey::APC,
         {0,
          0,
          {{"c1TextField", "1"}, {"xTextField", "4.000000000001"}, {"aTextField", "1/2"}},
          {}},
         {"\\sqrt{\\frac{4000000000001}{1000000000000}}"},
         {"\\sqrt{4}"}},
        {AppKey::CC,
         {0, -1, {{"r", "1.0000000000000000001"}, {"h", "1"}}, {}, 2},
         {"2 \\cdot 1.0000000000000000001\\,\\mathrm{m} \\approx 2.00\\,\\mathrm{m}"},
         {"= 2\\,\\mathrm{m}"}},
        {AppKey::FOAP,
         {0, -1, {{"a_1", "2.0000000000000000001"}, {"a_2", "2"}, {"h", "3"}}, {}, 2},
         {"(2.0000000000000000001\\,\\mathrm{m})^{2} \\approx 4.00"},
         {"(2.0000000000000000001\\,\\mathrm{m})^{2} = 4"}},
    };
}

TEST_F(CalculatorNumberRuleTest, FaultsOnceSeen) {
    for (const auto& row : faultRows()) {
        std::vector<std::string> findings;
        auto screen = open(row.key);
        ASSERT_TRUE(screen) << rawValue(row.key);
        check(*screen, row.key, row.inputs, findings);
        // The texts as the last calculation left them.
        // Each text also as the window typesets it.
        std::vector<std::string> texts;
        for (const auto& step : solution->solutionSteps()) {
            for (const auto& [name, text] : step) {
                texts.push_back(text);
                texts.push_back(prettifyLatex(text));
            }
        }
        if (const auto& history = shell::CalcManager::shared().calculations; !history.empty()) {
            texts.push_back(history.front().latexString);
        }
        std::string inputs = std::string(rawValue(row.key));
        for (const auto& [id, text] : row.inputs.texts) {
            inputs += " " + id + "='" + text + "'";
        }
        const auto holds = [&texts](const std::string& piece) {
            return std::ranges::any_of(texts, [&piece](const std::string& text) {
                return text.find(piece) != std::string::npos;
            });
        };
        for (const auto& piece : row.shown) {
            EXPECT_TRUE(holds(piece)) << inputs << ": no " << piece;
        }
        for (const auto& piece : row.notShown) {
            EXPECT_FALSE(holds(piece)) << inputs << ": shows " << piece;
        }
        EXPECT_TRUE(findings.empty()) << inputs << ":\n" << listed(findings);
        shownWindow->setRootViewController(nullptr);
        loop().runUntilIdle();
    }
}

// A rounded number is marked inside the model until its relation is settled; the mark never
// reaches the history, its stored form, the window (steps, summary, chart labels) or the texts
// checked beside them. Each row shows a rounded value, so a mark went through the model.
TEST_F(CalculatorNumberRuleTest, RoundedValuesLeaveNoMarkBehind) {
    struct Row {
        AppKey key;
        rule::RuleCase inputs;
    };
    const std::vector<Row> rows = {
        {AppKey::SFC, {0, 0, {{"a", "1"}, {"b", "3"}, {"c", "1"}, {"d", "7"}}, {}}},
        {AppKey::PQ, {0, -1, {{"p", "1"}, {"q", "-1"}}, {}}},
        {AppKey::LE,
         {0, -1, {{"p_1_x_1", "0"}, {"p_1_y_1", "1"}, {"p_2_x_2", "3"}, {"p_2_y_2", "2"}}, {}}},
        {AppKey::RF, {0, -1, {{"a", "1"}, {"b", "30000000000"}}, {}}},
    };
    for (const auto& row : rows) {
        std::vector<std::string> findings;
        auto screen = open(row.key);
        ASSERT_TRUE(screen) << rawValue(row.key);
        check(*screen, row.key, row.inputs, findings); // scans history, store and window
        bool rounded = false;
        for (const auto& step : solution->solutionSteps()) {
            for (const auto& [name, text] : step) {
                rounded = rounded || text.find("\\approx") != std::string::npos;
            }
        }
        EXPECT_TRUE(rounded) << rawValue(row.key) << ": no rounded value shown";
        EXPECT_TRUE(findings.empty()) << rawValue(row.key) << ":\n" << listed(findings);
        shownWindow->setRootViewController(nullptr);
        loop().runUntilIdle();
    }
}

} // namespace
} // namespace quarvel::testsupport
