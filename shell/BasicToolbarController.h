#pragma once

#include "platform/ui/ToolbarController.h"

#include <memory>

namespace quarvel::shell {

// The common look of the shell's toolbars in the current palette.
class BasicToolbarController : public ui::ToolbarController {
public:
    explicit BasicToolbarController(std::shared_ptr<ui::ViewController> root);

    void prepare() override;
    // No shadow, background c3, title and detail in the palette text colour, the title left in
    // "Avenir-Heavy" 20, the detail left.
    void styleToolbar();
};

} // namespace quarvel::shell
