/*
 * Sizes chart rows and builds the views shown in them. roomOf reads the usable size of a reference
 * view, frameRatio settles the proportions, and rowHeight and chartRect turn both into a row
 * height and a chart frame; the two fit together only when computed from the same room.
 * makeChartView picks a view by the description's dynamic type, makeSplineRowView draws a whole
 * row of curves as one chart, and refreshChart restarts the unit circle's animation.
 */
#include "presentation/charts/ChartManager.h"

#include "presentation/charts/AreaChartView.h"
#include "presentation/charts/ChartTableViewCell.h"
#include "presentation/charts/DistributionFunctionPresentationView.h"
#include "presentation/charts/LineChartView.h"
#include "presentation/charts/SplineChartView.h"
#include "presentation/charts/TreeChartView.h"
#include "presentation/charts/UnitCircleChartView.h"

#include <algorithm>
#include <cmath>

namespace quarvel {
namespace {

double usableFrameRatio(double frameRatio) {
    // The ratio is used as a divisor, so zero, negative, infinite and NaN values fall back to a
    // square.
    return std::isfinite(frameRatio) && frameRatio > 0 ? frameRatio : 1.0;
}

template <class T>
const T* as(const ChartDataPointer& data) {
    return dynamic_cast<const T*>(data.get());
}

} // namespace

ChartManager::Room ChartManager::roomOf(const ui::View& referenceView) {
    const auto usable = [](double length) {
        // An unusable length becomes 0, which rowHeight takes as "no limit" when it is the height.
        return std::isfinite(length) && length > 0 ? length : 0.0;
    };
    const auto frame = referenceView.frame();
    return frame ? Room{usable(frame->width()), usable(frame->height())} : Room{};
}

double ChartManager::rowHeight(Room room, double frameRatio) {
    const double height = room.width / usableFrameRatio(frameRatio);
    // A room of 400 by 300 with ratio 1 gives min(400, 300) = 300; without a known height the row
    // would be 400 high.
    return room.height > 0 ? std::min(height, room.height) : height;
}

ui::Rect ChartManager::chartRect(Room room, double frameRatio) {
    const double ratio = usableFrameRatio(frameRatio);
    const double width = room.width;
    const double row = rowHeight(room, ratio);
    // Both sides come from the same division, so a row the room did not limit compares equal.
    // Width 400 and ratio 2 give a row of 200 and a chart of 360 by 180 at (20, 10).
    if (row >= width / ratio) {
        return ui::makeRect(0.05 * width, 0.05 * width / ratio, 0.9 * width, 0.9 * width / ratio);
    }
    // Narrowed to the row's height, not cut.
    const double chartWidth = 0.9 * row * ratio;
    // Keeps the ratio by deriving the width from the limited height: a room of 400 by 300 with
    // ratio 1 gives a chart of 270 by 270 at (65, 15).
    return ui::makeRect((width - chartWidth) / 2, 0.05 * row, chartWidth, 0.9 * row);
}

double ChartManager::rowHeight(Room room, const ChartRow& row) {
    if (row.empty() || !row.front()) {
        return 0;
    }
    // The first item alone decides the height, since a row of several curves is drawn as one
    // chart.
    return rowHeight(room, frameRatio(*row.front(), room));
}

double ChartManager::frameRatio(const ChartData& data, Room room) {
    const auto* tree = dynamic_cast<const BernoulliDistributionTreeChartData*>(&data);
    if (tree && std::isfinite(room.width) && room.width > 0) {
        // The tree takes the card's whole width and is drawn to fit the height the row may have.
        const ui::Rect card = chartRect(Room{room.width, 0}, 1);
        // The chart gets nine tenths of its row's height, so the drawing may use no more than
        // that.
        const ui::Size limit{card.width(), room.height > 0 ? 0.9 * room.height : 0};
        if (const auto fitted =
                TreeChartManager::fit(tree->trials, tree->probabilityOfSuccess, limit);
            fitted && fitted->size.height > 0) {
            // Makes the frame match the drawing: at a room width of 400 the card is 360 wide, and
            // a fitted height of 180 gives ratio 2, from which chartRect gets 360 by 180 again.
            return card.width() / fitted->size.height;
        }
    }
    return usableFrameRatio(data.frameRatio);
}

std::shared_ptr<ui::View> ChartManager::makeChartView(const ChartDataPointer& chartData,
                                                      const ui::View& referenceView) {
    if (!chartData) {
        return nullptr;
    }
    const Room room = roomOf(referenceView);
    const ui::Rect frame = chartRect(room, frameRatio(*chartData, room));
    // The description classes derive directly from ChartData and not from each other, so at most
    // one of these casts succeeds and their order does not matter.
    if (const auto* line = as<LineChartData>(chartData)) {
        return LineChartManager::makeLineChart(*line, frame);
    }
    // A shared cast, unlike the others, because the view stores the description itself and so
    // keeps it alive.
    if (auto unitCircle = std::dynamic_pointer_cast<UnitCircleChartData>(chartData)) {
        auto view = UnitCircleChartView::make(frame);
        view->unitCircleChartData = std::move(unitCircle);
        return view;
    }
    if (const auto* trigonometric = as<TrigonometricChartData>(chartData)) {
        return SplineChartManager::makeTrigonometricChart(*trigonometric, frame);
    }
    if (const auto* histogram = as<HistogramChartData>(chartData)) {
        return AreaChartManager::makeHistogramChart(*histogram, frame);
    }
    if (const auto* distribution = as<DistributionFunctionChartData>(chartData)) {
        if (distribution->isPresentationView) {
            // The value between the steps is the last number of the first point.
            if (distribution->dataSet.empty() || distribution->dataSet.front().empty()) {
                return nullptr;
            }
            return DistributionFunctionPresentationView::make(frame,
                                                              distribution->dataSet.front().back());
        }
        return LineChartManager::makeStepChart(*distribution, frame);
    }
    if (const auto* tree = as<BernoulliDistributionTreeChartData>(chartData)) {
        return TreeChartManager::makeTreeChart(*tree, frame);
    }
    // CommonSplineChartData ends up here as well: curves need their whole row and go through
    // makeSplineRowView.
    return nullptr;
}

std::shared_ptr<ui::View> ChartManager::makeSplineRowView(const ChartRow& row,
                                                          const ui::View& referenceView) {
    if (row.empty() || !row.front()) {
        return nullptr;
    }
    const ui::Rect frame = chartRect(roomOf(referenceView), row.front()->frameRatio);
    std::vector<std::shared_ptr<CommonSplineChartData>> items;
    items.reserve(row.size());
    for (const auto& item : row) {
        auto spline = std::dynamic_pointer_cast<CommonSplineChartData>(item);
        // One null item or one of another type rejects the whole row, so a chart never appears
        // with a curve silently left out.
        if (!spline) {
            return nullptr;
        }
        items.push_back(std::move(spline));
    }
    return SplineChartManager::makeSplineChart(items, frame);
}

void ChartManager::refreshChart(ChartTableViewCell& cell) {
    const ChartRow& row = cell.chartData();
    if (row.empty()) {
        return;
    }
    for (const auto& item : row) {
        // A null item fails the cast too, so only rows made up entirely of unit circles are
        // restarted.
        if (!as<UnitCircleChartData>(item)) {
            return;
        }
    }
    const auto& subviews = cell.contentView()->subviews();
    if (subviews.empty()) {
        return;
    }
    // Only the first subview of the content is looked at; if it is not a unit circle view, nothing
    // happens.
    if (auto* unitCircle = dynamic_cast<UnitCircleChartView*>(subviews.front().get())) {
        unitCircle->startAnimation();
    }
}

} // namespace quarvel
