#pragma once

#include "platform/ui/Console.h"

#include <memory>
#include <string>
#include <utility>

namespace quarvel::ui {

// A view's data source or delegate. It is either lent (the screen keeps it alive and the view
// holds it weakly, as it must when the screen is its own data source) or handed over (the view
// keeps it alive). A lent one that has gone is reported once, never shown as a silently empty
// list.
template <class T>
class DelegateLink {
public:
    explicit DelegateLink(const char* what) : what_(what) {}

    // Refused with a console line when the object is already gone.
    bool lend(std::weak_ptr<T> target) {
        owned_.reset();
        const std::weak_ptr<T> none;
        const bool cleared = !target.owner_before(none) && !none.owner_before(target);
        set_ = !target.expired();
        reported_ = false;
        weak_ = std::move(target);
        if (cleared) {
            return true;
        }
        if (!set_) {
            consoleWarning(std::string("The ") + what_ +
                           " is already gone; hand it over with adopt instead");
        }
        return set_;
    }
    // A temporary would be gone before the view asks it.
    template <class Any>
    bool lend(std::shared_ptr<Any>&&) {
        static_assert(sizeof(Any) == 0, "a temporary would be gone at once: hand it over (adopt)");
        return false;
    }
    void adopt(std::shared_ptr<T> target) {
        set_ = target != nullptr;
        reported_ = false;
        weak_ = target;
        owned_ = std::move(target);
    }
    // The object; null when none was set, or (with one console line) when a lent one is gone.
    std::shared_ptr<T> lock() const {
        auto target = weak_.lock();
        if (!target && set_ && !reported_) {
            reported_ = true;
            consoleWarning(std::string("The ") + what_ +
                           " was released by its owner; hand it over with adopt or keep it");
        }
        return target;
    }

private:
    const char* what_;
    std::weak_ptr<T> weak_;
    std::shared_ptr<T> owned_;
    bool set_ = false;
    mutable bool reported_ = false;
};

} // namespace quarvel::ui
