#include "core/FormulaRewriteRules.h"

#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace quarvel {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kFractionDigits = 12;
constexpr std::size_t npos = std::string::npos;

bool isDigitOrPoint(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

// The text cut at every separator, empty pieces dropped; at most maxPieces pieces are made.
std::vector<std::string_view> pieces(std::string_view text, char separator, std::size_t maxPieces) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (start <= text.size() && result.size() < maxPieces) {
        std::size_t end = text.find(separator, start);
        if (end == npos) {
            end = text.size();
        }
        if (end > start) {
            result.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return result;
}

std::optional<std::string_view> firstPiece(std::string_view text, char separator) {
    const auto found = pieces(text, separator, 1);
    if (found.empty()) {
        return std::nullopt;
    }
    return found.front();
}

std::string without(std::string_view text, char removed) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c != removed) {
            result.push_back(c);
        }
    }
    return result;
}

// fmod's sign follows the dividend; -0 counts as 0 as well.
bool isMultiple(double value, double of) {
    return std::fmod(value, of) == 0.0;
}

double sinDegrees(double a) {
    if (isMultiple(a, 180)) {
        return 0;
    }
    if (isMultiple(a - 90, 360)) {
        return 1;
    }
    if (isMultiple(a - 270, 360)) {
        return -1;
    }
    return std::sin(a * kPi / 180);
}

double cosDegrees(double a) {
    if (isMultiple(a + 90, 180)) {
        return 0;
    }
    if (isMultiple(a, 360)) {
        return 1;
    }
    if (isMultiple(a - 180, 360)) {
        return -1;
    }
    return std::cos(a * kPi / 180);
}

double tanDegrees(double a) {
    if (isMultiple(a, 180)) {
        return 0;
    }
    if (isMultiple(a - 90, 180)) {
        return std::numeric_limits<double>::infinity(); // a pole: no result
    }
    return std::tan(a * kPi / 180);
}

double arcsinDegrees(double a) {
    return std::asin(a) * 180 / kPi;
}
double arccosDegrees(double a) {
    return std::acos(a) * 180 / kPi;
}
double arctanDegrees(double a) {
    return std::atan(a) * 180 / kPi;
}

// Calls in round brackets go first, those in braces once no round one has a number argument.
bool rewriteFunction(std::string& text, std::string_view name, double (*function)(double)) {
    if (text.find(name) == npos) {
        return false;
    }
    constexpr std::array<std::pair<char, char>, 2> kBrackets = {{{'(', ')'}, {'{', '}'}}};
    for (const auto& [open, close] : kBrackets) {
        const std::string marker = std::string(name) + open;
        for (std::size_t at = text.find(marker); at != npos; at = text.find(marker, at + 1)) {
            const auto argument =
                firstPiece(std::string_view(text).substr(at + marker.size()), close);
            if (!argument) {
                continue;
            }
            const auto value = FormulaRewriteRules::numberValue(*argument);
            if (!value) {
                continue;
            }
            const std::string target = marker + std::string(*argument) + close;
            if (FormulaRewriteRules::writeBack(text, at, target,
                                               FormulaRewriteRules::numberText(function(*value)))) {
                return true;
            }
        }
    }
    return false;
}

