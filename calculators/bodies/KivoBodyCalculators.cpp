/*
 * Sets up the five body models by passing a topic, network settings and symbol rules to the common
 * solver. Sphere and pyramid build their rules in code, starting from one general rule per field
 * and then replacing the exceptions. The cone and both frustums read theirs from the symbol table
 * of the context, so its catalogues must be filled in before such a model is made.
 */
#include "calculators/bodies/KivoBodyCalculators.h"

namespace quarvel {
namespace {

using formula_network::acuteAngle;
using formula_network::NetworkSettings;
using formula_network::nonNegative;
using formula_network::positive;
using formula_network::rulesFor;
using formula_network::subcategory;

// A free function because it runs while the base class is still waiting for its arguments. The
// topic is part of the lookup, so changing a model's topic text also changes which rules it finds.
SymbolRules catalogueRules(const CalculationContext& context, std::string_view topic) {
    return context.catalogues.symbolTable().rulesByKey(subcategory, topic);
}

} // namespace

KivoSphereCalculator::KivoSphereCalculator(CalculationContext& context)
    : FormulaNetworkSolver(NetworkSettings{std::string(topic), 15, 15, false}, symbolRules(),
                           context) {}

// The 17 keys stand in byte order, capitals before small letters. The same list feeds the screen's
// fixed fields and the rules below.
const std::vector<std::string>& KivoSphereCalculator::fieldKeys() {
    static const std::vector<std::string> keys{"A",   "A_A", "A_D",   "A_S",  "Grad", "O",
                                               "U",   "V",   "alpha", "beta", "d",    "h",
                                               "h_d", "l",   "r",     "rad",  "s"};
    return keys;
}

SymbolRules KivoSphereCalculator::symbolRules() {
    SymbolRules rules = rulesFor(fieldKeys(), nonNegative);
    // Replaces the general rule instead of adding to it. Both ends are allowed, so a full circle
    // of 360° passes. The base angle is (180° - alpha) / 2: alpha 240° gives -30° and 360° gives
    // -90°, the lowest value beta accepts.
    rules["alpha"] = {{RuleKey::greaterThanOrEqual, 0.0}, {RuleKey::lessThanOrEqual, 360.0}};
    // A reflex sector (alpha beyond 180°) is school mathematics too: its triangle's area, the
    // chord's distance from the centre and the base angle are signed, negative beyond 180°.
    rules["beta"] = {{RuleKey::greaterThanOrEqual, -90.0}, {RuleKey::lessThan, 90.0}};
    // An empty rule list lets negative values through, which the general nonNegative rule would
    // reject. With radius 1 and alpha 270°, the signed triangle area is sin(270°) / 2 = -0.5.
    rules["A_D"].clear();
    rules["h_d"].clear();
    return rules;
}

KivoPyramid::KivoPyramid(CalculationContext& context)
    : FormulaNetworkSolver(NetworkSettings{std::string(topic), 20, 15, false}, symbolRules(),
                           context) {}

const std::vector<std::string>& KivoPyramid::fieldKeys() {
    static const std::vector<std::string> keys{
        "G", "M",    "M_a", "M_b",     "O",       "V",       "a",       "alpha",
        "b", "beta", "d",   "epsilon", "eta_a",   "eta_b",   "gamma_a", "gamma_b",
        "h", "h_a",  "h_b", "s",       "theta_a", "theta_b", "zeta"};
    return keys;
}

SymbolRules KivoPyramid::symbolRules() {
    SymbolRules rules = rulesFor(fieldKeys(), positive);
    // Angles swap the general positive rule for the acute one; the remaining fields keep it. A
    // name added here must match a field key exactly, or it would create a new rule and leave the
    // field's own unchanged.
    for (const auto* angle : {"alpha", "beta", "gamma_a", "gamma_b", "epsilon", "zeta", "eta_a",
                              "eta_b", "theta_a", "theta_b"}) {
        rules[angle] = acuteAngle;
    }
    // This key is no field but the sum of two. Both limits are strict: 50° and 60° pass with 110°,
    // while 40° and 50° fail with exactly 90°.
    rules["alpha+beta"] = {{RuleKey::greaterThan, 90.0}, {RuleKey::lessThan, 180.0}};
    return rules;
}

KivoCircularCone::KivoCircularCone(CalculationContext& context)
    : FormulaNetworkSolver(NetworkSettings{std::string(topic), 20, 15, true},
                           catalogueRules(context, topic), context) {}

KivoFrustumOfACone::KivoFrustumOfACone(CalculationContext& context)
    : FormulaNetworkSolver(NetworkSettings{std::string(topic), 20, 15, true},
                           catalogueRules(context, topic), context) {}

KivoFrustumOfAPyramid::KivoFrustumOfAPyramid(CalculationContext& context)
    : FormulaNetworkSolver(NetworkSettings{std::string(topic), 20, 15, true},
                           catalogueRules(context, topic), context) {}

} // namespace quarvel
