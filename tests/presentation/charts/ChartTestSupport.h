#pragma once

#include "platform/charts/ChartOptions.h"
#include "platform/ui/ChartView.h"
#include "presentation/charts/ChartData.h"

#include <gtest/gtest.h>
#include <memory>

namespace quarvel::testsupport {

// The options a chart view last drew; fails the test when it drew nothing.
inline const charts::ChartOptions& drawnOptions(const std::shared_ptr<ui::ChartView>& view) {
    static const charts::ChartOptions none;
    if (!view || !view->chart().options()) {
        ADD_FAILURE() << "the chart view drew nothing";
        return none;
    }
    return *view->chart().options();
}

inline std::vector<charts::DataPoint> pointsOf(const ChartPoints& list) {
    std::vector<charts::DataPoint> out;
    for (const auto& numbers : list) {
        out.push_back(charts::DataPoint{numbers});
    }
    return out;
}

} // namespace quarvel::testsupport
