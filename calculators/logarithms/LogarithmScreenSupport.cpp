#include "calculators/logarithms/LogarithmScreenSupport.h"

#include "calculators/powers/PowerScreenSupport.h"
#include "presentation/ScreenUtilities.h"

#include <algorithm>
#include <utility>

namespace quarvel::logarithms {

frame::CalculatorSettings logarithmScreenSettings(std::string manualImageName) {
    // placeManualButton puts the help button where these screens show it.
    return powerScreenSettings(std::move(manualImageName),
                               frame::signKey(frame::keyTag::operatorKey));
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

} // namespace quarvel::logarithms
