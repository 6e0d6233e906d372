/*
 * Sets up the formula network solver for three kinds of triangle: each class hands its base a rule
 * table built from field keys, and its calculate passes the typed texts to the inherited solve.
 * The right and arbitrary triangles return that result unchanged. The isosceles one may solve a
 * second time as the other type when the first solution is not plausible, and records which type
 * the result belongs to. Both attempts share one calculation context, so its output is saved and
 * cleared in between.
 */
#include "calculators/plane_geometry/KivoTriangles.h"

namespace quarvel {
namespace {

using formula_network::acuteAngle;
using formula_network::NetworkSettings;
using formula_network::nonNegative;
using formula_network::positive;
using formula_network::rulesFor;

} // namespace

KivoRightTriangle::KivoRightTriangle(CalculationContext& context)
    : FormulaNetworkSolver(NetworkSettings{std::string(topic), 15, 15, false}, symbolRules(),
                           context) {}

const std::vector<std::string>& KivoRightTriangle::fieldKeys() {
    static const std::vector<std::string> keys{"A",   "A_a",     "A_b",     "U",    "U_a", "U_b",
                                               "a",   "alpha",   "b",       "beta", "c",   "c_a",
                                               "c_b", "gamma_a", "gamma_b", "h"};
    return keys;
}

SymbolRules KivoRightTriangle::symbolRules() {
    SymbolRules rules = rulesFor(fieldKeys(), nonNegative);
    for (const char* angle : {"alpha", "beta", "gamma_a", "gamma_b"}) {
        rules[angle] = acuteAngle;
    }
    return rules;
}

CalculationResult KivoRightTriangle::calculate(const FieldTexts& fieldTexts, int decimalPlaces,
                                               bool noRounding) {
    return solve(fieldTexts, decimalPlaces, noRounding);
}

// The base is constructed before isObtuse_ gets its value, so the rules have to be chosen from the
// parameter.
KivoIsoscelesTriangle::KivoIsoscelesTriangle(CalculationContext& context, bool isObtuse)
    : FormulaNetworkSolver(NetworkSettings{std::string(topic), 15, 15, true}, symbolRules(isObtuse),
                           context),
      context_(context), isObtuse_(isObtuse) {}

const std::vector<std::string>& KivoIsoscelesTriangle::fieldKeys(bool isObtuse) {
    static const std::vector<std::string> acute{"A", "A_B",   "A_S", "U",     "U_B",     "U_S",
                                                "a", "a_B",   "a_S", "alpha", "alpha_B", "alpha_S",
                                                "c", "gamma", "h_a", "h_c",   "r_a",     "r_i"};
    static const std::vector<std::string> obtuse{"A",     "U",   "a",   "alpha", "c",
                                                 "gamma", "h_c", "r_a", "r_i"};
    return isObtuse ? obtuse : acute;
}

SymbolRules KivoIsoscelesTriangle::symbolRules(bool isObtuse) {
    // The acute list contains all nine obtuse keys too, so it can seed the table for both types.
    SymbolRules rules = rulesFor(fieldKeys(false), nonNegative);
    rules["alpha_S"] = acuteAngle;
    rules["alpha_B"] = acuteAngle;
    // With gamma = 180 - 2 * alpha the ranges of the two types meet without overlap: alpha 45
    // gives gamma 90 and is obtuse, alpha 50 gives gamma 80 and is acute. Moving one limit means
    // moving its partners as well.
    if (isObtuse) {
        rules["alpha"] = {{RuleKey::greaterThan, 0.0}, {RuleKey::lessThanOrEqual, 45.0}};
        rules["gamma"] = {{RuleKey::greaterThanOrEqual, 90.0}, {RuleKey::lessThan, 180.0}};
    } else {
        rules["alpha"] = {{RuleKey::greaterThan, 45.0}, {RuleKey::lessThan, 90.0}};
        rules["gamma"] = acuteAngle;
    }
    return rules;
}

std::string_view KivoIsoscelesTriangle::helpImage(bool isObtuse) {
    return isObtuse ? kObtuseHelpImage : kAcuteHelpImage;
}

CalculationResult KivoIsoscelesTriangle::calculate(const FieldTexts& fieldTexts, int decimalPlaces,
                                                   bool noRounding) {
    auto result = solve(fieldTexts, decimalPlaces, noRounding);
    bool obtuse = isObtuse_;
    // A valid triangle of the other type (a = 1, c = 1.9999 with the acute rows) is solved as
    // what it is rather than called implausible, where all its typed values have rows there.
    if (result && !plausible()) {
        const auto& otherKeys = fieldKeys(!isObtuse_);
        FieldTexts otherFields;
        // Each row of the other type starts without a value, which also lets contains tell whether
        // a typed key has a row there.
        for (const auto& key : otherKeys) {
            otherFields[key] = std::nullopt;
        }
        bool fits = true;
        for (const auto& [key, text] : fieldTexts) {
            if (text && !text->empty()) {
                // Blank texts do not prevent the switch. A typed h_a in the acute type does, as
                // the obtuse keys lack it, and fits then stays false for the remaining fields.
                fits = fits && otherFields.contains(key);
                otherFields[key] = text;
            }
        }
        if (fits) {
            // The copy must precede the reset: if the second attempt fails or is not plausible,
            // the first result is kept and needs its own steps back.
            const KivoStringOutput steps = context_.output;
            context_.output.reset();
            KivoIsoscelesTriangle other(context_, !isObtuse_);
            // Calling solve instead of calculate limits this to one retry, since calculate could
            // switch types again.
            auto otherResult = other.solve(otherFields, decimalPlaces, noRounding);
            if (otherResult && other.plausible()) {
                result = std::move(otherResult);
                obtuse = !isObtuse_;
            } else {
                context_.output = steps;
            }
        }
    }
    if (result) {
        result.value().setupEntries[std::string(kTriangleTypeKey)] =
            platform::PropertyValue(obtuse);
        result.value().manualImageName = std::string(helpImage(obtuse));
    }
    return result;
}

KivoArbitraryTriangle::KivoArbitraryTriangle(CalculationContext& context)
    : FormulaNetworkSolver(NetworkSettings{std::string(topic), 20, 15, true}, symbolRules(),
                           context) {}

const std::vector<std::string>& KivoArbitraryTriangle::fieldKeys() {
    static const std::vector<std::string> keys{"A", "U",     "a",   "alpha", "b",  "beta",
                                               "c", "gamma", "h_a", "h_b",   "h_c"};
    return keys;
}

SymbolRules KivoArbitraryTriangle::symbolRules() {
    SymbolRules rules = rulesFor(fieldKeys(), positive);
    for (const char* angle : {"alpha", "beta", "gamma"}) {
        // Both ends are excluded, because an angle of 0 or 180 would flatten the triangle.
        rules[angle] = {{RuleKey::greaterThan, 0.0}, {RuleKey::lessThan, 180.0}};
    }
    return rules;
}

CalculationResult KivoArbitraryTriangle::calculate(const FieldTexts& fieldTexts, int decimalPlaces,
                                                   bool noRounding) {
    return solve(fieldTexts, decimalPlaces, noRounding);
}

} // namespace quarvel
