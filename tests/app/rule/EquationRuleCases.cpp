// Seeded cases of the equation calculators: a linear equation to solve for x, and the line
// through two points, against their values in long double.

#include "../NumberRuleCheck.h"

#include <cmath>
#include <string>

namespace quarvel::testsupport::rule {
namespace {

// a·x + b = c with a whole a; roots below 1000 (written without grouping). Steps show six
// significant digits, the root five places.
std::vector<RuleCase> findXCases(SeededNumbers& numbers) {
    const auto a = numbers.pick(1, 9);
    const auto b = numbers.ordinary(-2, 1);
    const auto c = numbers.ordinary(-2, 1);
    const std::string left =
        std::to_string(a) + "x" + (b.text.starts_with('-') ? "" : "+") + b.text;
    return {{0,
             -1,
             {{"left", left}, {"right", c.text}},
             {{"x_{1}", (c.value - b.value) / static_cast<Wide>(a)}}}};
}

// The slope of the line through two points, as a fraction or a decimal; not 0 or ±1, whose
// factor the line leaves out.
std::vector<RuleCase> linearEquationCases(SeededNumbers& numbers) {
    const auto x1 = numbers.ordinary(-2, 3);
    const auto y1 = numbers.ordinary(-2, 3);
    auto x2 = numbers.ordinary(-2, 3);
    auto y2 = numbers.ordinary(-2, 3);
    while (x2.value == x1.value ||
           std::fabs(y2.value - y1.value) == std::fabs(x2.value - x1.value) ||
           y2.value == y1.value) {
        x2 = numbers.ordinary(-2, 3);
        y2 = numbers.ordinary(-2, 3);
    }
    return {
        {0,
         -1,
         {{"p_1_x_1", x1.text}, {"p_1_y_1", y1.text}, {"p_2_x_2", x2.text}, {"p_2_y_2", y2.text}},
         {{.head = "y",
           .value = (y2.value - y1.value) / (x2.value - x1.value),
           .asFraction = true}}}};
}

[[maybe_unused]] const bool registered =
    addRuleCases(AppKey::FX, findXCases) && addRuleCases(AppKey::LE, linearEquationCases);

} // namespace
} // namespace quarvel::testsupport::rule
