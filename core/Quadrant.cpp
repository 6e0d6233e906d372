/*
 * Converts quadrants to and from Roman numerals through one shared table.
 */
#include "core/Quadrant.h"

#include "core/CaseTable.h"

#include <array>
#include <cstddef>

namespace quarvel {
namespace {
// In enum order, since rawValue indexes by case number: third is 2, giving "III".
constexpr std::array<std::string_view, 4> quadrantRawValues = {"I", "II", "III", "IV"};
}

std::optional<Quadrant> quadrantFromRawValue(std::string_view rawValue) {
    return caseWithRawValue<Quadrant>(quadrantRawValues, rawValue);
}

std::string_view rawValue(Quadrant quadrant) {
    return quadrantRawValues.at(static_cast<std::size_t>(quadrant));
}

} // namespace quarvel
