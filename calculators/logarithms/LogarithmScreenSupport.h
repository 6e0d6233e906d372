#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "calculators/logarithms/LogarithmResult.h"
#include "platform/ui/SegmentedControl.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quarvel::logarithms {

// What the logarithm screens share: the keypad (digits, ".", "-", "/", delete, Calculate), the
// history record with every field id, the help image, the model run on the main thread.
frame::CalculatorSettings logarithmScreenSettings(std::string manualImageName);

// The segmented control of the modes ("segmentedControl"), added to the container.
std::shared_ptr<ui::SegmentedControl>
makeModeControl(ui::StackView& container, std::size_t count,
                const std::function<std::string(std::size_t)>& title);

// The selected segment; absent when none is.
std::optional<std::int64_t> selectedModeOf(const ui::SegmentedControl* control);

// Moves the help button to the bottom right corner, where it covers none of the mode segments
// and fields at the top.
void placeManualButton(frame::CalculatorScreen& screen);

// The model's result as the frame takes it.
frame::CalculationOutcome outcomeOf(LogarithmResult result);
// The same with the graph rows.
frame::CalculationOutcome outcomeOf(ChartedLogarithmResult result);

} // namespace quarvel::logarithms
