#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/SegmentedControl.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quarvel::logarithms {

// The settings the logarithm screens share: the power screens' with the sign toggle as "-" key.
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

} // namespace quarvel::logarithms
