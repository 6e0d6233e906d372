#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace quarvel::ui {

namespace detail {
// The control class a typed handler takes (void for a handler without arguments).
template <class Signature>
struct HandlerArgument;
template <class R>
struct HandlerArgument<std::function<R()>> {
    using type = void;
};
template <class R, class A>
struct HandlerArgument<std::function<R(A&)>> {
    using type = std::remove_cv_t<A>;
};
template <class Method>
struct MethodArgument;
template <class Owner, class R>
struct MethodArgument<R (Owner::*)()> {
    using type = void;
};
template <class Owner, class R, class A>
struct MethodArgument<R (Owner::*)(A&)> {
    using type = std::remove_cv_t<A>;
};
} // namespace detail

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

    // Typed actions: the handler takes the control as its own class (FlatButton&,
    // SegmentedControl&, ...) or nothing, so it needs no downcast. Refused (0) when this
    // control is not of that class. Handlers must be plain (non-generic) callables.
    template <class Handler>
    ActionId on(ControlEvent event, Handler handler);
    template <class Handler>
    ActionId onTap(Handler handler) {
        return on(ControlEvent::TouchUpInside, std::move(handler));
    }
    template <class Handler>
    ActionId onValueChanged(Handler handler) {
        return on(ControlEvent::ValueChanged, std::move(handler));
    }
    // A method of an owner the control must not keep alive, such as the screen holding the
    // control: called while the owner lives, never through a dangling `this`. The method takes
    // the control as its own class or nothing. Refused (0) for an owner not yet held by a
    // std::shared_ptr (a constructor) or a control of another class.
    template <class Owner, class Method>
    ActionId on(ControlEvent event, Owner& owner, Method method);
    template <class Owner, class Method>
    ActionId onTap(Owner& owner, Method method) {
        return on(ControlEvent::TouchUpInside, owner, method);
    }
    template <class Owner, class Method>
    ActionId onValueChanged(Owner& owner, Method method) {
        return on(ControlEvent::ValueChanged, owner, method);
    }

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

template <class Handler>
Control::ActionId Control::on(ControlEvent event, Handler handler) {
    using Argument = typename detail::HandlerArgument<decltype(std::function(handler))>::type;
    if constexpr (std::is_void_v<Argument>) {
        return addAction(event, [handler = std::move(handler)](Control&) mutable { handler(); });
    } else {
        static_assert(std::is_base_of_v<Control, Argument>, "a typed action takes a control");
        if (dynamic_cast<Argument*>(this) == nullptr) {
            return 0;
        }
        return addAction(event, [handler = std::move(handler)](Control& control) mutable {
            if (auto* typed = dynamic_cast<Argument*>(&control)) {
                handler(*typed);
            }
        });
    }
}

template <class Owner, class Method>
Control::ActionId Control::on(ControlEvent event, Owner& owner, Method method) {
    using Argument = typename detail::MethodArgument<Method>::type;
    auto held = owner.weak_from_this().lock();
    if (!held) {
        return 0;
    }
    std::weak_ptr<Owner> weak = std::static_pointer_cast<Owner>(held);
    if constexpr (std::is_void_v<Argument>) {
        return on(event, [weak, method] {
            if (auto alive = weak.lock()) {
                ((*alive).*method)();
            }
        });
    } else {
        return on(event, [weak, method](Argument& control) {
            if (auto alive = weak.lock()) {
                ((*alive).*method)(control);
            }
        });
    }
}

} // namespace quarvel::ui
