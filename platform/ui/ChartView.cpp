/*
 * Writes the chart's ECharts option and revision number, both read from the chart model, after the
 * base view's properties.
 */
#include "platform/ui/ChartView.h"

#include "platform/ui/PropertyWriter.h"

#include <nlohmann/json.hpp>

namespace quarvel::ui {

void ChartView::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.json("options", chart_.echartsOption());
    writer.integer("revision", static_cast<std::int64_t>(chart_.revision()));
}

} // namespace quarvel::ui
