#include "presentation/charts/ChartColors.h"

#include "platform/ui/Screen.h"
#include "presentation/ColorManager.h"

namespace quarvel {

std::string chartHexString(const ui::Color& color) {
    if (color.system) {
        return ColorManager::hexString(
            ui::Color::systemColor(*color.system, ui::Screen::main().userInterfaceStyle()));
    }
    return ColorManager::hexString(color);
}

} // namespace quarvel
