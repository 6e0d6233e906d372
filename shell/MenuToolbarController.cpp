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

void MenuToolbarController::applyThemeColors(const Palette& colors) {
    auto& bar = toolbar();
    const auto title = ColorManager::readableColor(
        colors.lightText ? lightTextColor() : darkTextColor(), colors.c2);
    bar.titleLabel().setTextColor(title);
    bar.detailLabel().setTextColor(title);
    bar.setBackgroundColor(colors.c2);
}

void MenuToolbarController::prepareMenuToolbar() {
    auto& bar = toolbar();
    bar.setContentEdgeInsets({57, 0, 0, 0});
    bar.setBackgroundColor(palette::c2());
    bar.setTitle("  " + platform::Strings::shared().localized("Quarvel") + "  ");
    bar.titleLabel().setAdjustsFontSizeToFitWidth(true);
    const auto frame = bar.frame().value_or(ui::Rect{});
    bar.setFrame(ui::Rect{frame.origin, {frame.size.width, toolbarHeight}});
}

} // namespace quarvel::shell
