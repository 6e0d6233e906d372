#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quarvel::ui {

// A view that tables and collections hand out again under a reuse identifier.
class ReusableView : public View {
public:
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    // Called when the view is handed out again; the view keeps its other state.
    virtual void prepareForReuse() {}

    // What a view holds when its factory returns it is its own (the pool records it then);
    // what a data source adds later while configuring a row is dropped when the view is handed
    // out again, so reused cells never pile up subviews. Both look two levels deep: the view's
    // subviews and theirs (a cell's content view and what lies in it).
    virtual void rememberOwnSubviews();
    virtual void dropAddedSubviews();

    void serializeProperties(PropertyWriter& writer) const override;

protected:
    explicit ReusableView(ViewKind kind) : View(kind) {}

private:
    std::string reuseIdentifier_;
    std::vector<std::weak_ptr<View>> own_;
};

// Registered factories and views waiting to be reused, by reuse identifier.
template <class T>
class ReusePool {
public:
    using Factory = std::function<std::shared_ptr<T>()>;

    void registerFactory(const std::string& identifier, Factory factory) {
        factories_[identifier] = std::move(factory);
    }
    // A waiting view, else a new one from the factory, else null (nothing registered).
    std::shared_ptr<T> dequeue(const std::string& identifier) {
        auto& waiting = waiting_[identifier];
        if (!waiting.empty()) {
            auto view = std::move(waiting.back());
            waiting.pop_back();
            view->dropAddedSubviews();
            view->prepareForReuse();
            return view;
        }
        auto it = factories_.find(identifier);
        if (it == factories_.end() || !it->second) {
            return nullptr;
        }
        auto view = it->second();
        if (view) {
            view->setReuseIdentifier(identifier);
            view->rememberOwnSubviews();
        }
        return view;
    }
    void recycle(std::shared_ptr<T> view) {
        if (view && !view->reuseIdentifier().empty()) {
            view->removeFromSuperview();
            waiting_[view->reuseIdentifier()].push_back(std::move(view));
        }
    }

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<T>>> waiting_;
};

} // namespace quarvel::ui
