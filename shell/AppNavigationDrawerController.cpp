#include "shell/AppNavigationDrawerController.h"

namespace quarvel::shell {

AppNavigationDrawerController::AppNavigationDrawerController(
    std::shared_ptr<ui::ViewController> root, std::shared_ptr<ui::ViewController> left)
    : ui::NavigationDrawerController(std::move(root), std::move(left)) {}

void AppNavigationDrawerController::prepare() {
    ui::NavigationDrawerController::prepare();
    setDelegate(std::dynamic_pointer_cast<ui::NavigationDrawerDelegate>(shared_from_this()));
}

} // namespace quarvel::shell
