/*
 * Prepares colours for charts in two steps: chartColor resolves a colour for the screen's current
 * style, then ColorManager adjusts it against the background resolved the same way. Both must be
 * read in the same appearance, or the contrast would be measured against the wrong background.
 */
#include "presentation/charts/ChartColors.h"

#include "platform/ui/Screen.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"

namespace quarvel {
namespace {

// Non-text marks need less contrast than text.
constexpr double minimumMarkContrast = 3.0;

} // namespace

ui::Color chartColor(const ui::Color& color) {
    return color.resolved(ui::Screen::main().userInterfaceStyle());
}

ui::Color chartBackgroundColor() {
    return chartColor(primaryBackgroundColor());
}

ui::Color chartTextColor() {
    return chartTextColor(inactiveTitleColor());
}

ui::Color chartTextColor(const ui::Color& color) {
    return ColorManager::readableColor(chartColor(color), chartBackgroundColor());
}

ui::Color chartMarkColor(const ui::Color& color) {
    return ColorManager::readableColor(chartColor(color), chartBackgroundColor(),
                                       minimumMarkContrast);
}

ui::Color chartMarkColor(std::string_view hex) {
    // The black fallback goes through the contrast step too, so on a dark background it is
    // lightened instead of vanishing.
    return chartMarkColor(ui::Color::fromHex(hex).value_or(ui::Color::black()));
}

std::vector<ui::Color> chartMarkColors(const std::vector<std::string>& hexes) {
    std::vector<ui::Color> colors;
    colors.reserve(hexes.size());
    for (const auto& hex : hexes) {
        colors.push_back(chartMarkColor(hex));
    }
    return colors;
}

} // namespace quarvel
