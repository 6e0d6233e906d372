#include "core/Quadrant.h"

#include <array>
#include <cstddef>

namespace quarvel {
namespace {
constexpr std::array<std::string_view, 4> quadrantRawValues = {"I", "II", "III", "IV"};
}

std::optional<Quadrant> quadrantFromRawValue(std::string_view rawValue) {
    for (std::size_t i = 0; i < quadrantRawValues.size(); ++i) {
        if (quadrantRawValues[i] == rawValue) {
            return static_cast<Quadrant>(i);
        }
    }
    return std::nullopt;
}

std::string_view rawValue(Quadrant quadrant) {
    return quadrantRawValues.at(static_cast<std::size_t>(quadrant));
}

} // namespace quarvel
