#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quarvel::ui {

enum class ControlEvent {
    TouchUpInside,
    ValueChanged,
    EditingDidBegin,
    EditingChanged,
    EditingDidEnd,
};

// A view that sends target-actions for control events.
class Control : public View {
public:
    using Action = std::function<void(Control&)>;
    using ActionId = std::uint64_t;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    ActionId addAction(ControlEvent event, Action action);
    void removeAction(ActionId id);
    void removeActions(ControlEvent event);
    std::size_t actionCount(ControlEvent event) const;

    // Runs every action registered for the event, in the order they were added. Actions added
    // or removed by a running action take effect from the next event.
    void sendActions(ControlEvent event);
    // True when a user could touch the control: enabled, interactive and not hidden anywhere
    // up the tree.
    bool acceptsTouches() const;

    void serializeProperties(PropertyWriter& writer) const override;

protected:
    explicit Control(ViewKind kind) : View(kind) {}

private:
    struct Entry {
        ActionId id;
        ControlEvent event;
        Action action;
    };
    bool enabled_ = true;
    ActionId nextActionId_ = 1;
    std::vector<Entry> actions_;
};

} // namespace quarvel::ui
