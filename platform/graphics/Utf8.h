#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quarvel::graphics {

// Walks the code points of UTF-8 text; every byte that does not start a valid sequence is
// reported as U+FFFD, so any byte string is safe to lay out or to write into a document.
void forEachCodePoint(std::string_view text, const std::function<void(char32_t)>& visit);

// Appends a code point as UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Text safe for XML character data and attribute values: markup characters escaped, invalid
// UTF-8 replaced by U+FFFD and control characters XML forbids left out.
std::string escapeXml(std::string_view text);
// The same, appended to out.
void appendEscapedXml(std::string& out, std::string_view text);

} // namespace quarvel::graphics
