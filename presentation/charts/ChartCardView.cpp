#include "presentation/charts/ChartCardView.h"

#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/charts/ChartColors.h"

namespace quarvel {

std::shared_ptr<ui::ChartView> makeSolutionChartView(const ui::Rect& frame) {
    auto chartView = std::make_shared<ui::ChartView>();
    chartView->setFrame(frame);
    chartView->setScrollEnabled(false);
    chartView->setClearBackground(true);
    return chartView;
}

ChartCardView::ChartCardView(const ui::Rect& frame) : contentView_(std::make_shared<ui::View>()) {
    setFrame(frame);
    contentView_->setFrame(bounds());
    chartView_ = makeSolutionChartView(ui::makeRect(0, 0, frame.width(), frame.height()));
    // The card is the chart's background, the one its colours are chosen to read on.
    contentView_->setBackgroundColor(primaryBackgroundColor());
    ColorManager::applyCardShadow(contentView_->layer());
    contentView_->addSubview(chartView_);
}

void ChartCardView::setUp() {
    addSubview(contentView_);
}

void ChartCardView::layoutSubviews() {
    // The content and the chart follow the card's size.
    contentView_->setFrame(bounds());
    chartView_->setFrame(bounds());
}

} // namespace quarvel
