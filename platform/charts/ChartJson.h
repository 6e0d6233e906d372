#pragma once

#include "platform/charts/ChartOptions.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace quarvel::charts {

// Chart options as an ECharts option object (the client draws it with ECharts). Always valid
// JSON: non-finite numbers become null, so a broken point shows as a gap.
nlohmann::json echartsOption(const ChartOptions& options);
std::string echartsOptionText(const ChartOptions& options);

} // namespace quarvel::charts
