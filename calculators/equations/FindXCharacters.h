#pragma once

#include <string_view>
#include <vector>

namespace quarvel::findx {

// The characters of a typed side: UTF-8 decoded into code points; a byte that starts no valid
// sequence stands for itself as U+FFFD, which belongs to no character class.
std::vector<char32_t> characters(std::string_view text);

inline bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
inline bool isPoint(char32_t c) {
    return c == U'.';
}
inline bool isVariable(char32_t c) {
    return c == U'x';
}
inline bool isOperator(char32_t c) {
    return c == U'+' || c == U'-' || c == U'*' || c == U'/';
}

} // namespace quarvel::findx
