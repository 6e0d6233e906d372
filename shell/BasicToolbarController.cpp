/*
 * Gives a toolbar the shell's common look: prepare runs the base set-up and then styleToolbar,
 * which reads the palette anew on each call, so it can be called again to repaint the bar after
 * the palette changes.
 */
#include "shell/BasicToolbarController.h"

#include "presentation/Palette.h"

namespace quarvel::shell {

BasicToolbarController::BasicToolbarController(std::shared_ptr<ui::ViewController> root)
    : ui::ToolbarController(std::move(root)) {}

void BasicToolbarController::prepare() {
    ui::ToolbarController::prepare();
    styleToolbar();
}

void BasicToolbarController::styleToolbar() {
    auto& bar = toolbar();
    bar.setDepthPreset(ui::DepthPreset::None);
    bar.setBackgroundColor(palette::c3());
    bar.titleLabel().setTextColor(palette::textColor());
    bar.detailLabel().setTextColor(palette::textColor());
    bar.titleLabel().setTextAlignment(ui::TextAlignment::Left);
    bar.titleLabel().setFont(ui::Font::named("Avenir-Heavy", 20));
    bar.detailLabel().setTextAlignment(ui::TextAlignment::Left);
}

} // namespace quarvel::shell
