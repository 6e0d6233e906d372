#include "calculators/quadratics/FactorizationScreen.h"

#include "core/KivoInputManager.h"
#include "core/LatexNumberText.h"

namespace quarvel {
namespace {

using frame::calculateKey;
using frame::deleteKey;
using frame::key;
using frame::signKey;

frame::CalculatorSettings factorizationSettings(bool marksEmptyFields) {
    frame::CalculatorSettings settings;
    settings.fields = {{{FactorizationScreen::kA, "a"},
                        {FactorizationScreen::kB, "b"},
                        {FactorizationScreen::kC, "c"}}};
    settings.keypad = {
        {key("7"), key("8"), key("9"), deleteKey()},
        {key("4"), key("5"), key("6"), key("/", 101)},
        {key("1"), key("2"), key("3"), signKey(101)},
        {key("0"), key("."), calculateKey()},
    };
    settings.marksEmptyFieldsWhenNotEnough = marksEmptyFields;
    settings.eventCarriesSteps = true;
    return settings;
}

} // namespace

FactorizationScreen::FactorizationScreen(Model model, bool marksEmptyFields)
    : CalculatorScreen(factorizationSettings(marksEmptyFields)), model_(std::move(model)) {}

std::string FactorizationScreen::summaryLatex(const std::vector<std::string>& texts) {
    const auto digits = parseDigits(texts, true);
    const auto part = [&digits](std::size_t i) {
        if (!digits || i >= digits->size() || !(*digits)[i] || !(*digits)[i]->z) {
            return std::string(missingNumberLatex);
        }
        return digitLatex(*(*digits)[i], {}, BracketMode::never, false, false, 10);
    };
    return part(0) + "x^2 + " + part(1) + "x + " + part(2);
}

frame::CalculationJob FactorizationScreen::makeCalculation(const frame::CalculationInput& input) {
    const std::vector<std::string> texts{input.text(kA), input.text(kB), input.text(kC)};
    const std::vector<std::int64_t> tags{input.tag(kA), input.tag(kB), input.tag(kC)};
    return [model = model_, texts, tags] {
        auto result = model(texts[0], tags[0], texts[1], tags[1], texts[2], tags[2]);
        if (result.errorId) {
            return frame::CalculationOutcome::failure(
                *result.errorId,
                result.errorTag ? std::vector{*result.errorTag} : std::vector<std::int64_t>{});
        }
        frame::CalculationOutcome outcome;
        outcome.steps = std::move(result.solutionSteps);
        outcome.summary = summaryLatex(texts);
        return outcome;
    };
}

} // namespace quarvel
