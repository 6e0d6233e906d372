/*
 * Builds the LaTeX of calculation steps as strings and keeps nothing between calls. Reduction,
 * expansion and product write their numerators through numeratorLatex, which covers a missing one,
 * and send denominators straight to numberLatex. The reduction equation instead multiplies a
 * fraction back up and refuses a missing numerator. Wrapping is independent of the builders: it
 * takes any finished text and measures its lines with countGlyphs rather than by string length.
 */
#include "core/StepFormulaBuilders.h"

#include "core/LatexNumberText.h"
#include "core/LatexText.h"
#include "core/StepNumberText.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <limits>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quarvel {
namespace {

std::string numeratorLatex(const Digit& digit, const std::vector<NaturalConstant>& constants) {
    if (!digit.z) {
        return std::string(missingNumberLatex);
    }
    return numberLatex(*digit.z, {}, constants);
}

std::string variableSuffix(const Digit& digit) {
    return variableLatex(digit).value_or("");
}

// The glyphs a text shows: letters and digits of any script, and each control word (\alpha,
// \varepsilon) as the one sign it stands for; other signs, braces and backslashes do not count.
long long countGlyphs(std::string_view text) {
    long long count = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::int32_t offset = 0;
    // U8_NEXT works with 32-bit offsets, so the length is capped to fit; glyphs beyond the cap are
    // not counted.
    const auto length = static_cast<std::int32_t>(
        std::min<std::size_t>(text.size(), std::numeric_limits<std::int32_t>::max()));
    const auto isAsciiLetter = [](std::uint8_t c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    while (offset < length) {
        // The whole command name is skipped after one count, so "\frac{12}{x}" gives 1 + 2 + 1 =
        // 4. A backslash before a non-letter, as in "\,", falls through and counts nothing.
        if (bytes[offset] == '\\' && offset + 1 < length && isAsciiLetter(bytes[offset + 1])) {
            ++count;
            for (++offset; offset < length && isAsciiLetter(bytes[offset]); ++offset) {
            }
            continue;
        }
        UChar32 codePoint = 0;
        // Advances the offset even over malformed UTF-8, where the code point comes back negative,
        // so the loop ends and such bytes add nothing.
        U8_NEXT(bytes, offset, length, codePoint);
        if (codePoint >= 0 && u_isalnum(codePoint)) {
            ++count;
        }
    }
    return count;
}

} // namespace

// The Digit is the fraction before the division: 6/4 with k = 2 shows 6 : 2 over 4 : 2, with the
// quotients left unevaluated.
std::string reductionLatex(const Digit& digit, const std::vector<NaturalConstant>& constants,
                           double k) {
    const std::string factor = numberLatex(k, {}, constants);
    return "\\frac{" + numeratorLatex(digit, digit.zConstants) + " : " + factor + "}{" +
           numberLatex(digit.n, {}, digit.nConstants) + " : " + factor + "}" +
           variableSuffix(digit);
}

// The Digit here is already reduced, unlike in reductionLatex: 2/3 with k = 4 is multiplied back
// to 8 : 4 over 12 : 4, followed by = 2/3.
std::optional<std::string> reductionEquationLatex(const Digit& digit, std::int64_t k) {
    if (k < 2 || !digit.z) {
        return std::nullopt;
    }
    const auto factor = static_cast<double>(k);
    const std::string kText = platform::formatInt(static_cast<long long>(k));
    return "\\frac{" + stepNumber(*digit.z * factor) + " : " + kText + "}{" +
           stepNumber(digit.n * factor) + "  : " + kText + "} = \\frac{" + stepNumber(*digit.z) +
           "}{" + stepNumber(digit.n) + "}";
}

std::string expansionLatex(const Digit& digit, double k) {
    const std::string factor = numberLatex(k);
    return "\\frac{" + numeratorLatex(digit, {}) + " \\cdot " + factor + "}{" +
           numberLatex(digit.n) + " \\cdot " + factor + "}" + variableSuffix(digit);
}

std::string productLatex(const Digit& a, const Digit& b) {
    const std::string numerators = numeratorLatex(a, {}) + " \\cdot " + numeratorLatex(b, {});
    // One denominator of 1 is not enough to drop the fraction: 2/1 times 3/4 keeps 1 \cdot 4
    // below.
    if (a.n == 1.0 && b.n == 1.0) {
        return numerators;
    }
    return "\\frac{" + numerators + "}{" + numberLatex(a.n) + " \\cdot " + numberLatex(b.n) + "}";
}

std::string factorialProductLatex(long long n) {
    std::string text = "1";
    for (long long i = 2; i <= n; ++i) {
        text += "\\cdot ";
        text += std::to_string(i);
    }
    return text;
}

std::string wrapLatex(std::string_view text, int maximum) {
    std::string output;
    std::string line;
    long long lineCount = 0;
    const auto closeLine = [&] {
        output += line;
        if (needsSeparatingBlank(line, "\\\\")) {
            output += ' ';
        }
        output += "\\\\";
        line.clear();
        lineCount = 0;
    };
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find(' ', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const auto piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) {
            continue;
        }
        appendLatex(line, piece);
        lineCount += countGlyphs(piece);
        // Tested after the piece is added, so a piece is never split and the one that crosses the
        // limit stays on its line: with maximum 3, "ab cd ef" breaks after "abcd".
        if (lineCount > maximum) {
            closeLine();
        }
    }
    output += line;
    return output;
}

} // namespace quarvel
