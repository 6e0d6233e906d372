#pragma once

#include "app/AppOptions.h"
#include "app/DisplayHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"

#include <functional>
#include <iostream>
#include <memory>
#include <string>

// Small builders the test scene's screens share.
namespace quarvel::testscene {

inline std::shared_ptr<ui::StackView> makeStack(ui::Axis axis, double spacing = 0) {
    auto stack = std::make_shared<ui::StackView>();
    stack->setAxis(axis);
    stack->setSpacing(spacing);
    return stack;
}

inline std::shared_ptr<ui::Button> makeButton(const std::string& title,
                                              std::function<void()> action,
                                              const std::string& accessibilityIdentifier = "") {
    auto button = std::make_shared<ui::Button>();
    button->setTitle(title);
    if (!accessibilityIdentifier.empty()) {
        button->setAccessibilityIdentifier(accessibilityIdentifier);
    }
    button->onTap(std::move(action));
    return button;
}

// A scene program's main: reads the command line, then shows the root controller that
// `makeRoot` builds (on the main thread, once the display runs) in a key window.
inline int runScene(int argc, char** argv,
                    const std::function<std::shared_ptr<ui::ViewController>()>& makeRoot) {
    const auto parsed = app::parseCommandLine(argc, argv);
    if (const auto* error = std::get_if<app::OptionError>(&parsed)) {
        std::cerr << error->message << "\n";
        return 2;
    }
    std::shared_ptr<ui::Window> window;
    return app::runWithDisplay(std::get<app::AppOptions>(parsed), [&window, &makeRoot] {
        window = std::make_shared<ui::Window>();
        window->setRootViewController(makeRoot());
        window->makeKeyAndVisible();
    });
}

} // namespace quarvel::testscene
