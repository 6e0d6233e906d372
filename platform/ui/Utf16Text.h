#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Offsets into UTF-8 text counted in UTF-16 code units, the unit of text selections.
namespace quarvel::ui::utf16 {

// Valid UTF-8 with every ill-formed sequence replaced by U+FFFD.
std::string sanitize(std::string_view utf8);

// Length of valid UTF-8 text in UTF-16 code units.
std::int64_t length(std::string_view utf8);

// The offset clamped to 0..length and moved off the middle of a surrogate pair: down to the
// start of the character (floor) or up to its end (ceil).
std::int64_t floorBoundary(std::string_view utf8, std::int64_t offset);
std::int64_t ceilBoundary(std::string_view utf8, std::int64_t offset);
// The boundary of the character before a boundary offset (0 stays 0).
std::int64_t previousBoundary(std::string_view utf8, std::int64_t offset);

// Byte position of a boundary offset (clamped and floored first).
std::size_t byteOffset(std::string_view utf8, std::int64_t offset);

} // namespace quarvel::ui::utf16
