#pragma once

namespace quarvel::ui {
class View;
}

namespace quarvel::services {

// The small grey shadow under the buttons of the onboarding pages and the house-ad screen, in
// light mode only; in dark mode the view is left alone.
void applyLightModeShadow(ui::View& view);

} // namespace quarvel::services
