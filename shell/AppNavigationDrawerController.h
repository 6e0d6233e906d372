#pragma once

#include "platform/ui/NavigationDrawerController.h"

#include <memory>

namespace quarvel::shell {

// The window's root: the main content with the side menu sliding in from the left.
class AppNavigationDrawerController : public ui::NavigationDrawerController,
                                      public ui::NavigationDrawerDelegate {
public:
    AppNavigationDrawerController(std::shared_ptr<ui::ViewController> root,
                                  std::shared_ptr<ui::ViewController> left);

    void prepare() override;
    // The frame, the side menu and whatever content the drawer holds (the tabs or the history)
    // are painted again for the new appearance.
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;
};

} // namespace quarvel::shell
