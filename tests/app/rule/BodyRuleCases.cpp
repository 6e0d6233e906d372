// Seeded cases of the bodies solved through their formula tables: the sphere, the pyramid, the
// cone and the frusta of a cone and of a pyramid, each against the body worked out in long double
// from textbook formulas. Lengths come ordinary and hostile, and near-degenerate: flat bodies,
// needles, a frustum that is all but a cylinder.

#include "BodyRuleCases.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <regex>

namespace quarvel::testsupport::rule {
namespace {

using Body = QuantitiesOf<Wide>;
using Lengths = std::array<TypedNumber, 3>;

// The places the tables show when they open.
constexpr int tablePlaces = 2;

// How the tables write a symbol key: "eta_a" is \eta_{a}.
std::string symbolLatex(const std::string& key) {
    static const std::map<std::string, std::string> greek = {
        {"alpha", "\\alpha"},        {"beta", "\\beta"}, {"gamma", "\\gamma"},
        {"epsilon", "\\varepsilon"}, {"eta", "\\eta"},   {"theta", "\\vartheta"},
        {"zeta", "\\zeta"}};
    const auto underscore = key.find('_');
    const std::string name = key.substr(0, underscore);
    const auto letter = greek.find(name);
    std::string latex = letter == greek.end() ? name : letter->second;
    if (underscore != std::string::npos) {
        latex += "_{" + key.substr(underscore + 1) + "}";
    }
    return latex;
}

} // namespace

RuleCase bodyCase(const std::vector<std::pair<std::string, TypedNumber>>& typed, const Body& body) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    RuleCase ruleCase{0, -1, {}, {}, tablePlaces};
    for (const auto& [key, number] : typed) {
        ruleCase.texts.emplace_back(key, number.text);
    }
    for (const auto& [key, value] : body) {
        if (std::ranges::none_of(typed, [&key](const auto& entry) { return entry.first == key; })) {
            const auto head = std::regex_replace(symbolLatex(key), special, R"(\$&)");
            ruleCase.expected.push_back(
                {.head = key, .value = value, .headPattern = "(?:^|\\s)" + head + " = [^\\n]*"});
        }
    }
    return ruleCase;
}

namespace {

// Three lengths of a body: an ordinary or hostile one and two more anywhere from 10^-12 to
// 10^12 (up to 10^24 apart, often at an end of the range), now and then a near-degenerate set.
Lengths bodyLengths(SeededNumbers& numbers, const std::vector<Lengths>& nearDegenerate) {
    if (numbers.chance(30)) {
        return numbers.oneOf(nearDegenerate);
    }
    // Typed with more digits than a double holds.
    if (numbers.chance(25)) {
        return {numbers.longDecimal(), numbers.longDecimal(), numbers.longDecimal()};
    }
    const auto first = numbers.any(20, false);
    const int size = static_cast<int>(std::floor(std::log10(first.value)));
    const int lowest = size - static_cast<int>(numbers.pick(0, 24));
    const auto near = [&numbers, lowest] {
        return numbers.sized(std::clamp(lowest + static_cast<int>(numbers.pick(0, 24)), -12, 12));
    };
    auto second = near();
    return {first, second, near()};
}

// Flat ones, needles and one of each size.
const std::vector<Lengths> thinBodies = {
    {{{"1000", 1000}, {"1000", 1000}, {"0.001", 0.001L}}},
    {{{"0.001", 0.001L}, {"0.001", 0.001L}, {"1000", 1000}}},
    {{{"0.000001", 1e-6L}, {"1000000", 1e6L}, {"1", 1}}},
    {{{"1/3", 1.0L / 3}, {"2/3", 2.0L / 3}, {"0.000000000001", 1e-12L}}},
    {{{"1000000000000", 1e12L}, {"1", 1}, {"1000000000000", 1e12L}}},
};

// Two radii or sides that differ in their last digits only, and a height.
const std::vector<Lengths> nearCylinders = {
    {{{"1.000001", 1.000001L}, {"1", 1}, {"1", 1}}},
    {{{"1000", 1000}, {"999.999", 999.999L}, {"0.5", 0.5L}}},
    {{{"0.333333", 0.333333L}, {"1/3", 1.0L / 3}, {"10", 10}}},
    {{{"12345.67", 12345.67L}, {"12345.68", 12345.68L}, {"0.001", 0.001L}}},
};

std::vector<RuleCase> pyramidCases(SeededNumbers& numbers) {
    std::vector<RuleCase> cases;
    for (int round = 0; round < 3; ++round) {
        const auto [a, b, h] = bodyLengths(numbers, thinBodies);
        cases.push_back(
            bodyCase({{"a", a}, {"b", b}, {"h", h}}, pyramid<Wide>(a.value, b.value, h.value)));
    }
    return cases;
}

// A sphere and its sector from a radius and an angle within (0°, 180°]; only lengths and
// areas are checked, the angles' other units are written otherwise.
std::vector<RuleCase> sphereCases(SeededNumbers& numbers) {
    std::vector<RuleCase> cases;
    for (int round = 0; round < 2; ++round) {
        const auto [r, unused, alongside] = bodyLengths(numbers, thinBodies);
        const auto alpha =
            numbers.chance(50) ? numbers.longDecimal() : numbers.ordinary(0, 2, false);
        if (!(alpha.value > 0 && alpha.value <= 180)) {
            continue;
        }
        auto ruleCase = bodyCase({{"r", r}, {"alpha", alpha}}, sphere<Wide>(r.value, alpha.value));
        std::erase_if(ruleCase.expected, [](const ExpectedValue& expected) {
            return expected.head == "Grad" || expected.head == "rad" || expected.head == "beta";
        });
        cases.push_back(std::move(ruleCase));
    }
    return cases;
}

std::vector<RuleCase> coneCases(SeededNumbers& numbers) {
    std::vector<RuleCase> cases;
    for (int round = 0; round < 3; ++round) {
        const auto [r, h, unused] = bodyLengths(numbers, thinBodies);
        cases.push_back(bodyCase({{"r", r}, {"h", h}}, cone<Wide>(r.value, h.value)));
    }
    return cases;
}

// A frustum from its two radii or sides (unequal) and its height.
template <class Reference>
std::vector<RuleCase> frustumCases(SeededNumbers& numbers, const std::string& first,
                                   const std::string& second, Reference reference) {
    std::vector<RuleCase> cases;
    for (int round = 0; round < 3; ++round) {
        const auto [x, y, h] = bodyLengths(numbers, nearCylinders);
        if (x.value == y.value) {
            continue;
        }
        cases.push_back(
            bodyCase({{first, x}, {second, y}, {"h", h}}, reference(x.value, y.value, h.value)));
    }
    return cases;
}

std::vector<RuleCase> frustumOfAConeCases(SeededNumbers& numbers) {
    return frustumCases(numbers, "r_1", "r_2", frustumOfACone<Wide>);
}

std::vector<RuleCase> frustumOfAPyramidCases(SeededNumbers& numbers) {
    return frustumCases(numbers, "a_1", "a_2", frustumOfAPyramid<Wide>);
}

[[maybe_unused]] const bool registered =
    addRuleCases(AppKey::SC, sphereCases) && addRuleCases(AppKey::PM, pyramidCases) &&
    addRuleCases(AppKey::CC, coneCases) && addRuleCases(AppKey::FOAC, frustumOfAConeCases) &&
    addRuleCases(AppKey::FOAP, frustumOfAPyramidCases);

} // namespace
} // namespace quarvel::testsupport::rule
