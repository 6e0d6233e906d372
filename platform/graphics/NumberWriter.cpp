#include "platform/graphics/NumberWriter.h"

#include <array>
#include <charconv>
#include <cmath>

namespace quarvel::graphics {
namespace {

// The shortest text of a value already rounded to six decimals, written as whole and fraction
// digits, for 1 <= |value| < 10^9 where that text is what std::to_chars gives: at most 15
// significant digits read back exactly, and the fixed form is the shorter one. Whole numbers
// from 10 000 on that end in 0 may be shorter as "1e+05" and are left to std::to_chars. Null
// when the value is not of this kind; drawings are mostly such coordinates.
char* plainDecimal(double value, std::array<char, 32>& buffer) {
    const double magnitude = std::abs(value);
    if (!(magnitude >= 1 && magnitude < 1e9)) {
        return nullptr;
    }
    const long long millionths = std::llround(magnitude * 1e6);
    const long long whole = millionths / 1000000;
    long long fraction = millionths % 1000000;
    if (fraction == 0 && whole >= 10000 && whole % 10 == 0) {
        return nullptr;
    }
    char* end = buffer.data();
    if (value < 0) {
        *end++ = '-';
    }
    end = std::to_chars(end, buffer.data() + buffer.size(), whole).ptr;
    if (fraction != 0) {
        int digits = 6;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        *end++ = '.';
        for (int place = digits - 1; place >= 0; --place) {
            end[place] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        end += digits;
    }
    return end;
}

} // namespace

std::string writeNumber(double value) {
    std::string text;
    appendNumber(text, value);
    return text;
}

void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    // Six decimals are far below a device pixel and hide rounding noise such as 1e-16.
    value = std::round(value * 1e6) / 1e6;
    if (value == 0) {
        out += '0'; // also folds -0
        return;
    }
    std::array<char, 32> buffer{};
    if (const auto end = plainDecimal(value, buffer)) {
        out.append(buffer.data(), end);
        return;
    }
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

} // namespace quarvel::graphics
