#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quarvel {

// The quadrant of an angle; its raw text is the Roman numeral "I" to "IV".
enum class Quadrant : std::uint8_t { first, second, third, fourth };

// Absent for any text other than "I", "II", "III" and "IV" (case matters).
std::optional<Quadrant> quadrantFromRawValue(std::string_view rawValue);
std::string_view rawValue(Quadrant quadrant);

} // namespace quarvel
