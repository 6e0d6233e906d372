#pragma once

#include "platform/ui/Button.h"
#include "shell/BasicToolbarController.h"

#include <memory>

namespace quarvel::shell {

// The main toolbar above the tabs (or the history), with the menu button that opens the side
// menu.
class AppToolbarController : public BasicToolbarController {
public:
    static constexpr const char* menuButtonIdentifier = "menuButton";

    explicit AppToolbarController(std::shared_ptr<ui::ViewController> root);

    const std::shared_ptr<ui::IconButton>& menuButton() const { return menuButton_; }

    void prepare() override;
    void prepareMenuButton();
    // Logs the tap; opens or closes the side menu unless a calculation runs.
    void handleMenuButton();

private:
    std::shared_ptr<ui::IconButton> menuButton_;
};

} // namespace quarvel::shell
