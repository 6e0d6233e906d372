// Seeded cases of the equation calculators: a linear equation to solve for x, and the line
// through two points, against their values in long double.

#include "../NumberRuleCheck.h"

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

namespace quarvel::testsupport::rule {
namespace {

// A number times x as typed: "12x", "0.5x", and "3/7*x", since "3/7x" divides by x.
std::string timesX(const TypedNumber& a) {
    return a.text + (a.text.find('/') == std::string::npos ? "x" : "*x");
}

// A number added: "+3", "-0.25".
std::string plus(const TypedNumber& b) {
    return (b.text.starts_with('-') ? "" : "+") + b.text;
}

// A coefficient of any kind: a whole number of one to twelve digits, a typed long decimal or
// any other number.
TypedNumber coefficient(SeededNumbers& numbers) {
    if (numbers.chance(30)) {
        return SeededNumbers::whole(numbers.pick(10, numbers.chance(50) ? 999 : 999999999999));
    }
    return numbers.chance(30) ? numbers.longDecimal() : numbers.any(30);
}

// One equation in x of each kind: a·x + b = c, a product with a bracket, x on both sides, a
// quotient by a whole number, a root that is a tie at the last place the result shows. Roots
// stay below 1000, as the result groups the digits of larger ones.
std::vector<RuleCase> findXCases(SeededNumbers& numbers) {
    using Make = std::function<std::tuple<std::string, std::string, WideReal>()>;
    const std::vector<Make> kinds = {
        [&] {
            const auto a = coefficient(numbers);
            const auto b = numbers.chance(30) ? numbers.longDecimal() : numbers.any(30);
            const auto c = numbers.chance(30) ? numbers.longDecimal() : numbers.any(30);
            return std::tuple{timesX(a) + plus(b), c.text,
                              (wideValue(c) - wideValue(b)) / wideValue(a)};
        },
        [&] {
            const auto k = coefficient(numbers);
            const auto b = numbers.any(30);
            const auto c = numbers.any(30);
            return std::tuple{k.text + "*(x" + plus(b) + ")", c.text,
                              wideValue(c) / wideValue(k) - wideValue(b)};
        },
        [&] {
            const auto a1 = coefficient(numbers);
            auto a2 = coefficient(numbers);
            while (wideValue(a2) == wideValue(a1)) {
                a2 = numbers.any(0);
            }
            const auto b = numbers.any(30);
            const auto c = numbers.any(30);
            return std::tuple{timesX(a1) + plus(b), timesX(a2) + plus(c),
                              (wideValue(c) - wideValue(b)) / (wideValue(a1) - wideValue(a2))};
        },
        [&] {
            const auto d = SeededNumbers::whole(numbers.pick(2, 9999));
            const auto b = numbers.any(30);
            const auto c = numbers.any(30);
            return std::tuple{"x/" + d.text + plus(b), c.text,
                              (wideValue(c) - wideValue(b)) * wideValue(d)};
        },
        [&] {
            // x = m / 10^6 with a last digit 5: halfway between two values of five places.
            const long long m = numbers.pick(0, 9999999) * 10 + 5;
            const long long a = numbers.pick(2, 99999);
            return std::tuple{std::to_string(a) + "x", SeededNumbers::decimal(a * m, -6).text,
                              WideReal(m) / WideReal(1000000)};
        },
    };
    std::vector<RuleCase> cases;
    for (const auto& make : kinds) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            const auto [left, right, root] = make();
            if (wideIsFinite(root) && wideAbs(root) < 1000) {
                cases.push_back({0,
                                 -1,
                                 {{"left", left}, {"right", right}},
                                 {{"x_{1}", static_cast<Wide>(root)}}});
                break;
            }
        }
    }
    return cases;
}

// The slope of the line through two points, as a fraction or a decimal; not 0 or ±1, whose
// factor the line leaves out. Now and then a coordinate is a typed decimal of 12 to 25 digits.
std::vector<RuleCase> linearEquationCases(SeededNumbers& numbers) {
    const auto coordinate = [&numbers] {
        return numbers.chance(15) ? numbers.longDecimal() : numbers.ordinary(-2, 3);
    };
    const auto x1 = coordinate();
    const auto y1 = coordinate();
    auto x2 = coordinate();
    auto y2 = coordinate();
    const auto dx = [&] { return wideValue(x2) - wideValue(x1); };
    const auto dy = [&] { return wideValue(y2) - wideValue(y1); };
    while (dx() == 0 || wideAbs(dy()) == wideAbs(dx()) || dy() == 0) {
        x2 = coordinate();
        y2 = coordinate();
    }
    return {
        {0,
         -1,
         {{"p_1_x_1", x1.text}, {"p_1_y_1", y1.text}, {"p_2_x_2", x2.text}, {"p_2_y_2", y2.text}},
         {{.head = "y", .value = static_cast<Wide>(dy() / dx()), .asFraction = true}}}};
}

[[maybe_unused]] const bool registered =
    addRuleCases(AppKey::FX, findXCases) && addRuleCases(AppKey::LE, linearEquationCases);

} // namespace
} // namespace quarvel::testsupport::rule
