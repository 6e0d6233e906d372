#pragma once

#include <string>

namespace quarvel::graphics {

// Text in the C locale, as SVG and CSS read numbers: rounded to 6 decimals, then the shortest
// digits that read back the same. A non-finite value
// writes "0", so a broken coordinate never makes the whole document unreadable.
std::string writeNumber(double value);
// The same text appended to out.
void appendNumber(std::string& out, double value);

} // namespace quarvel::graphics
