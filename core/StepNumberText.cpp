#include "core/StepNumberText.h"

#include "core/LatexNumberText.h"
#include "core/NumberRule.h"

#include <cmath>

namespace quarvel {
namespace {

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
    if (std::isnan(value)) {
        return "NaN";
    }
    const std::string text = numberLatex(value, {}, {}, {}, 10, true, true);
    // Fraction arithmetic in doubles is exact only up to 2^53; a whole number beyond may have
    // lost its last digits.
    constexpr double largestExactWhole = 9007199254740992.0;
    if (std::isfinite(value) && std::fabs(value) > largestExactWhole) {
        return roundedLatex(text);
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
