#pragma once

#include <cstdint>

namespace quarvel {

// When digitLatex wraps its text in \left( ... \right): `ifNegative` only when the finished
// text begins with "-".
enum class BracketMode : std::uint8_t { never = 0, always = 1, ifNegative = 2 };

} // namespace quarvel
