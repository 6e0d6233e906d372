#include "platform/graphics/NumberWriter.h"

#include <array>
#include <charconv>
#include <cmath>

namespace quarvel::graphics {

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
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

} // namespace quarvel::graphics
