#pragma once

#include "platform/ui/View.h"
#include "presentation/charts/ChartData.h"

#include <memory>

namespace quarvel {

class ChartTableViewCell;

// The chart factory: one view per chart description, chosen by the description's kind and
// framed in the middle 90 % of its row.
class ChartManager {
public:
    ChartManager() = delete;

    // The view for one description, or null for a kind drawn only as a row (spline items).
    // The reference view's width is the row's width.
    static std::shared_ptr<ui::View> makeChartView(const ChartDataPointer& chartData,
                                                   const ui::View& referenceView);
    // One spline chart with a series per item; null for an empty row or a row holding anything
    // but spline items.
    static std::shared_ptr<ui::View> makeSplineRowView(const ChartRow& row,
                                                       const ui::View& referenceView);
    // Restarts the animation of a unit-circle row; any other row is left alone.
    static void refreshChart(ChartTableViewCell& cell);

    // Where a chart of this frame ratio sits in a row of the given width, and the row's height.
    // A frame ratio that is not a positive finite number counts as 1, so no row is infinitely
    // high.
    static ui::Rect chartRect(double width, double frameRatio);
    static double rowHeight(double width, double frameRatio);
    // The width of the reference view's frame (0 without a usable one): the row's width.
    static double referenceWidth(const ui::View& referenceView);
    // The height of a chart row: that of its first item (0 for an empty row).
    static double rowHeight(double width, const ChartRow& row);
    // The frame ratio a description's row takes at the given width: its own, except that a
    // probability tree's row is as high as the tree fitted to its card.
    static double frameRatio(const ChartData& data, double width);
};

} // namespace quarvel
