#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ViewKind.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::ui {

class PropertyWriter;

using ViewId = std::uint64_t;

// A node of the retained view tree. Views are always owned through std::shared_ptr (create them
// with std::make_shared); a view owns its subviews and knows its superview weakly, so a
// controller (or any owner) keeps a whole screen alive by holding its root view.
class View : public std::enable_shared_from_this<View> {
public:
    View();
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Unique within the process and fixed for the life of the view.
    ViewId id() const { return id_; }
    ViewKind kind() const { return kind_; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier) {
        accessibilityIdentifier_ = std::move(identifier);
    }

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    // True when this view or any of its superviews is hidden.
    bool isHiddenInHierarchy() const;
    double alpha() const { return alpha_; }
    // Clamped to 0..1; a NaN leaves the alpha unchanged.
    void setAlpha(double alpha);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = std::move(color); }
    const std::optional<Color>& tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> color) { tintColor_ = std::move(color); }

    const std::optional<Rect>& frame() const { return frame_; }
    void setFrame(std::optional<Rect> frame) { frame_ = frame; }
    // The frame's size at origin zero; zero without a frame.
    Rect bounds() const;

    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }
    bool clipsToBounds() const { return layer_.style.masksToBounds; }
    void setClipsToBounds(bool clips) { layer_.style.masksToBounds = clips; }

    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    // Adds (or moves) a view to the end. Refused (false) for a null view, the view itself or
    // one of its superviews, which would make a cycle. The view is taken by value, so passing
    // an element of some view's subviews() is safe: it leaves its old place before it is put
    // in the new one.
    bool addSubview(std::shared_ptr<View> view);
    // Inserts at index, clamped to the number of subviews. Within the same superview the index
    // counts the list as it is before the move.
    bool insertSubview(std::shared_ptr<View> view, std::size_t index);
    void removeFromSuperview();
    // Moves a subview to the front (end of the list) when it is one.
    void bringSubviewToFront(const View& view);
    bool isDescendantOf(const View& ancestor) const;

    // Depth-first, this view first, subviews in order.
    std::shared_ptr<View> viewWithTag(int tag);
    std::shared_ptr<View> viewWithAccessibilityIdentifier(const std::string& identifier);

    // Typed text goes to one view at a time across the whole window, the first responder: a
    // text field or a search bar. Views that take text override these three.
    virtual bool isFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return false; }
    virtual void resignFirstResponder() {}
    // The first responder, if any (Window::firstResponder keeps to one window's views).
    static std::shared_ptr<View> currentFirstResponder();

    // Runs layoutSubviews on this view and then on every subview.
    void layoutIfNeeded();

    // Writes this view's own properties (not its children). Subclasses call the base first.
    virtual void serializeProperties(PropertyWriter& writer) const;

protected:
    explicit View(ViewKind kind);

    virtual void layoutSubviews() {}
    // Hooks around changes of the subview list.
    virtual void didAddSubview(View&) {}
    virtual void willRemoveSubview(View&) {}

    // For becomeFirstResponder overrides: the previous first responder resigns, then this view
    // is the current one.
    void takeFirstResponder();
    // For resignFirstResponder overrides: this view stops being the current one.
    void releaseFirstResponder();

    // Replaces the subview list wholesale (tables and collections rebuild theirs this way).
    void replaceSubviews(std::vector<std::shared_ptr<View>> views);

private:
    void detachFromSuperview();
    // Views added while this one was being made got no link back; it is set once this one is
    // added somewhere.
    void linkUnlinkedSubviews();

    ViewId id_;
    ViewKind kind_;
    int tag_ = 0;
    std::string accessibilityIdentifier_;
    bool hidden_ = false;
    double alpha_ = 1.0;
    bool userInteractionEnabled_ = true;
    std::optional<Color> backgroundColor_;
    std::optional<Color> tintColor_;
    std::optional<Rect> frame_;
    Layer layer_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<View> superview_;
};

} // namespace quarvel::ui