// A bracket that a power reads with its sign: "(-2)" directly before "^".
bool isSignedPowerBase(std::string_view content, std::string_view after) {
    if (content.size() < 2 || content.front() != '-' || after.empty() || after.front() != '^') {
        return false;
    }
    for (const char c : content.substr(1)) {
        if (!isDigitOrPoint(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

const std::array<FormulaRewriteRule, 13>& FormulaRewriteRules::inPassOrder() {
    static const std::array<FormulaRewriteRule, 13> rules = {{
        {"sin", rewriteSin},
        {"arcsin", rewriteArcsin},
        {"cos", rewriteCos},
        {"arccos", rewriteArccos},
        {"tan", rewriteTan},
        {"arctan", rewriteArctan},
        {"parentheses", rewriteParentheses},
        {"power", rewritePower},
        {"product", rewriteProduct},
        {"sum", rewriteSum},
        {"difference", rewriteDifference},
        {"square root", rewriteSquareRoot},
        {"fraction", rewriteFraction},
    }};
    return rules;
}

bool FormulaRewriteRules::rewriteSin(std::string& text) {
    return rewriteFunction(text, "\\sin", sinDegrees);
}
bool FormulaRewriteRules::rewriteArcsin(std::string& text) {
    return rewriteFunction(text, "\\arcsin", arcsinDegrees);
}
bool FormulaRewriteRules::rewriteCos(std::string& text) {
    return rewriteFunction(text, "\\cos", cosDegrees);
}
bool FormulaRewriteRules::rewriteArccos(std::string& text) {
    return rewriteFunction(text, "\\arccos", arccosDegrees);
}
bool FormulaRewriteRules::rewriteTan(std::string& text) {
    return rewriteFunction(text, "\\tan", tanDegrees);
}
bool FormulaRewriteRules::rewriteArctan(std::string& text) {
    return rewriteFunction(text, "\\arctan", arctanDegrees);
}

bool FormulaRewriteRules::rewriteParentheses(std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('(', start);
        if (end == npos) {
            end = text.size();
        }
        const std::string_view piece = std::string_view(text).substr(start, end - start);
        if (start > 0 && piece.find(')') != npos) {
            const auto content = firstPiece(piece, ')');
            if (content && numberValue(*content)) {
                const std::size_t open = start - 1;
                const std::string target = "(" + std::string(*content) + ")";
                const auto after =
                    std::string_view(text).substr(std::min(text.size(), open + target.size()));
                if (!isSignedPowerBase(*content, after) &&
                    writeBack(text, open, target, std::string(*content))) {
                    return true;
                }
            }
        }
        start = end + 1;
    }
    return false;
}

bool FormulaRewriteRules::rewritePower(std::string& text) {
    if (text.find('^') == npos) {
        return false;
    }
    for (std::size_t at = text.find("^{"); at != npos; at = text.find("^{", at + 1)) {
        std::string base;
        bool bracketed = false;
        std::size_t scan = at;
        while (scan > 0) {
            const char c = text[scan - 1];
            if (isDigitOrPoint(c)) {
                base.insert(base.begin(), c);
            } else if (c == ')') {
                bracketed = true;
            } else {
                break;
            }
            --scan;
        }
        if (bracketed && scan > 0 && text[scan - 1] == '-' && numberValue(base)) {
            base.insert(base.begin(), '-');
        }
        const auto baseValue = numberValue(base);
        if (!baseValue) {
            continue;
        }
        std::string written = base;
        if (bracketed) {
            // Only a plain "(number)" is a base; a bracket that still holds an expression
            // waits for the other rules.
            written = "(" + base + ")";
            if (at < written.size() ||
                text.compare(at - written.size(), written.size(), written) != 0) {
                return false;
            }
        }
        const auto exponent = firstPiece(std::string_view(text).substr(at + 2), '}');
        if (!exponent) {
            continue;
        }
        const auto exponentValue = numberValue(*exponent);
        if (!exponentValue) {
            continue;
        }
        const std::string target = written + "^{" + std::string(*exponent) + "}";
        if (writeBack(text, at - written.size(), target,
                      numberText(std::pow(*baseValue, *exponentValue)))) {
            return true;
        }
    }
    return false;
}

bool FormulaRewriteRules::rewriteOperator(std::string& text, char op) {
    for (std::size_t at = text.find(op); at != npos; at = text.find(op, at + 1)) {
        // Left operand: the digits before op, with a "-" in front when one stands there.
        std::size_t begin = at;
        while (begin > 0 && isDigitOrPoint(text[begin - 1])) {
            --begin;
        }
        std::size_t neighbour = begin; // one past the neighbour; 0 when there is none
        if (numberValue(std::string_view(text).substr(begin, at - begin)) && begin > 0) {
            if (text[begin - 1] == '-') {
                --begin;
                neighbour = begin;
            } else if (text[begin - 1] == '+') {
                neighbour = begin - 1;
            }
        }
        if (op != '*' && neighbour > 0 && text[neighbour - 1] == '*') {
            continue;
        }
        // Right operand: digits after op, optionally signed (a difference's own minus signs
        // are operators, never a sign).
        std::size_t end = at + 1;
        if (op != '-' && end < text.size() && text[end] == '-') {
            ++end;
        }
        while (end < text.size() && isDigitOrPoint(text[end])) {
            ++end;
        }
        // A factor of a product or the base of a power is no operand of anything else.
        if (end < text.size() && ((op != '*' && text[end] == '*') || text[end] == '^')) {
            continue;
        }
        const std::string_view left = std::string_view(text).substr(begin, at - begin);
        const std::string_view right = std::string_view(text).substr(at + 1, end - at - 1);
        const auto a = numberValue(left);
        const auto b = numberValue(right);
        if (!a || !b) {
            continue;
        }
        const double result = op == '*' ? *a * *b : op == '+' ? *a + *b : *a - *b;
        const std::string target(std::string_view(text).substr(begin, end - begin));
        if (writeBack(text, begin, target, numberText(result))) {
            return true;
        }
    }
    return false;
}

bool FormulaRewriteRules::rewriteSquareRoot(std::string& text) {
    constexpr std::string_view kMarker = "\\sqrt";
    for (std::size_t at = text.find(kMarker); at != npos; at = text.find(kMarker, at + 1)) {
        const std::string_view tail = std::string_view(text).substr(at + kMarker.size());
        const auto groups = pieces(tail, ']', 2);
        if (groups.empty()) {
            continue;
        }
        const std::string indexText = without(groups[0], '[');
        const auto index = numberValue(indexText);
        const std::size_t used = index ? 1 : 0;
        if (groups.size() <= used) {
            continue;
        }
        const auto radicandGroup = firstPiece(groups[used], '}');
        if (!radicandGroup) {
            continue;
        }
        const std::string radicand = without(*radicandGroup, '{');
        const auto radicandValue = numberValue(radicand);
        if (!radicandValue) {
            continue;
        }
        std::string target;
        double result = 0;
        if (index) {
            target = "\\sqrt[" + indexText + "]{" + radicand + "}";
            // There is no 0th root; pow would make one up from 1/0.
            result = *index == 0 ? std::numeric_limits<double>::quiet_NaN()
                                 : std::pow(*radicandValue, 1 / *index);
        } else {
            target = "\\sqrt{" + radicand + "}";
            result = std::sqrt(*radicandValue);
        }
        if (writeBack(text, at, target, numberText(result))) {
            return true;
        }
    }
    return false;
}

bool FormulaRewriteRules::rewriteFraction(std::string& text) {
    constexpr std::string_view kMarker = "\\frac{";
    for (std::size_t at = text.find(kMarker); at != npos; at = text.find(kMarker, at + 1)) {
        const auto groups = pieces(std::string_view(text).substr(at + kMarker.size()), '}', 2);
        if (groups.size() < 2) {
            continue;
        }
        const auto numerator = numberValue(groups[0]);
        if (!numerator) {
            continue;
        }
        const std::string denominatorText = without(groups[1], '{');
        const auto denominator = numberValue(denominatorText);
        if (!denominator) {
            continue;
        }
        const std::string target =
            "\\frac{" + std::string(groups[0]) + "}{" + denominatorText + "}";
        if (writeBack(text, at, target, numberText(*numerator / *denominator))) {
            return true;
        }
    }
    return false;
}

std::optional<double> FormulaRewriteRules::numberValue(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    switch (text.front()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case '\0':
        return std::nullopt;
    default:
        break;
    }
    const auto value = platform::strictStrtod(text);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

std::string FormulaRewriteRules::numberText(double value) {
    if (!std::isfinite(value)) {
        return "NaN";
    }
    if (std::fabs(value) < 1e-10) {
        return "0";
    }
    std::string text = platform::decimalText(value, kFractionDigits);
    if (value < 0 && text != "0") {
        return "(" + text + ")";
    }
    return text;
}

bool FormulaRewriteRules::writeBack(std::string& text, std::size_t offset, std::string_view target,
                                    std::string_view replacement) {
    if (offset > text.size() || text.size() - offset < target.size() ||
        text.compare(offset, target.size(), target) != 0) {
        return false;
    }
    std::string written;
    written.reserve(replacement.size() + 1);
    written.push_back('+');
    written.append(replacement);
    text.replace(offset, target.size(), written);
    return true;
}

} // namespace quarvel
