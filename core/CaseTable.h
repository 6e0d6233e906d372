#pragma once

// Enumerations whose cases are listed in a table in case order: the index of a row is the case.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quarvel {

// The case whose raw text is `raw`; absent for any text that is not in the table (case matters).
template <class Enum, std::size_t count>
constexpr std::optional<Enum> caseWithRawValue(const std::array<std::string_view, count>& rawValues,
                                               std::string_view raw) {
    for (std::size_t i = 0; i < count; ++i) {
        if (rawValues[i] == raw) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

// True when every row's `key` is the case of the row's index.
template <class Rows>
constexpr bool rowsFollowCaseOrder(const Rows& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (static_cast<std::size_t>(rows[i].key) != i) {
            return false;
        }
    }
    return true;
}

} // namespace quarvel
