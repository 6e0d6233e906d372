/*
 * Turns the LaTeX form of a number into plain text for a chart, rewriting a power-of-ten tail,
 * where there is one, in Unicode superscripts.
 */
#include "presentation/charts/ChartNumberText.h"

#include "core/NumberRule.h"

#include <string_view>

namespace quarvel {
namespace {

constexpr std::string_view powerOpening = " \\cdot 10^{";

std::string superscript(std::string_view exponent) {
    // Each superscript takes several bytes in UTF-8, so the table holds strings, not chars.
    static constexpr const char* digits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string text;
    for (const char c : exponent) {
        if (c == '-') {
            text += "⁻";
        } else if (c >= '0' && c <= '9') {
            text += digits[c - '0'];
        }
    }
    return text;
}

} // namespace

std::string chartNumber(double value, int places) {
    const std::string latex =
        writtenNumber(static_cast<long double>(value), NumberStyle::steps(places)).latex;
    const auto power = latex.find(powerOpening);
    if (power == std::string::npos) {
        return latex;
    }
    // For "1.5 \cdot 10^{-5}" the cut before the opening leaves "1.5" and the exponent "-5"
    // becomes "⁻⁵".
    const auto exponentStart = power + powerOpening.size();
    const auto exponentEnd = latex.find('}', exponentStart);
    return latex.substr(0, power) + "·10" +
           superscript(std::string_view(latex).substr(exponentStart, exponentEnd - exponentStart));
}

} // namespace quarvel
