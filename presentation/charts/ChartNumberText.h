#pragma once

#include <string>

namespace quarvel {

// A computed number as a chart writes it: the digits the steps' rule gives it (half away from
// zero on its value, at most 15 significant digits), as plain text without a mark for rounding;
// its power-of-ten form reads "1.5·10⁻⁵".
std::string chartNumber(double value, int places);

} // namespace quarvel
