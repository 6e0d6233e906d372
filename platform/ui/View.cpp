/*
 * Maintains the view tree and the state common to views. A parent owns its children through
 * subviews_, and a child points back with a weak superview_; inserting, detaching and replacing
 * must keep the two in step. Insertion refuses cycles, which the upward walks for hidden state and
 * ancestry need in order to end. Layout and lookups go from parent to child. One shared slot
 * records the first responder, and serializeProperties() can leave out default values.
 */
#include "platform/ui/View.h"

#include "platform/ui/PropertyWriter.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace quarvel::ui {

namespace {

ViewId nextViewId() {
    // Atomic, so views made on different threads get different ids; the first is 1.
    static std::atomic<ViewId> counter{0};
    return ++counter;
}

// The view taking typed text; one at a time, like the platform's responder chain.
std::weak_ptr<View>& firstResponderSlot() {
    // Weak, so the slot does not keep a view alive, and a destroyed view reads as null.
    static std::weak_ptr<View> current;
    return current;
}

} // namespace

View::View() : View(ViewKind::View) {}

View::View(ViewKind kind) : id_(nextViewId()), kind_(kind) {}

View::~View() = default;

bool View::isHiddenInHierarchy() const {
    if (hidden_) {
        return true;
    }
    auto parent = superview();
    return parent && parent->isHiddenInHierarchy();
}

void View::setAlpha(double alpha) {
    // std::clamp would pass NaN through, because it compares false with both limits.
    if (std::isnan(alpha)) {
        return;
    }
    alpha_ = std::clamp(alpha, 0.0, 1.0);
}

Rect View::bounds() const {
    if (!frame_) {
        return Rect{};
    }
    return Rect{Point{}, frame_->size};
}

bool View::isDescendantOf(const View& ancestor) const {
    for (const View* node = this; node != nullptr;) {
        if (node == &ancestor) {
            return true;
        }
        auto parent = node->superview_.lock();
        node = parent.get();
    }
    return false;
}

bool View::addSubview(std::shared_ptr<View> view) {
    const auto end = subviews_.size();
    return insertSubview(std::move(view), end);
}

bool View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    // isDescendantOf() is also true for the view itself, so this refuses null, the view itself and
    // its ancestors; the last two would make a cycle.
    if (!view || isDescendantOf(*view)) {
        return false;
    }
    // Looked up in the list, not by the child's link: a view added while this one was still being
    // made has no link back yet.
    if (const auto it = std::find(subviews_.begin(), subviews_.end(), view);
        it != subviews_.end()) {
        const auto position = static_cast<std::size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // Removing the child shifts later positions down by one. In A, B, C, adding A again asks
        // for index 3, which becomes 2 and gives B, C, A.
        if (position < index) {
            index -= 1;
        }
        index = std::min(index, subviews_.size());
        view->superview_ = weak_from_this();
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), std::move(view));
        return true;
    }
    view->detachFromSuperview();
    index = std::min(index, subviews_.size());
    view->superview_ = weak_from_this();
    // Repairs the links of children that were added in the view's constructor, when it had no weak
    // pointer to hand out.
    view->linkUnlinkedSubviews();
    auto& added = *view;
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), std::move(view));
    didAddSubview(added);
    return true;
}

void View::linkUnlinkedSubviews() {
    for (const auto& child : subviews_) {
        if (child->superview_.expired()) {
            child->superview_ = weak_from_this();
        }
    }
}

void View::detachFromSuperview() {
    auto parent = superview_.lock();
    superview_.reset();
    if (!parent) {
        return;
    }
    auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                           [this](const auto& child) { return child.get() == this; });
    if (it == parent->subviews_.end()) {
        return;
    }
    // Runs while the child is still listed but already unlinked. It must not change the parent's
    // subviews_, as the iterator is used right after.
    parent->willRemoveSubview(*this);
    parent->subviews_.erase(it);
}

void View::removeFromSuperview() {
    // The parent may hold the last reference to this view.
    auto keepAlive = weak_from_this().lock();
    detachFromSuperview();
}

void View::bringSubviewToFront(const View& view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&view](const auto& child) { return child.get() == &view; });
    if (it == subviews_.end()) {
        return;
    }
    auto child = *it;
    subviews_.erase(it);
    subviews_.push_back(std::move(child));
}

void View::replaceSubviews(std::vector<std::shared_ptr<View>> views) {
    auto previous = std::move(subviews_);
    subviews_.clear();
    // Old links are cleared before the new list is built, so a view in both lists is not detached
    // again. In a view with a shared owner, a child given twice ends up once, at its last place:
    // A, B, A gives B, A.
    for (auto& old : previous) {
        old->superview_.reset();
    }
    for (auto& view : views) {
        if (!view || isDescendantOf(*view)) {
            continue;
        }
        if (view->superview_.lock()) {
            view->detachFromSuperview();
        }
        view->superview_ = weak_from_this();
        subviews_.push_back(std::move(view));
    }
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    if (tag_ == tag) {
        return weak_from_this().lock();
    }
    for (const auto& child : subviews_) {
        if (auto found = child->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<View> View::viewWithAccessibilityIdentifier(const std::string& identifier) {
    // Views without an identifier hold an empty string, so an empty search would match the first
    // of them.
    if (!identifier.empty() && accessibilityIdentifier_ == identifier) {
        return weak_from_this().lock();
    }
    for (const auto& child : subviews_) {
        if (auto found = child->viewWithAccessibilityIdentifier(identifier)) {
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<View> View::currentFirstResponder() {
    return firstResponderSlot().lock();
}

void View::takeFirstResponder() {
    // A text field that held the slot resigns while the slot still names it, so its own release
    // clears the slot before this view takes it.
    if (auto previous = firstResponderSlot().lock(); previous && previous.get() != this) {
        previous->resignFirstResponder();
    }
    firstResponderSlot() = weak_from_this();
}

void View::releaseFirstResponder() {
    // Only the holder may clear the slot; a late release must not drop its successor.
    if (firstResponderSlot().lock().get() == this) {
        firstResponderSlot().reset();
    }
}

void View::layoutIfNeeded() {
    layoutSubviews();
    // A copy, because a child's layout may change subviews_ during the loop. The parent goes
    // first, so children lay out within the frames it has just set.
    auto children = subviews_;
    for (const auto& child : children) {
        child->layoutIfNeeded();
    }
}

void View::serializeProperties(PropertyWriter& writer) const {
    // A record may leave out what equals a plain view's value: the page fills it in from the
    // same table (web/src/viewDefaults.json).
    const bool all = !writer.leavesOutDefaults();
    if (all || tag_ != 0) {
        writer.integer("tag", tag_);
    }
    // Tested without all: an empty identifier is left out even of a full record.
    if (!accessibilityIdentifier_.empty()) {
        writer.text("accessibilityIdentifier", accessibilityIdentifier_);
    }
    if (all || hidden_) {
        writer.flag("hidden", hidden_);
    }
    if (all || alpha_ != 1) {
        writer.number("alpha", alpha_);
    }
    if (all || !userInteractionEnabled_) {
        writer.flag("userInteractionEnabled", userInteractionEnabled_);
    }
    if (all || backgroundColor_) {
        writer.color("backgroundColor", backgroundColor_);
    }
    if (all || tintColor_) {
        writer.color("tintColor", tintColor_);
    }
    if (all || frame_) {
        writer.rect("frame", frame_);
    }
    if (all || layer_.style != LayerStyle{} || !layer_.sublayers.empty()) {
        layer_.serialize(writer);
    }
}

} // namespace quarvel::ui
