#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"

#include <functional>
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

} // namespace quarvel::testscene
