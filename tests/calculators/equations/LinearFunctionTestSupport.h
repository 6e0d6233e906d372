#pragma once

#include "calculators/equations/KivoLinearEquation.h"
#include "platform/foundation/NumberText.h"

#include <string>

namespace quarvel::test {

// The six texts of the linear-function calculator in the screen's field order; "" is empty.
struct LinearTexts {
    std::string m, n, x1, y1, x2, y2;
};

// Tags as the screen numbers its fields: m 1, n 2, x1 3, y1 4, x2 5, y2 6.
inline LinearFunctionInputs linearInputs(const LinearTexts& texts, bool withTags = true) {
    auto field = [withTags](const std::string& text, std::int64_t tag) {
        return LinearFunctionField{text.empty() ? std::nullopt : std::optional<std::string>(text),
                                   withTags ? std::optional<std::int64_t>(tag) : std::nullopt};
    };
    return {field(texts.m, 1),  field(texts.n, 2),  field(texts.x1, 3),
            field(texts.x2, 5), field(texts.y1, 4), field(texts.y2, 6)};
}

// "?" for a value without numerator, "z" over 1, else "z/n".
inline std::string fractionText(const std::optional<Fraction>& value) {
    if (!value || !value->z) {
        return "?";
    }
    std::string text = platform::shortestPlain(*value->z);
    if (value->n != 1.0) {
        text += "/" + platform::shortestPlain(value->n);
    }
    return text;
}

} // namespace quarvel::test
