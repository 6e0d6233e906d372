#include "calculators/fractions/RFCalculateViewController.h"

#include "calculators/fractions/KivoReduceFraction.h"
#include "core/LatexNumberText.h"

namespace quarvel {

namespace {

using frame::calculateKey;
using frame::deleteKey;
using frame::key;

constexpr const char* kA = "a";
constexpr const char* kB = "b";

frame::CalculatorSettings reduceFractionSettings() {
    frame::CalculatorSettings settings;
    settings.fields = {{{kA, "a"}}, {{kB, "b"}}};
    // "-" is typed like any key: this calculator has no sign toggle.
    settings.keypad = {
        {key("7"), key("8"), key("9"), deleteKey()},
        {key("4"), key("5"), key("6"), key("/", 101)},
        {key("1"), key("2"), key("3"), key("-", 101)},
        {key("0"), key("."), calculateKey()},
    };
    settings.eventCarriesSteps = true;
    settings.placeholderHasOwnFontAndOffset = false;
    settings.calculatesInBackground = true;
    settings.activityIndicatorDelay = 0.3;
    return settings;
}

std::string inputLatex(const Fraction& x) {
    const auto number = [](double value) { return numberLatex(value, {}, {}, {}, 10, true); };
    const std::string z = number(x.z.value_or(0.0));
    return x.n == 1.0 ? z : "\\frac{" + z + "}{" + number(x.n) + "}";
}

} // namespace

RFCalculateViewController::RFCalculateViewController()
    : CalculatorScreen(reduceFractionSettings()) {}

std::string RFCalculateViewController::summaryLatex(const Fraction& a, const Fraction& b) {
    return "\\frac{" + inputLatex(a) + "}{" + inputLatex(b) + "}";
}

frame::CalculationJob
RFCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const std::string a = input.text(kA);
    const std::string b = input.text(kB);
    const auto aTag = input.tag(kA);
    const auto bTag = input.tag(kB);
    return [a, b, aTag, bTag] {
        auto result = KivoReduceFraction().calculate(a, aTag, b, bTag);
        frame::CalculationOutcome outcome;
        if (result.error) {
            return frame::CalculationOutcome::failure(*result.error, {result.errorTag.value_or(0)});
        }
        outcome.steps = std::move(result.solutionSteps);
        outcome.summary = summaryLatex(result.fractionA.value_or(Fraction{}),
                                       result.fractionB.value_or(Fraction{}));
        return outcome;
    };
}

} // namespace quarvel
