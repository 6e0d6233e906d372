#include "core/FormulaRewriteRules.h"

#include "core/RecentValues.h"
#include "core/WideNumber.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <quadmath.h>
#include <utility>
#include <vector>

namespace quarvel {

namespace {

const WideReal kPi = acosq(-1);
constexpr std::size_t npos = std::string::npos;

// base^exponent: a 113-bit pow takes longer than all the rest of a formula's evaluation, and a
// body calculator's formulas take the same powers and roots of the same values again and again.
WideReal widePower(WideReal base, WideReal exponent) {
    struct Operands {
        WideReal base;
        WideReal exponent;
    };
    thread_local RecentValues<Operands, WideReal> recent;
    return recent.lookUp(Operands{base, exponent}, [](const Operands& operands) {
        return powq(operands.base, operands.exponent);
    });
}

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

// An angle as quarter turns and a rest of at most 45°, taken off exactly in degrees: a value near
// a multiple of 90° keeps the digits of its distance from it (cos 89.99999999999997° is not the
// cosine of a rounded radian measure).
struct QuarterTurns {
    int quarter = 0; // 0 to 3
    WideReal rest = 0;
};

QuarterTurns quarterTurns(WideReal degrees) {
    const WideReal turns = roundq(degrees / 90);
    const WideReal rest = fmaq(-90, turns, degrees);
    const auto quarter = static_cast<int>(fmodq(turns, 4));
    return {quarter < 0 ? quarter + 4 : quarter, rest};
}

WideReal sinDegrees(WideReal a) {
    const auto [quarter, rest] = quarterTurns(a);
    const WideReal r = rest * kPi / 180;
    switch (quarter) {
    case 0:
        return sinq(r);
    case 1:
        return cosq(r);
    case 2:
        return -sinq(r);
    default:
        return -cosq(r);
    }
}

WideReal cosDegrees(WideReal a) {
    const auto [quarter, rest] = quarterTurns(a);
    const WideReal r = rest * kPi / 180;
    switch (quarter) {
    case 0:
        return cosq(r);
    case 1:
        return -sinq(r);
    case 2:
        return -cosq(r);
    default:
        return sinq(r);
    }
}

WideReal tanDegrees(WideReal a) {
    const auto [quarter, rest] = quarterTurns(a);
    if (quarter % 2 == 0) {
        return tanq(rest * kPi / 180);
    }
    if (rest == 0) {
        return WideReal(HUGE_VALQ); // a pole: no result
    }
    return -1 / tanq(rest * kPi / 180);
}

WideReal arcsinDegrees(WideReal a) {
    return asinq(a) * 180 / kPi;
}
WideReal arccosDegrees(WideReal a) {
    return acosq(a) * 180 / kPi;
}
WideReal arctanDegrees(WideReal a) {
    if (a == 0 || a == 1 || a == -1) {
        return 45 * a;
    }
    return atanq(a) * 180 / kPi;
}

// Calls in round brackets go first, those in braces once no round one has a number argument.
bool rewriteFunction(std::string& text, std::string_view name, WideReal (*function)(WideReal)) {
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

// A plain decimal text ("-12.5", "0.001", "3") as sign, digits and the number of them after
// the point; absent for any other number text (an exponent, "inf", "+5").
struct PlainDecimal {
    bool negative = false;
    std::string digits;
    std::size_t places = 0;
};

std::optional<PlainDecimal> plainDecimal(std::string_view text) {
    PlainDecimal number;
    if (!text.empty() && text.front() == '-') {
        number.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (at == point) {
            continue;
        }
        if (text[at] < '0' || text[at] > '9') {
            return std::nullopt;
        }
        number.digits.push_back(text[at]);
    }
    if (number.digits.empty()) {
        return std::nullopt;
    }
    number.places = point == std::string_view::npos ? 0 : text.size() - point - 1;
    return number;
}

// a + b or a - b of two plain decimal texts, worked out digit by digit so that a difference of
// near values such as 90 - 89.999 is exactly 0.001 and not the difference of their nearest
// binary numbers. Absent unless both are plain decimals.
std::optional<std::string> exactSumText(std::string_view left, std::string_view right,
                                        bool subtract) {
    auto a = plainDecimal(left);
    auto b = plainDecimal(right);
    if (!a || !b) {
        return std::nullopt;
    }
    if (subtract) {
        b->negative = !b->negative;
    }
    const std::size_t places = std::max(a->places, b->places);
    a->digits.append(places - a->places, '0');
    b->digits.append(places - b->places, '0');
    const std::size_t width = std::max(a->digits.size(), b->digits.size()) + 1;
    a->digits.insert(0, width - a->digits.size(), '0');
    b->digits.insert(0, width - b->digits.size(), '0');
    std::string digits(width, '0');
    bool negative = a->negative;
    if (a->negative == b->negative) {
        int carry = 0;
        for (std::size_t i = width; i-- > 0;) {
            const int sum = (a->digits[i] - '0') + (b->digits[i] - '0') + carry;
            digits[i] = static_cast<char>('0' + sum % 10);
            carry = sum / 10;
        }
    } else {
        // The smaller magnitude is taken from the larger one, whose sign the result keeps (the
        // digit strings have one length, so they compare as numbers).
        if (a->digits < b->digits) {
            std::swap(a, b);
            negative = a->negative;
        }
        int borrow = 0;
        for (std::size_t i = width; i-- > 0;) {
            int difference = (a->digits[i] - '0') - (b->digits[i] - '0') - borrow;
            borrow = difference < 0 ? 1 : 0;
            digits[i] = static_cast<char>('0' + difference + 10 * borrow);
        }
    }
    std::string text = negative ? "-" : "";
    text += digits.substr(0, width - places);
    if (places > 0) {
        text += "." + digits.substr(width - places);
    }
    return text;
}

std::optional<WideReal> exactSum(std::string_view left, std::string_view right, bool subtract) {
    const auto text = exactSumText(left, right, subtract);
    return text ? wideNumberValue(*text) : std::nullopt;
}

// Kahan's angle between the sides x and y, opposite z, in degrees: from the sides sorted by size,
// with every difference of them taken digit by digit, so that a needle or a flat triangle of
// typed decimals keeps its angles. No number where the sides make no triangle.
WideReal angleOppositeDegrees(std::string x, std::string y, const std::string& z) {
    const WideReal nan = nanq("");
    const auto value = [](const std::optional<std::string>& text) {
        return text ? wideNumberValue(*text) : std::nullopt;
    };
    if (value(x) < value(y)) {
        std::swap(x, y);
    }
    const auto minus = [](const std::optional<std::string>& left,
                          const std::optional<std::string>& right) {
        return left && right ? exactSumText(*left, *right, true) : std::nullopt;
    };
    const auto plus = [](const std::optional<std::string>& left,
                         const std::optional<std::string>& right) {
        return left && right ? exactSumText(*left, *right, false) : std::nullopt;
    };
    const auto difference = minus(x, y);
    const auto mu = value(y) >= value(z) ? minus(z, difference) : minus(y, minus(x, z));
    const std::array factors{value(plus(difference, z)), value(mu), value(plus(x, plus(y, z))),
                             value(plus(minus(x, z), y))};
    const auto smaller = value(y);
    if (!smaller || std::any_of(factors.begin(), factors.end(), [](const auto& f) { return !f; })) {
        return nan;
    }
    const WideReal numerator = *factors[0] * *factors[1];
    const WideReal denominator = *factors[2] * *factors[3];
    if (!(*smaller > 0) || !(numerator >= 0) || !(denominator >= 0)) {
        return nan;
    }
    if (numerator == denominator) {
        return 90;
    }
    return 2 * arctanDegrees(sqrtq(numerator / denominator));
}

// 90° - arctan(x / y) in degrees, from 0° to 180°; strictly between them, where it is, even
// where the nearest WideReal is not.
WideReal arccotangleDegrees(WideReal x, WideReal y) {
    if (y == 0) {
        return nanq("");
    }
    if (y < 0) {
        x = -x;
        y = -y;
    }
    const WideReal angle = atan2q(y, x) * 180 / kPi;
    if (!(angle < 180)) {
        return nextafterq(WideReal(180), 0);
    }
    if (!(angle > 0)) {
        return nextafterq(WideReal(0), 1);
    }
    return angle;
}

// The first call "marker a}{b}...}" of `count` brace groups that all read as numbers, replaced
// by the value of their texts.
bool rewriteBraceCall(std::string& text, std::string_view marker, std::size_t count,
                      const std::function<WideReal(const std::vector<std::string>&)>& value) {
    for (std::size_t at = text.find(marker); at != npos; at = text.find(marker, at + 1)) {
        const auto groups = pieces(std::string_view(text).substr(at + marker.size()), '}', count);
        if (groups.size() < count) {
            continue;
        }
        std::vector<std::string> arguments;
        std::string target(marker);
        bool numbers = true;
        for (std::size_t index = 0; index < count && numbers; ++index) {
            arguments.push_back(without(groups[index], '{'));
            numbers = FormulaRewriteRules::numberValue(arguments.back()).has_value();
            target += arguments.back() + (index + 1 < count ? "}{" : "}");
        }
        if (numbers && FormulaRewriteRules::writeBack(
                           text, at, target, FormulaRewriteRules::numberText(value(arguments)))) {
            return true;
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

const std::array<FormulaRewriteRule, 15>& FormulaRewriteRules::inPassOrder() {
    static const std::array<FormulaRewriteRule, 15> rules = {{
        {"sin", rewriteSin},
        {"arcsin", rewriteArcsin},
        {"cos", rewriteCos},
        {"arccos", rewriteArccos},
        {"tan", rewriteTan},
        {"arctan", rewriteArctan},
        {"angle opposite", rewriteAngleOpposite},
        {"arccotangle", rewriteArccotangle},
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

bool FormulaRewriteRules::rewriteAngleOpposite(std::string& text) {
    return rewriteBraceCall(text, "\\angleopposite{", 3, [](const std::vector<std::string>& sides) {
        return angleOppositeDegrees(sides[0], sides[1], sides[2]);
    });
}

bool FormulaRewriteRules::rewriteArccotangle(std::string& text) {
    return rewriteBraceCall(text, "\\arccotangle{", 2, [](const std::vector<std::string>& xy) {
        return arccotangleDegrees(*numberValue(xy[0]), *numberValue(xy[1]));
    });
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
                      numberText(widePower(*baseValue, *exponentValue)))) {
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
        WideReal result = *a * *b;
        if (op != '*') {
            result = exactSum(left, right, op == '-').value_or(op == '+' ? *a + *b : *a - *b);
        }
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
        WideReal result = 0;
        if (index) {
            target = "\\sqrt[" + indexText + "]{" + radicand + "}";
            // There is no 0th root; pow would make one up from 1/0.
            result = *index == 0 ? nanq("") : widePower(*radicandValue, 1 / *index);
        } else {
            target = "\\sqrt{" + radicand + "}";
            result = sqrtq(*radicandValue);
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

std::optional<WideReal> FormulaRewriteRules::numberValue(std::string_view text) {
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
    // Beyond the range of a double a value is taken for an overflow, as the callers keep doubles.
    const auto value = wideNumberValue(text);
    if (!value || !(wideAbs(*value) <= std::numeric_limits<double>::max())) {
        return std::nullopt;
    }
    return value;
}

std::string FormulaRewriteRules::numberText(WideReal value) {
    if (!(wideAbs(value) <= std::numeric_limits<double>::max())) {
        return "NaN"; // not finite, or an overflow of a double
    }
    if (value == 0) {
        return "0";
    }
    // Every digit, positional: nothing is rounded on the way, and neither a tiny nor a large
    // value loses its size.
    const std::string text = wideDigitsText(value);
    return value < 0 ? "(-" + text + ")" : text;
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
