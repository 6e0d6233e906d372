#include "shell/MenuToolbarController.h"

#include "platform/foundation/LocalizedStrings.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "shell/MainFrame.h"

namespace quarvel::shell {

MenuToolbarController::MenuToolbarController(std::shared_ptr<ui::ViewController> root)
    : BasicToolbarController(std::move(root)) {}

void MenuToolbarController::prepare() {
    BasicToolbarController::prepare();
    statusBar().setHidden(true);
    prepareMenuToolbar();
    // Built when the drawer first opens: the palette may have changed since launch.
    applyThemeColors(framePalette());
}

ui::Color MenuToolbarController::barColor(const Palette& colors) {
    // Before any calculator is chosen the palette holds greys only; in the light appearance its
    // mid grey beside the dimmed window reads as part of the dimming: the bar takes the light
    // band of the menu's header instead. (In the dark one the mid grey stands out.)
    return colors == neutralPalette() && !colors.lightText ? colors.c1 : colors.c2;
}

void MenuToolbarController::applyThemeColors(const Palette& colors) {
    auto& bar = toolbar();
    const auto background = barColor(colors);
    const auto title = ColorManager::readableColor(
        colors.lightText ? lightTextColor() : darkTextColor(), background);
    bar.titleLabel().setTextColor(title);
    bar.detailLabel().setTextColor(title);
    bar.setBackgroundColor(background);
}

void MenuToolbarController::prepareMenuToolbar() {
    auto& bar = toolbar();
    bar.setContentEdgeInsets({57, 0, 0, 0});
    bar.setBackgroundColor(barColor(palette::all()));
    bar.setTitle("  " + platform::Strings::shared().localized("Quarvel") + "  ");
    bar.titleLabel().setAdjustsFontSizeToFitWidth(true);
    const auto frame = bar.frame().value_or(ui::Rect{});
    bar.setFrame(ui::Rect{frame.origin, {frame.size.width, toolbarHeight}});
}

} // namespace quarvel::shell
