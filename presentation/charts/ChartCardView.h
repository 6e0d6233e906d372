#pragma once

#include "platform/ui/ChartView.h"
#include "platform/ui/View.h"

#include <memory>

namespace quarvel {

// A card holding one platform chart view: the content view fills the card and carries the card
// shadow; the chart view fills the content view. Line and spline charts are such cards.
class ChartCardView : public ui::View {
public:
    explicit ChartCardView(const ui::Rect& frame);
    // Puts the content view into the card; the view must already be owned by a shared pointer.
    void setUp();

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::ChartView>& chartView() const { return chartView_; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::ChartView> chartView_;
};

// A chart view as every chart of the solution screen has it: no scrolling or zooming, and a
// transparent plot so the card's background shows.
std::shared_ptr<ui::ChartView> makeSolutionChartView(const ui::Rect& frame);

} // namespace quarvel
