#pragma once

#include "platform/ui/View.h"

#include <string>

namespace quarvel::ui {

// A view the controllers build for themselves (tool bar, tab bar, drawer parts, alert). Its
// node in the window snapshot has its role as kind, so the display can draw it as such.
class RoleView : public View {
public:
    explicit RoleView(std::string role) : role_(std::move(role)) {}
    const std::string& role() const { return role_; }
    // A user's tap on the view itself; false when it takes none.
    virtual bool handleTap() { return false; }

private:
    std::string role_;
};

} // namespace quarvel::ui
