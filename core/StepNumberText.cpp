#include "core/StepNumberText.h"

#include "core/LatexNumberText.h"
#include "platform/foundation/NumberText.h"

#include <charconv>
#include <cmath>

namespace quarvel {
namespace {

bool readsBackAs(std::string_view text, double value) {
    const auto back = platform::strictStrtod(text);
    return back && *back == value;
}

// Each "%g" of the template in turn gets the text write gives for the next value; what is left
// when the values run out stays as it is.
template <class Value, class Write>
std::string fillPlaceholders(std::string_view stepTemplate, std::initializer_list<Value> values,
                             Write write) {
    constexpr std::string_view placeholder = "%g";
    std::string text;
    text.reserve(stepTemplate.size() + values.size() * 8);
    auto value = values.begin();
    std::size_t start = 0;
    while (start <= stepTemplate.size()) {
        const auto found = stepTemplate.find(placeholder, start);
        if (found == std::string_view::npos || value == values.end()) {
            text += stepTemplate.substr(start);
            break;
        }
        text += stepTemplate.substr(start, found - start);
        start = found + placeholder.size();
        // A number in scientific form before a superscript is braced.
        const bool beforeSuperscript = start < stepTemplate.size() && stepTemplate[start] == '^';
        text += beforeSuperscript ? superscriptBase(std::string(write(*value++))) : write(*value++);
    }
    return text;
}

} // namespace

std::string stepNumber(double value) {
    // A zero that kept the sign of a rounded-away value reads as plain 0.
    return eNotationLatex(stepNumberDigits(value == 0.0 ? 0.0 : value));
}

std::string stepNumberDigits(double value) {
    std::string text = platform::formatG(value);
    if (!std::isfinite(value) || readsBackAs(text, value)) {
        return text;
    }
    // std::to_chars in general form with a precision writes exactly what "%.*g" writes in the
    // C locale; 17 significant digits always read back.
    char buffer[64];
    for (int precision = 7; precision <= 17; ++precision) {
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                std::chars_format::general, precision);
        if (error != std::errc{}) {
            break;
        }
        const std::string_view candidate(buffer, static_cast<std::size_t>(end - buffer));
        if (readsBackAs(candidate, value) || precision == 17) {
            return std::string(candidate);
        }
    }
    return text;
}

std::string fillStepTemplate(std::string_view stepTemplate, std::initializer_list<double> numbers) {
    return fillPlaceholders(stepTemplate, numbers,
                            [](double number) { return stepNumber(number); });
}

std::string fillStepTemplate(std::string_view stepTemplate,
                             std::initializer_list<std::string> texts) {
    return fillPlaceholders(stepTemplate, texts,
                            [](const std::string& text) -> const std::string& { return text; });
}

} // namespace quarvel
