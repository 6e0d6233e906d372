/*
 * Checks and stores the scroll position and zoom, and writes the scrolling state after the base
 * view's properties. Unusable numbers leave the state as it was. An accepted new offset is stored
 * first and then announced through contentOffsetDidChange().
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/PropertyWriter.h"

#include <algorithm>
#include <cmath>

namespace quarvel::ui {

void ScrollView::setContentOffset(Point offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        return;
    }
    if (offset == contentOffset_) {
        return;
    }
    contentOffset_ = offset;
    contentOffsetDidChange();
}

void ScrollView::setZoomScale(double scale) {
    // std::clamp would hand NaN back unchanged, so it is stopped here. Infinities need no test, as
    // they land on the nearer limit.
    if (std::isnan(scale)) {
        return;
    }
    zoomScale_ = std::clamp(scale, minimumZoomScale_, maximumZoomScale_);
}

bool ScrollView::setZoomScaleRange(double minimum, double maximum) {
    // Written as a negation so that a NaN minimum is refused too.
    if (!(minimum > 0) || !std::isfinite(minimum) || !std::isfinite(maximum) || minimum > maximum) {
        return false;
    }
    minimumZoomScale_ = minimum;
    maximumZoomScale_ = maximum;
    // The current zoom follows the new limits: a zoom of 1 becomes 2 when the range is set to
    // 2..4.
    zoomScale_ = std::clamp(zoomScale_, minimum, maximum);
    return true;
}

void ScrollView::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.size("contentSize", contentSize_);
    writer.point("contentOffset", contentOffset_);
    writer.insets("contentInset", contentInset_);
    writer.number("zoomScale", zoomScale_);
    writer.number("minimumZoomScale", minimumZoomScale_);
    writer.number("maximumZoomScale", maximumZoomScale_);
    writer.flag("scrollEnabled", scrollEnabled_);
    writer.flag("showsHorizontalScrollIndicator", showsHorizontalIndicator_);
    writer.flag("showsVerticalScrollIndicator", showsVerticalIndicator_);
}

} // namespace quarvel::ui
