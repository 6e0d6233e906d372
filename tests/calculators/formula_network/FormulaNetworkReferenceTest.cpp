// The eight formula-table calculators on seeded inputs against a long double reference worked
// out from textbook formulas apart from the catalogues (NetworkReference.h): no valid input is
// refused or warned about, every shown result is the reference rounded to the digits it shows,
// and "=" stands only before an exact value or after values shown exactly. The ordinary inputs
// are whole numbers, decimals and fractions from 10^-6 to 10^6 and angles in degrees; the
// near-degenerate ones are flat and needle-like shapes up to 10^9 times longer than wide.
//
// QUARVEL_REFERENCE_COUNT (shapes per calculator, default 6 ordinary and 40 near-degenerate ones)
// and QUARVEL_REFERENCE_SEED make a longer or another run; a failure names the seed, the inputs
// and the step.

#include "NetworkReference.h"

namespace quarvel::network_reference {
namespace {

unsigned referenceSeed() {
    return static_cast<unsigned>(environmentNumber("QUARVEL_REFERENCE_SEED", 20261215));
}

std::size_t referenceCount(std::size_t fallback) {
    return environmentNumber("QUARVEL_REFERENCE_COUNT", fallback);
}

TEST_F(FormulaNetworkReference, ShownResultsAreTheExactValuesRounded) {
    const auto findings = findingsOfDraws(&Calculator::draw, referenceSeed(), referenceCount(6));
    EXPECT_TRUE(findings.empty()) << firstFindings(findings);
}

TEST_F(FormulaNetworkReference, NearDegenerateShapesFinishWithTheExactValuesRounded) {
    const auto findings =
        findingsOfDraws(&Calculator::nearDegenerate, referenceSeed(), referenceCount(40));
    EXPECT_TRUE(findings.empty()) << firstFindings(findings);
}

// The inputs once shown wrong or refused: each row names its calculator, the typed texts, the
// places and how the solution ends ("Finished", the first message, or the refusal), and pieces
// of its steps.
TEST_F(FormulaNetworkReference, InputsOnceShownWrongOrRefused) {
    struct Example {
        AppKey key;
        std::map<std::string, std::string> typed;
        std::string ending;
        std::vector<std::string> pieces{};
        bool obtuseRows = false; // the isosceles triangle's switch
    };
    const std::vector<Example> examples = {
        // Later values come from the unrounded ones, and rounded terms are followed by \approx.
        {AppKey::CC,
         {{"r", "3"}, {"h", "4"}},
         "Finished",
         {"\\frac{28.27\\,\\mathrm{m}^{2} \\cdot 4\\,\\mathrm{m}}{3} \\approx "
          "37.70\\,\\mathrm{m}^{3}",
          "\\ldots \\approx  28.27\\,\\mathrm{m}^{2} + 47.12\\,\\mathrm{m}^{2} \\approx "
          "75.40\\,\\mathrm{m}^{2}",
          "= 6\\,\\mathrm{m}", "= 5\\,\\mathrm{m}"}},
        {AppKey::FOAP,
         {{"a_1", "1/3"}, {"a_2", "2/7"}, {"h", "1"}},
         "Finished",
         {"\\approx 0.10\\,\\mathrm{m}^{3}"}},
        // Valid inputs that a check on rounded values took for contradicting or implausible.
        {AppKey::CC, {{"r", "1/3"}, {"h", "2/7"}}, "Finished"},
        {AppKey::PM, {{"a", "1/3"}, {"b", "2/7"}, {"h", "3"}}, "Finished"},
        {AppKey::AT, {{"a", "1/3"}, {"b", "2/7"}, {"c", "0.5"}}, "Finished"},
        {AppKey::AT,
         {{"a", "1"}, {"b", "1"}, {"c", "1.999999"}},
         "Finished",
         {"\\approx 179.89^{\\circ}"}},
        {AppKey::AT,
         {{"b", "1"}, {"c", "1"}, {"alpha", "179.999"}},
         "Finished",
         {"\\approx {5.00 \\cdot 10^{-4}}^{\\circ}"}},
        {AppKey::AT,
         {{"a", "0.000001"}, {"b", "0.000001"}, {"c", "0.000001"}},
         "Finished",
         {"= 60^{\\circ}", "\\approx 4.33 \\cdot 10^{-13}\\,\\mathrm{m}^{2}"}},
        {AppKey::RT,
         {{"a", "1"}, {"alpha", "89.999"}},
         "Finished",
         {"\\approx 1.75 \\cdot 10^{-5}\\,\\mathrm{m}",
          "90^{\\circ} - 89.999^{\\circ} = {1 \\cdot 10^{-3}}^{\\circ}"}},
        {AppKey::SC,
         {{"r", "0.000001"}},
         "Missing input to calculate ...",
         {"\\pi \\cdot (0.000001\\,\\mathrm{m})^{2} \\approx 3.14 \\cdot "
          "10^{-12}\\,\\mathrm{m}^{2}"}},
        // A flat isosceles triangle on the acute rows is solved as the obtuse one it is.
        {AppKey::IT,
         {{"a", "1"}, {"c", "1.9999"}},
         "Finished",
         {"\\approx 0.57^{\\circ}",
          "180^{\\circ} - 2 \\cdot 0.57^{\\circ} \\approx 178.85^{\\circ}",
          "\\approx 1.00 \\cdot 10^{-2}\\,\\mathrm{m}"}},
        {AppKey::IT, {{"a", "1"}, {"c", "1"}}, "Finished", {"= 60^{\\circ}"}, true},
        // A needle keeps its angles: the law of cosines loses c^2 against 10^30.
        {AppKey::AT,
         {{"a", "1000000000000000"}, {"b", "1000000000000000"}, {"c", "1"}},
         "Finished",
         {"\\approx 90.00^{\\circ}", "\\approx {5.73 \\cdot 10^{-14}}^{\\circ}"}},
        {AppKey::AT,
         {{"b", "1000000000000"}, {"c", "1000000000000"}, {"alpha", "0.000001"}},
         "Finished",
         {"\\approx 17453.29\\,\\mathrm{m}", "\\approx 90.00^{\\circ}"}},
        {AppKey::RT,
         {{"a", "1"}, {"c", "1.000000001"}},
         "Finished",
         {"\\approx 4.47 \\cdot 10^{-5}\\,\\mathrm{m}"}},
        // An angle constant of a formula carries its degree sign.
        {AppKey::PM,
         {{"a", "1"}, {"b", "1"}, {"h", "0.1"}},
         "Finished",
         {"\\zeta = 90^{\\circ} - \\varepsilon",
          "90^{\\circ} - 8.05^{\\circ} \\approx 81.95^{\\circ}"}},
        {AppKey::AT,
         {{"alpha", "50"}, {"beta", "60"}},
         "Missing input to calculate ...",
         {"180^{\\circ} - 50^{\\circ} - 60^{\\circ} = 70^{\\circ}"}},
        // A list of symbols breaks only when it is long, counting \\varepsilon as one glyph.
        {AppKey::CC,
         {{"r", "3"}, {"h", "4"}},
         "Finished",
         {"\nG,M,O,U,V,\\alpha,\\beta,d,\\varepsilon,s\n"}},
        // Degenerate shapes stay refused.
        {AppKey::IT, {{"a", "1"}, {"c", "2"}}, "Implausible results"},
        {AppKey::AT, {{"a", "1"}, {"b", "1"}, {"c", "2"}}, "Implausible results"},
        {AppKey::AT, {{"a", "1"}, {"b", "1"}, {"c", "3"}}, "Implausible results"},
        {AppKey::AT, {{"b", "1"}, {"c", "1"}, {"alpha", "180"}}, "mustBeLessThanX§180"},
        {AppKey::RT, {{"a", "1"}, {"c", "1"}}, "Implausible results"},
        {AppKey::CC, {{"r", "2"}, {"s", "1"}}, "Implausible results"},
        {AppKey::PM, {{"a", "1"}, {"b", "1"}, {"h", "0"}}, "mustBeGreatherThanX§0"},
    };
    const auto all = calculators();
    for (const auto& example : examples) {
        const auto calculator = std::find_if(
            all.begin(), all.end(), [&](const Calculator& c) { return c.key == example.key; });
        ASSERT_NE(calculator, all.end());
        Shape shape;
        shape.isObtuse = example.obtuseRows;
        std::string where(rawValue(example.key));
        for (const auto& [key, text] : example.typed) {
            shape.typed[key] = {text, 0};
            where += " " + key + " = " + text;
        }
        const auto result = solve(*calculator, shape, 2, false);
        if (result.errorId) {
            EXPECT_EQ(*result.errorId, example.ending) << where;
            continue;
        }
        const auto& steps = *result.solutionSteps;
        const auto& first = steps.front();
        const std::string ending =
            first.at("title") == "Attention" ? first.at("messageString") : steps.back().at("title");
        EXPECT_EQ(ending, example.ending) << where;
        std::string latex;
        for (const auto& step : steps) {
            latex += step.contains("latexString") ? step.at("latexString") + "\n" : "";
        }
        for (const auto& piece : example.pieces) {
            EXPECT_NE(latex.find(piece), std::string::npos) << where << ": no " << piece << " in\n"
                                                            << latex;
        }
    }
}

} // namespace
} // namespace quarvel::network_reference
