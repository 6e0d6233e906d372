#include "calculators/logarithms/LogarithmScreenSupport.h"

#include "presentation/ScreenUtilities.h"

#include <algorithm>
#include <utility>

namespace quarvel::logarithms {

frame::CalculatorSettings logarithmScreenSettings(std::string manualImageName) {
    using frame::calculateKey;
    using frame::deleteKey;
    using frame::key;
    frame::CalculatorSettings settings;
    settings.keypad = {
        {key("7"), key("8"), key("9"), deleteKey()},
        {key("4"), key("5"), key("6"), key("/", 101)},
        {key("1"), key("2"), key("3"), frame::signKey(101)},
        {key("0"), key("."), calculateKey()},
    };
    settings.historyKeepsEmptyTexts = true;
    // The model names the fields at fault, the empty ones of every copy among them.
    settings.marksEmptyFieldsWhenNotEnough = false;
    settings.calculatesInBackground = false;
    settings.hasManualButton = true;
    settings.manualImageName = std::move(manualImageName);
    settings.rowHeight = 100;
    return settings;
}

std::shared_ptr<ui::SegmentedControl>
makeModeControl(ui::StackView& container, std::size_t count,
                const std::function<std::string(std::size_t)>& title) {
    auto control = std::make_shared<ui::SegmentedControl>();
    control->setAccessibilityIdentifier("segmentedControl");
    for (std::size_t index = 0; index < count; ++index) {
        control->insertSegment(title(index), static_cast<int>(index));
    }
    container.addArrangedSubview(control);
    return control;
}

std::optional<std::int64_t> selectedModeOf(const ui::SegmentedControl* control) {
    if (!control || control->selectedSegmentIndex() == ui::SegmentedControl::kNoSegment) {
        return std::nullopt;
    }
    return control->selectedSegmentIndex();
}

void placeManualButton(frame::CalculatorScreen& screen) {
    const auto& button = screen.manualButton();
    if (!button || !screen.view()) {
        return;
    }
    constexpr double inset = 16;
    constexpr double size = 56;
    const auto bounds = screen.view()->bounds();
    button->setFrame(ui::Rect::make(
        std::max(0.0, bounds.width() - inset - size),
        std::max(0.0, bounds.height() - bottomSafeAreaInset() - inset - size), size, size));
}

frame::CalculationOutcome outcomeOf(LogarithmResult result) {
    frame::CalculationOutcome outcome;
    if (result.errorKey) {
        outcome.error = std::move(result.errorKey);
        outcome.errorFieldIds = result.errorFieldIds.value_or(std::vector<std::string>{});
        return outcome;
    }
    outcome.steps = std::move(result.solutionSteps);
    outcome.summary = result.inputLatex.value_or(std::string());
    return outcome;
}

frame::CalculationOutcome outcomeOf(ChartedLogarithmResult result) {
    auto rows = std::move(result.chartSteps);
    auto outcome = outcomeOf(static_cast<LogarithmResult>(std::move(result)));
    if (!outcome.error) {
        outcome.chartRows = std::move(rows);
    }
    return outcome;
}

} // namespace quarvel::logarithms
