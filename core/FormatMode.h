#pragma once

#include <cstdint>

namespace quarvel {

// How the input parser writes the "Your Input" step: `formula` fills the placeholders "%0",
// "%1", ... of one template; `variables` writes one line per field (symbol = value).
enum class FormatMode : std::uint8_t { formula, variables };

} // namespace quarvel
