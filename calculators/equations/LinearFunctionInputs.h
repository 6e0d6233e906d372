#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quarvel {

// The typed text of one field of the linear-function calculator and its view tag.
struct LinearFunctionField {
    std::optional<std::string> text;
    std::optional<std::int64_t> tag;
};

// The six fields of y = m · x + n through P1 (x1, y1) and P2 (x2, y2).
struct LinearFunctionInputs {
    LinearFunctionField m;
    LinearFunctionField n;
    LinearFunctionField x1;
    LinearFunctionField x2;
    LinearFunctionField y1;
    LinearFunctionField y2;
};

} // namespace quarvel
