/*
 * A view with a content size, offset, insets and a zoom range, kept as plain state for the
 * serialised tree. Most setters just store their value; the offset and zoom setters also check it.
 * Subclasses pass their own kind to the protected constructor and override
 * contentOffsetDidChange() to follow scrolling.
 */
#pragma once

#include "platform/ui/View.h"

namespace quarvel::ui {

class ScrollView : public View {
public:
    ScrollView() : ScrollView(ViewKind::ScrollView) {}

    const Size& contentSize() const { return contentSize_; }
    // Leaves the offset alone, even when the content becomes smaller than the current position.
    void setContentSize(Size size) { contentSize_ = size; }
    const Point& contentOffset() const { return contentOffset_; }
    // Non-finite coordinates are ignored. The offset is not clamped (callers may pull content
    // under an edge as the platform allows).
    void setContentOffset(Point offset);
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets insets) { contentInset_ = insets; }

    double zoomScale() const { return zoomScale_; }
    double minimumZoomScale() const { return minimumZoomScale_; }
    double maximumZoomScale() const { return maximumZoomScale_; }
    // Kept within minimum..maximum.
    void setZoomScale(double scale);
    // A bad pair (non-positive, non-finite, minimum above maximum) is refused.
    bool setZoomScaleRange(double minimum, double maximum);

    bool isScrollEnabled() const { return scrollEnabled_; }
    // This is a flag for the serialised tree; setContentOffset() does not consult it, so code can
    // still move the content.
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalIndicator_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalIndicator_ = shows; }

    void serializeProperties(PropertyWriter& writer) const override;

protected:
    explicit ScrollView(ViewKind kind) : View(kind) {}
    // Runs after the new offset is stored, and not when an equal offset is set again.
    virtual void contentOffsetDidChange() {}

private:
    Size contentSize_;
    Point contentOffset_;
    EdgeInsets contentInset_;
    double zoomScale_ = 1;
    // With both limits at 1 zooming has no effect: setZoomScale(2) yields 1 until
    // setZoomScaleRange() widens the range.
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    bool scrollEnabled_ = true;
    bool showsHorizontalIndicator_ = true;
    bool showsVerticalIndicator_ = true;
};

} // namespace quarvel::ui
