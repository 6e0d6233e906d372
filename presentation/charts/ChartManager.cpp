#include "presentation/charts/ChartManager.h"

#include "presentation/charts/AreaChartView.h"
#include "presentation/charts/ChartTableViewCell.h"
#include "presentation/charts/DistributionFunctionPresentationView.h"
#include "presentation/charts/LineChartView.h"
#include "presentation/charts/SplineChartView.h"
#include "presentation/charts/TreeChartView.h"
#include "presentation/charts/UnitCircleChartView.h"

#include <cmath>

namespace quarvel {
namespace {

double usableFrameRatio(double frameRatio) {
    return std::isfinite(frameRatio) && frameRatio > 0 ? frameRatio : 1.0;
}

template <class T>
const T* as(const ChartDataPointer& data) {
    return dynamic_cast<const T*>(data.get());
}

} // namespace

double ChartManager::referenceWidth(const ui::View& referenceView) {
    const double width = referenceView.frame() ? referenceView.frame()->width() : 0.0;
    return std::isfinite(width) && width > 0 ? width : 0.0;
}

ui::Rect ChartManager::chartRect(double width, double frameRatio) {
    const double ratio = usableFrameRatio(frameRatio);
    return ui::makeRect(0.05 * width, 0.05 * width / ratio, 0.9 * width, 0.9 * width / ratio);
}

double ChartManager::rowHeight(double width, double frameRatio) {
    return width / usableFrameRatio(frameRatio);
}

double ChartManager::rowHeight(double width, const ChartRow& row) {
    if (row.empty() || !row.front()) {
        return 0;
    }
    return rowHeight(width, frameRatio(*row.front(), width));
}

double ChartManager::frameRatio(const ChartData& data, double width) {
    const auto* tree = dynamic_cast<const BernoulliDistributionTreeChartData*>(&data);
    if (tree && std::isfinite(width) && width > 0) {
        const ui::Rect card = chartRect(width, 1);
        if (const auto fitted =
                TreeChartManager::fit(tree->trials, tree->probabilityOfSuccess, card.width());
            fitted && fitted->size.height > 0) {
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
    const double width = referenceWidth(referenceView);
    const ui::Rect frame = chartRect(width, frameRatio(*chartData, width));
    if (const auto* line = as<LineChartData>(chartData)) {
        return LineChartManager::makeLineChart(*line, frame);
    }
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
    return nullptr;
}

std::shared_ptr<ui::View> ChartManager::makeSplineRowView(const ChartRow& row,
                                                          const ui::View& referenceView) {
    if (row.empty() || !row.front()) {
        return nullptr;
    }
    const ui::Rect frame = chartRect(referenceWidth(referenceView), row.front()->frameRatio);
    std::vector<std::shared_ptr<CommonSplineChartData>> items;
    items.reserve(row.size());
    for (const auto& item : row) {
        auto spline = std::dynamic_pointer_cast<CommonSplineChartData>(item);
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
        if (!as<UnitCircleChartData>(item)) {
            return;
        }
    }
    const auto& subviews = cell.contentView()->subviews();
    if (subviews.empty()) {
        return;
    }
    if (auto* unitCircle = dynamic_cast<UnitCircleChartView*>(subviews.front().get())) {
        unitCircle->startAnimation();
    }
}

} // namespace quarvel
