/*
 * Writes one fixed shadow into a view's layer style unless the interface is dark.
 */
#include "services/LightModeShadow.h"

#include "platform/ui/View.h"
#include "presentation/Colors.h"

namespace quarvel::services {

void applyLightModeShadow(ui::View& view) {
    if (isDarkInterface()) {
        return;
    }
    auto& style = view.layer().style;
    // Clipping to the bounds would cut off the shadow, which is drawn outside them.
    style.masksToBounds = false;
    style.shadowColor = shadowGrayColor();
    style.shadowOpacity = 0.7;
    style.shadowOffset = ui::Size{0, 1};
    style.shadowRadius = 1;
}

} // namespace quarvel::services
