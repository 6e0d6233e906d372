#pragma once

#include "presentation/Palette.h"
#include "shell/BasicToolbarController.h"

namespace quarvel::shell {

// The toolbar above the side menu, showing the application's name.
class MenuToolbarController : public BasicToolbarController {
public:
    static constexpr double toolbarHeight = 90;

    explicit MenuToolbarController(std::shared_ptr<ui::ViewController> root);

    void prepare() override;
    void prepareMenuToolbar();
    // The bar in the palette's c2 (c1 for the light greys before any calculator is chosen) with
    // readable titles.
    void applyThemeColors(const Palette& colors);
    static ui::Color barColor(const Palette& colors);
};

} // namespace quarvel::shell
