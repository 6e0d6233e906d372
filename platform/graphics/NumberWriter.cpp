#include "platform/graphics/NumberWriter.h"

#include <array>
#include <charconv>
#include <cmath>

namespace quarvel::graphics {
namespace {

// The shortest text of a value rounded to six decimals, given as its whole number of
// millionths, written as whole and fraction digits, for 0.001 <= |value| < 10^9 where that text is
// what std::to_chars gives: at most 15 significant digits read back exactly, and the fixed form is
// not longer than the scientific one (below 0.001, "1e-04" beats "0.0001"). Whole numbers from 10
// 000 on that end in 0 may be shorter as "1e+05" and are left to std::to_chars. Null when the value
// is not of this kind; drawings are mostly such coordinates and fractions of them.
char* plainDecimal(long long millionths, std::array<char, 32>& buffer) {
    const long long magnitude = millionths < 0 ? -millionths : millionths;
    if (!(magnitude >= 1000 && magnitude < 1'000'000'000'000'000)) {
        return nullptr;
    }
    const long long whole = magnitude / 1000000;
    long long fraction = magnitude % 1000000;
    if (fraction == 0 && whole >= 10000 && whole % 10 == 0) {
        return nullptr;
    }
    char* end = buffer.data();
    if (millionths < 0) {
        *end++ = '-';
    }
    end = std::to_chars(end, buffer.data() + buffer.size(), whole).ptr;
    if (fraction != 0) {
        *end++ = '.';
        for (int place = 5; place >= 0; --place) {
            end[place] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        end += 6;
        while (end[-1] == '0') {
            --end;
        }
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
    const double millionths = std::round(value * 1e6);
    value = millionths / 1e6;
    if (value == 0) {
        out += '0'; // also folds -0
        return;
    }
    std::array<char, 32> buffer; // filled before it is read
    // The rounded value is the nearest double to millionths / 10^6, so its digits are those of
    // the whole number millionths (exact in a double below 10^15).
    if (std::abs(millionths) < 1e15) {
        if (const auto end = plainDecimal(static_cast<long long>(millionths), buffer)) {
            out.append(buffer.data(), end);
            return;
        }
    }
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

} // namespace quarvel::graphics
