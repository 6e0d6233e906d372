#pragma once

#include <cstdint>

namespace quarvel {

// The function of a trigonometric calculator and of its chart.
enum class TrigonometricType : std::uint8_t { sin, cos, tan };

} // namespace quarvel
