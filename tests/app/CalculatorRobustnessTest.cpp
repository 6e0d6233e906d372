// Every registered calculator, in every mode, answers seeded random keypad texts with a result or
// a known error that has a text, and no step, summary or chart label shows machine notation
// ("nan", "inf", "1e+20"), an infinity where a finite value is meant, or a power of ten that a
// second superscript follows unbraced.
//
// QUARVEL_ROBUSTNESS_COUNT (inputs per calculator mode, default 12) and QUARVEL_ROBUSTNESS_SEED
// make a longer or another run; QUARVEL_ROBUSTNESS_LATEX=<file> writes the LaTeX of every
// outcome as JSON for the browser test that typesets it.

#include "CalculatorDrivingFixture.h"

#include <fstream>

namespace quarvel::testsupport {
namespace {

// The cases of huge and borderline inputs that once showed machine notation, NaN, a double
// superscript, "-0" or a silently changed number: each ends in the error named, or in a result
// whose LaTeX holds the piece named. The field ids are the screens' own.
struct FixedCase {
    AppKey key;
    Mode mode;
    std::vector<std::pair<std::string, std::string>> texts;
    std::string error;                 // empty: a result
    std::vector<std::string> pieces{}; // found in the result's LaTeX
};

std::vector<FixedCase> fixedCases() {
    const std::string e20 = "100000000000000000000";
    const std::string huge = "99999999999999999999";
    return {
        {AppKey::PQ, {}, {{"p", huge}, {"q", "1"}}, "valuesToBig"},
        {AppKey::PQ, {}, {{"p", e20}, {"q", "1"}}, "", {"\\cdot 10^{20}"}},
        {AppKey::SFC,
         {0, 2},
         {{"a", e20}, {"b", "3"}, {"c", e20}, {"d", "7"}},
         "",
         {"\\approx 4.761904762 \\cdot 10^{38}"}},
        {AppKey::SPC, {0, 0}, {{"aTextField", "658"}, {"xTextField", "9.2"}}, "valuesToBig"},
        {AppKey::SPC, {0, 0}, {{"aTextField", "658"}, {"xTextField", "4.)8"}}, "valuesToBig"},
        {AppKey::SPC, {0, 0}, {{"aTextField", e20}, {"xTextField", "2"}}, "valuesToBig"},
        {AppKey::SPC, {0, 0}, {{"aTextField", huge}, {"xTextField", "2"}}, "valuesToBig"},
        {AppKey::SPC,
         {0, 0},
         {{"aTextField", "2"}, {"xTextField", "1/3"}},
         "",
         {"\\left(\\frac{1}{3}\\right)^{2}"}},
        {AppKey::APC,
         {},
         {{"c1TextField", "1"}, {"xTextField", "2"}, {"aTextField", e20}},
         "valuesToBig"},
        {AppKey::APC,
         {},
         {{"c1TextField", "1"}, {"xTextField", "2"}, {"aTextField", huge}},
         "valuesToBig"},
        {AppKey::SL,
         {0, 0},
         {{"aTextField", "1361129467683753853853498429727072845824"}, {"xTextField", "2"}},
         "",
         {"1361129467683753853853498429727072845824^{2} = b"}},
        {AppKey::UC, {}, {{"b", ""}, {"α", e20}}, "", {"{1 \\cdot 10^{20}}^{\\circ}"}},
        {AppKey::UC, {}, {{"b", ""}, {"α", "270"}}, "", {"\\cos(\\alpha) = 0"}},
        {AppKey::UC, {}, {{"b", ""}, {"α", "180"}}, "", {"\\tan(\\alpha) = 0"}},
        {AppKey::UC, {}, {{"b", ""}, {"α", "360"}}, "", {"\\sin(\\alpha) = 0"}},
        {AppKey::RF, {}, {{"a", "9007199254740993"}, {"b", "9007199254740991"}}, "valuesToBig"},
        {AppKey::BC, {}, {{"nTextField", "100"}}, "", {"9.3326215444 \\cdot 10^{157}"}},
        // A number in scientific form, a fraction or a many-digit exponent in a power.
        {AppKey::PQ,
         {},
         {{"p", "9007199254740992"}, {"q", "878"}},
         "",
         {"\\sqrt{ 4503599627370496 ^2"}},
        {AppKey::LI,
         {0, 5},
         {{"aTextField", e20}, {"bTextField", "1/2"}, {"uTextField", "8"}, {"vTextField", "12"}},
         "",
         {"\\log_{\\left(1 \\cdot 10^{20}\\right)^{\\frac{1}{2}}}(8^{12})"}},
        {AppKey::PLF,
         {0, 0},
         {{"aTextField", e20},
          {"bTextField", "1"},
          {"cTextField", "0"},
          {"dTextField", "0"},
          {"xTextField", "2"},
          {"zTextField", "1"}},
         "",
         {"\\left(1 \\cdot 10^{20}\\right)^{\\square}"}},
        {AppKey::PLF,
         {0, 1},
         {{"aTextField", e20},
          {"bTextField", "1"},
          {"cTextField", "0"},
          {"dTextField", "0"},
          {"xTextField", "2"},
          {"zTextField", "3"}},
         "",
         {"f(x) = 3\\cdot \\left(1 \\cdot 10^{20}\\right)^{("}},
        {AppKey::EGD,
         {0, 0},
         {{"arpTextField", e20}, {"n0TextField", "2"}, {"nTTextField", ""}, {"tTextField", "3"}},
         "",
         {"\\left(1 \\cdot 10^{20}\\right)^{3}"}},
        {AppKey::SL,
         {0, 2},
         {{"xTextField", ""}, {"cTextField", "5/288"}, {"aTextField", "371"}, {"bTextField", e20}},
         "",
         {"\\left(1 \\cdot 10^{20}\\right)^{\\frac{5}{288}}"}},
        {AppKey::CO,
         {0, 3},
         {{"kTextField", "3"}, {"nTextField", e20}},
         "",
         {"\\left(1 \\cdot 10^{20}\\right)^{3}"}},
        {AppKey::APC,
         {0, 3},
         {{"aTextField", "-87.1"},
          {"bTextField", "1/100000000000000000000"},
          {"c1TextField", ""},
          {"c2TextField", "338.53"},
          {"xTextField", e20}},
         "",
         {"\\cdot \\left(1 \\cdot 10^{20}\\right)^{\\frac{1}{1 \\cdot 10^{20}}}"}},
        {AppKey::BEF,
         {},
         {{"kTextField", "15"}, {"nTextField", "23"}, {"pTextField", "0.95"}},
         "",
         {"\\approx 0.00001"}},
        {AppKey::ROP, {}, {{"a", "0"}, {"b", "514/17"}, {"c", ""}, {"d", "e"}}, "", {"\\cdot e"}},
        {AppKey::SPC,
         {0, 1},
         {{"aTextField", "1/100000000000000000000"}, {"xTextField", "1/100000000000000000000"}},
         "valuesToBig"},
        {AppKey::EGD,
         {0, 0},
         {{"arpTextField", "3/2"}, {"n0TextField", "4"}, {"nTTextField", ""}, {"tTextField", "2"}},
         "",
         {"4 \\cdot \\left(\\frac{3}{2}\\right)^{2}"}},
    };
}

class CalculatorRobustnessTest : public CalculatorDrivingTest {};

TEST_F(CalculatorRobustnessTest, EveryCalculatorAnswersRandomKeypadTexts) {
    const std::size_t count = environmentNumber("QUARVEL_ROBUSTNESS_COUNT", 12);
    const auto seed = static_cast<std::mt19937::result_type>(
        environmentNumber("QUARVEL_ROBUSTNESS_SEED", 20261214));
    std::mt19937 random(seed);
    std::vector<std::string> findings;
    std::vector<Outcome> outcomes;
    std::set<AppKey> opened;

    for (const AppKey key : allAppKeys()) {
        auto screen = open(key);
        ASSERT_TRUE(screen) << rawValue(key) << " has no calculator screen";
        opened.insert(key);
        for (const auto& fixed : fixedCases()) {
            if (fixed.key != key) {
                continue;
            }
            select(*screen, fixed.mode);
            for (const auto& [id, text] : fixed.texts) {
                const auto field = visibleField(*screen, id);
                ASSERT_TRUE(field) << rawValue(key) << " " << id;
                retype(*screen, *field, text);
            }
            auto outcome = calculateAndRead(*screen, key, fixed.mode, findings);
            std::string where = std::string(rawValue(key));
            for (const auto& [id, text] : outcome.inputs) {
                where += " " + id + "='" + text + "'";
            }
            EXPECT_EQ(outcome.error.value_or(""), fixed.error) << where;
            for (const auto& piece : fixed.pieces) {
                EXPECT_TRUE(std::ranges::any_of(outcome.latex,
                                                [&](const std::string& latex) {
                                                    return latex.find(piece) != std::string::npos;
                                                }))
                    << where << ": no " << piece;
            }
            EXPECT_TRUE(std::ranges::none_of(outcome.latex, [](const std::string& latex) {
                return latex.find("-0.0") != std::string::npos;
            })) << where;
            outcomes.push_back(std::move(outcome));
            tabs->select(1);
            loop().runUntilIdle();
        }
        for (const auto& mode : modes(*screen)) {
            select(*screen, mode);
            for (std::size_t round = 0; round < count; ++round) {
                // Plausible rounds fill every field, or one to three and leave the rest empty,
                // as the formula tables and the triangles need.
                const bool plausible = round % 2 == 0;
                const auto ids = screen->fieldIds();
                const std::size_t filled =
                    round % 4 == 0 ? ids.size()
                                   : std::uniform_int_distribution<std::size_t>(
                                         1, std::clamp<std::size_t>(ids.size(), 1, 3))(random);
                std::vector<bool> fill(ids.size(), false);
                std::fill_n(fill.begin(), std::min(filled, fill.size()), true);
                std::shuffle(fill.begin(), fill.end(), random);
                for (std::size_t i = 0; i < ids.size(); ++i) {
                    if (const auto field = visibleField(*screen, ids[i])) {
                        retype(*screen, *field,
                               plausible && !fill[i] ? "" : randomText(random, plausible));
                    }
                }
                outcomes.push_back(calculateAndRead(*screen, key, mode, findings));
                // Back to the inputs, as a pupil goes after reading the solution.
                tabs->select(1);
                loop().runUntilIdle();
            }
        }
        shownWindow->setRootViewController(nullptr);
        loop().runUntilIdle();
    }
    EXPECT_EQ(opened.size(), appKeyCount);
    // How many inputs got a result and how many an error, per calculator.
    std::map<std::string, std::pair<int, int>> tally;
    for (const auto& outcome : outcomes) {
        auto& [results, errors] = tally[outcome.calculator];
        ++(outcome.error ? errors : results);
    }
    std::string summary;
    for (const auto& [calculator, counts] : tally) {
        summary += calculator + " " + std::to_string(counts.first) + "/" +
                   std::to_string(counts.second) + "  ";
    }
    std::cout << "results/errors: " << summary << "\n";

    if (const char* path = std::getenv("QUARVEL_ROBUSTNESS_LATEX"); path != nullptr && *path) {
        nlohmann::json all = nlohmann::json::array();
        for (const auto& outcome : outcomes) {
            if (!outcome.latex.empty()) {
                all.push_back({{"calculator", outcome.calculator},
                               {"mode", outcome.mode},
                               {"inputs", outcome.inputs},
                               {"latex", outcome.latex}});
            }
        }
        std::ofstream(path) << all.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings (seed " << seed << "), first:\n"
                                  <<
        [&] {
            std::string text;
            for (std::size_t i = 0; i < findings.size() && i < 40; ++i) {
                text += findings[i] + "\n";
            }
            return text;
        }();
}

} // namespace
} // namespace quarvel::testsupport
