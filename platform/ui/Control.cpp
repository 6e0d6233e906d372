/*
 * Keeps a control's actions in one list, in the order added, and runs those that match an event.
 * Ids count up from 1 and are not reused after a removal, which leaves 0 free to mean refused.
 */
#include "platform/ui/Control.h"

#include "platform/ui/PropertyWriter.h"

#include <algorithm>

namespace quarvel::ui {

Control::ActionId Control::addAction(ControlEvent event, Action action) {
    if (!action) {
        return 0;
    }
    const ActionId id = nextActionId_++;
    actions_.push_back(Entry{id, event, std::move(action)});
    return id;
}

void Control::removeAction(ActionId id) {
    std::erase_if(actions_, [id](const Entry& entry) { return entry.id == id; });
}

void Control::removeActions(ControlEvent event) {
    std::erase_if(actions_, [event](const Entry& entry) { return entry.event == event; });
}

std::size_t Control::actionCount(ControlEvent event) const {
    return static_cast<std::size_t>(std::count_if(
        actions_.begin(), actions_.end(), [event](const Entry& e) { return e.event == event; }));
}

void Control::sendActions(ControlEvent event) {
    // An action may remove this control from its tree or drop the last owner.
    auto keepAlive = weak_from_this().lock();
    // Copies are run because an action may add or remove entries, which would invalidate a loop
    // over actions_.
    std::vector<Action> toRun;
    for (const auto& entry : actions_) {
        if (entry.event == event) {
            toRun.push_back(entry.action);
        }
    }
    for (auto& action : toRun) {
        action(*this);
    }
}

// sendActions does not ask this, so an event sent from code runs its actions even on a disabled
// control.
bool Control::acceptsTouches() const {
    return enabled_ && isUserInteractionEnabled() && !isHiddenInHierarchy();
}

void Control::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.flag("enabled", enabled_);
}

} // namespace quarvel::ui
