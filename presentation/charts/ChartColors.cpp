#include "presentation/charts/ChartColors.h"

#include "platform/ui/Screen.h"

namespace quarvel {

ui::Color chartColor(const ui::Color& color) {
    return color.resolved(ui::Screen::main().userInterfaceStyle());
}

ui::Color chartColor(std::string_view hex) {
    return ui::Color::fromHex(hex).value_or(ui::Color::black());
}

std::vector<ui::Color> chartColors(const std::vector<std::string>& hexes) {
    std::vector<ui::Color> colors;
    colors.reserve(hexes.size());
    for (const auto& hex : hexes) {
        colors.push_back(chartColor(hex));
    }
    return colors;
}

} // namespace quarvel
