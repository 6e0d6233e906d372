#pragma once

#include "platform/ui/View.h"
#include "presentation/charts/ChartData.h"

#include <memory>

namespace quarvel {

class ChartTableViewCell;

// The chart factory: one view per chart description, chosen by the description's kind and
// framed in the middle 90 % of its row, whose height is limited to the screen's part in sight.
class ChartManager {
public:
    ChartManager() = delete;

    // The view for one description, or null for a kind drawn only as a row (spline items).
    // The reference view's frame is the row's room (see Room).
    static std::shared_ptr<ui::View> makeChartView(const ChartDataPointer& chartData,
                                                   const ui::View& referenceView);
    // One spline chart with a series per item; null for an empty row or a row holding anything
    // but spline items.
    static std::shared_ptr<ui::View> makeSplineRowView(const ChartRow& row,
                                                       const ui::View& referenceView);
    // Restarts the animation of a unit-circle row; any other row is left alone.
    static void refreshChart(ChartTableViewCell& cell);

    // The room a chart row has: the screen's width, and the height of the screen's part in
    // sight, which no row exceeds (0 or less: no such limit).
    struct Room {
        double width = 0;
        double height = 0;
    };
    // The reference view's frame (0 where it has no usable one).
    static Room roomOf(const ui::View& referenceView);

    // Where a chart of this frame ratio sits in a row of the given room, and the row's height.
    // The row is width / ratio high, no higher than the room: a chart that would be higher keeps
    // its ratio, narrower, in the middle of its row. A frame ratio that is not a positive finite
    // number counts as 1, so no row is infinitely high.
    static ui::Rect chartRect(Room room, double frameRatio);
    static double rowHeight(Room room, double frameRatio);
    // The height of a chart row: that of its first item (0 for an empty row).
    static double rowHeight(Room room, const ChartRow& row);
    // The frame ratio a description's row takes in the room: its own, except that a probability
    // tree's row is as high as the tree fitted to its card.
    static double frameRatio(const ChartData& data, Room room);
};

} // namespace quarvel
