// Seeded cases of the logarithm calculators: the simple logarithm, the logarithmic identities,
// exponential growth and decay against their values worked out in long double (growth's in quad
// precision), and the power and logarithmic function on its texts.

#include "../NumberRuleCheck.h"

#include <cmath>
#include <quadmath.h>

namespace quarvel::testsupport::rule {
namespace {

__extension__ typedef __float128 Quad;

// A whole number or a decimal: a fraction's result is shown as a fraction, which the reference
// does not read.
TypedNumber decimal(SeededNumbers& numbers, int low, int high, bool signs = true) {
    auto number = numbers.ordinary(low, high, signs);
    while (number.text.find('/') != std::string::npos) {
        number = numbers.ordinary(low, high, signs);
    }
    return number;
}

// A positive number of ordinary size that is no base 1.
TypedNumber base(SeededNumbers& numbers, int low = -2, int high = 2) {
    auto number = decimal(numbers, low, high, false);
    return number.value == 1 ? SeededNumbers::whole(2) : number;
}

// The name at the start of the line that ends in its value ("x = 3", "a \approx 2.1 \cdot
// 10^{5}"), not a line on the way ("a = 8^{\frac{1}{3}}").
std::string resultOf(const std::string& name) {
    return "^" + name + R"((?=\s*(?:=|\\approx)\s*-?[0-9.]+(?:\s*\\cdot 10\^\{-?\d+\})?$))";
}

// Values beyond 2^53 are shown rounded even where they are whole.
ExpectedValue resultValue(const std::string& name, Wide value) {
    return {"", value, 1e-16L, resultOf(name), std::fabs(value) >= 9007199254740992.0L};
}

// x = log_a b, and a from a^x = b.
std::vector<RuleCase> simpleLogarithmCases(SeededNumbers& numbers) {
    const auto a = base(numbers);
    auto b = numbers.any(20, false);
    while (b.text.find('/') != std::string::npos) {
        b = numbers.any(20, false);
    }
    auto x = decimal(numbers, -1, 1);
    if (x.value == 0) {
        x = SeededNumbers::whole(3);
    }
    const Wide power = std::pow(a.value, x.value);
    std::vector<RuleCase> cases = {{0,
                                    1,
                                    {{"aTextField", a.text}, {"bTextField", b.text}},
                                    {resultValue("x", std::log(b.value) / std::log(a.value))}}};
    // "x = (-1)": a negative logarithm is shown in brackets, a value of the rule only when
    // positive.
    if ((a.value > 1) != (b.value > 1) || b.value == 1) {
        cases.front().expected.clear();
    }
    // A whole 1/x gives a power of b, shown as the fraction it is.
    const Wide inverse = 1 / x.value;
    if (power > 1e-12L && power < 1e12L && std::fabs(inverse - std::round(inverse)) > 1e-9L) {
        cases.push_back({0,
                         0,
                         {{"bTextField", b.text}, {"xTextField", x.text}},
                         {resultValue("a", std::pow(b.value, 1 / x.value))}});
    }
    return cases;
}

// "N(3) = 800" or "N(3) \approx 1.5 \cdot 10^{-5}", not a line with a factor still to multiply;
// an exact fraction is followed by its decimal value ("N(3) = \frac{27}{8} = 3.375").
const std::string grownValue =
    R"(^N\([^()]*\)(?:\s*=\s*-?\\frac\{[0-9]+\}\{[0-9]+\})?(?!.*\\cdot (?!10\^)))";

// N(t) = N_0 · a^t with the factor a, the rate r (a = 1 + r) or the percentage p
// (a = 1 + p / 100).
std::vector<RuleCase> growthCases(SeededNumbers& numbers) {
    // A decimal N_0 times the power is shown as a fraction: a whole one here.
    const auto n0 = SeededNumbers::whole(numbers.pick(1, 100000));
    // A whole t typed as "8.0" is raised as a fraction: whole ones are typed as such.
    const long long tenths = numbers.chance(60) ? 10 * numbers.pick(0, 12) : numbers.pick(1, 99);
    const auto t =
        tenths % 10 == 0 ? SeededNumbers::whole(tenths / 10) : SeededNumbers::decimal(tenths, -1);
    const auto factor = decimal(numbers, -1, 0, false);
    // Growth only: a falling factor from a rate gives a fraction, which the reference does not
    // read.
    const auto rate = SeededNumbers::decimal(numbers.pick(0, 200), -2);
    const auto percent = SeededNumbers::decimal(numbers.pick(0, 800), -1);
    // The reference in quad precision from the typed digits: a long double factor is off by up
    // to half its last bit, and a^t takes that t times, past what "=" may be off by.
    const auto quad = [](const std::string& text) { return strtoflt128(text.c_str(), nullptr); };
    const Quad exactFactors[] = {quad(factor.text), 1 + quad(rate.text),
                                 1 + quad(percent.text) / 100};
    const std::string typed[] = {factor.text, rate.text, percent.text};
    std::vector<RuleCase> cases;
    for (int mode = 0; mode < 3; ++mode) {
        RuleCase growth{
            0,
            mode,
            {{"arpTextField", typed[mode]}, {"n0TextField", n0.text}, {"tTextField", t.text}},
            {}};
        // The factor from a rate is worked out in doubles: "\approx" may stand before a power
        // that ends within the places.
        growth.expected.push_back(
            {.head = "N(t)",
             .value = static_cast<Wide>(quad(n0.text) * powq(exactFactors[mode], quad(t.text))),
             .headPattern = grownValue,
             .mayBeRounded = true,
             .asFraction = true});
        cases.push_back(std::move(growth));
    }
    return cases;
}

// log_a(u · v) = log_a u + log_a v with u, v >= 1: the value both sides come to in the last
// line, which holds neither "+" nor "-" (the line before is "5 = 2 + 3").
std::vector<RuleCase> identityCases(SeededNumbers& numbers) {
    const auto a = base(numbers);
    const auto u = numbers.ordinary(0, 3, false);
    const auto v = numbers.ordinary(0, 3, false);
    const Wide value = std::log(u.value * v.value) / std::log(a.value);
    RuleCase product{0,
                     0,
                     {{"aTextField", a.text}, {"uTextField", u.text}, {"vTextField", v.text}},
                     {{"", value, 1e-16L, R"(^(?=[^+-]*$)[0-9.]+)"}}};
    if (value <= 0) {
        product.expected.clear();
    }
    return {product};
}

// z · log_a(bx + c) + d at a point inside its domain, and z · a^(bx + c) + d.
std::vector<RuleCase> functionCases(SeededNumbers& numbers) {
    // Sizes that keep a^(bx + c) and the x of a given y within a double.
    const auto a = base(numbers, -1, 0);
    const auto b = numbers.ordinary(-1, 0, false);
    const auto c = numbers.ordinary(-1, 1, false);
    const auto d = numbers.ordinary(-1, 0);
    const auto x = numbers.ordinary(-1, 0, false);
    const auto z = numbers.ordinary(0, 1);
    std::vector<RuleCase> cases;
    for (int mode = 0; mode < 2; ++mode) {
        cases.push_back({0,
                         mode,
                         {{"aTextField", a.text},
                          {"bTextField", b.text},
                          {"cTextField", c.text},
                          {"dTextField", d.text},
                          {"xTextField", x.text},
                          {"zTextField", z.text}},
                         {}});
    }
    return cases;
}

[[maybe_unused]] const bool registered =
    addRuleCases(AppKey::SL, simpleLogarithmCases) && addRuleCases(AppKey::LI, identityCases) &&
    addRuleCases(AppKey::PLF, functionCases) && addRuleCases(AppKey::EGD, growthCases);

} // namespace
} // namespace quarvel::testsupport::rule
