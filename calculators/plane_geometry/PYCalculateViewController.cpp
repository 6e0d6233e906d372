#include "calculators/plane_geometry/PYCalculateViewController.h"

#include "calculators/plane_geometry/KivoPythagoras.h"

#include <utility>

namespace quarvel {

namespace {

frame::CalculatorSettings pythagorasSettings() {
    using frame::calculateKey;
    using frame::deleteKey;
    using frame::key;
    frame::CalculatorSettings settings;
    settings.fields = {{{PYCalculateViewController::kA, "a", 1},
                        {PYCalculateViewController::kB, "b", 2},
                        {PYCalculateViewController::kC, "c", 3}}};
    settings.keypad = {
        {key("7"), key("8"), key("9"), deleteKey()},
        {key("4"), key("5"), key("6"), key("/", 101)},
        {key("1"), key("2"), key("3"), key("-", 101)},
        {key("0"), key("."), calculateKey()},
    };
    settings.historyKeepsEmptyTexts = false;
    settings.marksEmptyFieldsWhenNotEnough = true;
    settings.requiredAmountOfTextFields = 0;
    settings.rowHeight = 100;
    return settings;
}

std::optional<std::string> textOrNone(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// "a = 3 \quad b = \frac{1}{2} \quad c = ?": a typed side as the model used it, "?" otherwise.
std::string summaryOf(const frame::CalculationInput& input, const PythagorasResult& result) {
    const std::pair<const char*, const std::optional<Fraction>*> sides[] = {
        {PYCalculateViewController::kA, &result.a},
        {PYCalculateViewController::kB, &result.b},
        {PYCalculateViewController::kC, &result.c},
    };
    std::string summary;
    for (const auto& [id, side] : sides) {
        if (!summary.empty()) {
            summary += " \\quad ";
        }
        summary += std::string(id) + " = ";
        summary += input.text(id).empty() ? std::string("?")
                                          : KivoPythagoras::sideText(side->value_or(Fraction{}),
                                                                     result.withFraction, "?");
    }
    return summary;
}

} // namespace

PYCalculateViewController::PYCalculateViewController() : CalculatorScreen(pythagorasSettings()) {}

frame::CalculationJob
PYCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    return [input] {
        KivoPythagoras model;
        auto result =
            model.calculate(textOrNone(input.text(kA)), input.tag(kA), textOrNone(input.text(kB)),
                            input.tag(kB), textOrNone(input.text(kC)), input.tag(kC));
        if (result.errorKey) {
            std::vector<std::int64_t> tags;
            if (result.errorTag) {
                tags.push_back(*result.errorTag);
            }
            return frame::CalculationOutcome::failure(*result.errorKey, std::move(tags));
        }
        frame::CalculationOutcome outcome;
        outcome.summary = summaryOf(input, result);
        outcome.steps = std::move(result.solutionSteps);
        return outcome;
    };
}

} // namespace quarvel
