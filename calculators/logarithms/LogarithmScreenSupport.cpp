/*
 * Adapts the shared calculator frame to the logarithm screens: one function completes the power
 * screens' settings with the modes, and the layout override moves the help button once the frame
 * has done its own layout.
 */
#include "calculators/logarithms/LogarithmScreenSupport.h"

#include "calculators/powers/PowerScreenSupport.h"
#include "presentation/ScreenUtilities.h"

#include <algorithm>
#include <utility>

namespace quarvel::logarithms {

frame::CalculatorSettings logarithmScreenSettings(std::string manualImageName,
                                                  std::vector<frame::ModeSpec> modes) {
    // LogarithmScreen puts the help button where these screens show it.
    auto settings =
        powerScreenSettings(std::move(manualImageName), frame::signKey(frame::keyTag::operatorKey));
    settings.modes = std::move(modes);
    settings.initialMode = 0;
    return settings;
}

void LogarithmScreen::viewDidLayoutSubviews() {
    CalculatorScreen::viewDidLayoutSubviews();
    const auto& button = manualButton();
    if (!button || !view()) {
        return;
    }
    constexpr double inset = 16;
    constexpr double size = 56;
    const auto bounds = view()->bounds();
    // With bounds 375 wide the left edge is 375 - 16 - 56 = 303; bounds too small for button and
    // inset give 0, not a negative origin.
    button->setFrame(ui::Rect::make(
        std::max(0.0, bounds.width() - inset - size),
        std::max(0.0, bounds.height() - bottomSafeAreaInset() - inset - size), size, size));
}

} // namespace quarvel::logarithms
