#pragma once

#include "platform/ui/TableCell.h"
#include "presentation/charts/ChartData.h"

namespace quarvel {

// A table row showing one chart row: one chart view in the content view, built anew at every
// configure so a reused cell never shows the previous row's chart.
class ChartTableViewCell : public ui::TableCell {
public:
    static constexpr const char* cellIdentifier = "chartCell";

    ChartTableViewCell();

    const ChartRow& chartData() const { return chartData_; }
    // The reference view's frame is the row's room: its width, and the height in sight that the
    // row never exceeds (the solution screen passes its root).
    void configure(ChartRow row, const ui::View& referenceView);

private:
    ChartRow chartData_;
};

} // namespace quarvel
