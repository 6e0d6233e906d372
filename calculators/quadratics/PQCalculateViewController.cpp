#include "calculators/quadratics/PQCalculateViewController.h"

#include "calculators/quadratics/KivoPQFormula.h"
#include "core/LatexNumberText.h"

namespace quarvel {
namespace {

frame::CalculatorSettings pqSettings() {
    frame::CalculatorSettings settings;
    settings.fields = {
        {{PQCalculateViewController::kP, "p"}, {PQCalculateViewController::kQ, "q"}}};
    settings.keypad = frame::digitKeypad();
    settings.marksEmptyFieldsWhenNotEnough = true;
    settings.eventCarriesSteps = false;
    return settings;
}

std::string plainNumber(double value) {
    return numberLatex(value, {}, {}, {}, 10, true, true);
}

// "p = 2", "p = \frac{1}{2}"; a decimal the model expanded (15 over 10) is written as typed, 1.5.
std::string coefficientLatex(const char* name, const std::optional<Fraction>& value,
                             bool withFraction) {
    if (!value || !value->z) {
        return std::string(name) + " = " + std::string(missingNumberLatex);
    }
    if (value->n == 1) {
        return std::string(name) + " = " + plainNumber(*value->z);
    }
    if (withFraction) {
        return std::string(name) + " = \\frac{" + plainNumber(*value->z) + "}{" +
               plainNumber(value->n) + "}";
    }
    return std::string(name) + " = " + plainNumber(*value->z / value->n);
}

} // namespace

PQCalculateViewController::PQCalculateViewController() : CalculatorScreen(pqSettings()) {}

std::string PQCalculateViewController::summaryLatex(const PQFormulaResult& result) {
    return coefficientLatex("p", result.p, result.withFraction) + " \\quad " +
           coefficientLatex("q", result.q, result.withFraction);
}

frame::CalculationJob
PQCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const std::string pText = input.text(kP);
    const std::string qText = input.text(kQ);
    const auto pTag = input.tag(kP);
    const auto qTag = input.tag(kQ);
    return [pText, qText, pTag, qTag] {
        auto result = KivoPQFormula().calculate(pText, pTag, qText, qTag);
        if (result.error) {
            return frame::CalculationOutcome::failure(
                *result.error,
                result.errorTag ? std::vector{*result.errorTag} : std::vector<std::int64_t>{});
        }
        frame::CalculationOutcome outcome;
        outcome.summary = summaryLatex(result);
        outcome.steps = std::move(result.steps);
        return outcome;
    };
}

} // namespace quarvel
