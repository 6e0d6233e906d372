/*
 * Turns doubles, digits, fractions and decimals into LaTeX, with a mark where the written number
 * is rounded. A text grows from the inside out: decimalLatex writes the bare number, then
 * constants, variables and a unit follow in that order. The append helpers look at the text built
 * so far, so a 1 must still stand bare when the first factor reaches it. A missing numerator gives
 * a placeholder or no result, and no function keeps state between calls. The last two functions
 * take finished LaTeX and make it fit to carry an exponent.
 */
#include "core/LatexNumberText.h"

#include "core/LatexText.h"
#include "core/NumberRule.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace quarvel {
namespace {

// digitLatex compares the quotient with this limit, not the parts: 3e12 over 3e11 is only 10 and
// does not count as large.
constexpr double largeLimit = 1e12;
// Up to here every whole number has a double of its own; 9007199254740993 is already stored as
// 9007199254740992.
constexpr double largestExactWhole = 9007199254740992.0; // 2^53

// One number as the rule writes it, marked when rounded; true infinities as \infty.
std::string decimalLatex(double value, int maxFractionDigits) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "\\infty" : "-\\infty";
    }
    return markedLatex(writtenNumber(value, NumberStyle::steps(maxFractionDigits)));
}

bool isExactWhole(double value) {
    return std::isfinite(value) && std::trunc(value) == value &&
           std::fabs(value) <= largestExactWhole;
}

bool isLarge(double value) {
    return std::isfinite(value) && std::fabs(value) >= largeLimit;
}

// Appends constant factors to a number text; a bare "1" or "-1" gives way to the constant.
void appendConstants(std::string& text, const std::vector<NaturalConstant>& constants) {
    for (const auto& constant : constants) {
        if (text == "1" || text == "-1") {
            // Only the last character is replaced, so a minus survives: "-1" with \pi becomes
            // "-\pi". The text is then no longer bare, and a second constant is appended.
            text.replace(text.size() - 1, 1, constant.latex);
        } else {
            appendLatex(text, constant.latex);
        }
    }
}

// A variable text replaces a bare "1" or "-1", otherwise it follows after a blank.
void appendVariable(std::string& text, std::string_view variable) {
    if (text == "1" || text == "-1") {
        text.replace(text.size() - 1, 1, variable);
    } else {
        text += ' ';
        text += variable;
    }
}

void appendUnit(std::string& text, std::string_view unit) {
    if (!unit.empty()) {
        text += ' ';
        text += unit;
    }
}

std::string variablePart(const std::string& variable, double power) {
    std::string text = variable;
    if (power != 1.0) {
        text += "^{" + platform::shortestDescription(power) + "}";
    }
    return text;
}

// The number part of digitLatex: sign, then numerator over denominator with their constants.
std::string digitNumberPart(const Digit& digit, double numerator, double denominator,
                            bool forceFraction, bool keepSign, int maxFractionDigits) {
    std::string sign;
    if (!keepSign) {
        // One sign stands before the whole fraction: -3 over 4 and 3 over -4 both give
        // -\frac{3}{4}, while two negative parts cancel out.
        if ((numerator < 0 && denominator > 0) || (numerator > 0 && denominator < 0)) {
            sign = "-";
        }
        numerator = std::fabs(numerator);
        denominator = std::fabs(denominator);
    }
    std::string top = decimalLatex(numerator, maxFractionDigits);
    if (numerator == 0 && digit.zConstants.empty()) {
        sign.clear(); // the numerator rounded to zero carries no sign
    }
    appendConstants(top, digit.zConstants);
    // The sign was taken off first, so 3 over -1 is written "-3". With keepSign the denominator is
    // still -1 here and the fraction stays.
    if (denominator == 1.0 && digit.nConstants.empty() && !forceFraction) {
        return sign + top;
    }
    std::string bottom = decimalLatex(denominator, maxFractionDigits);
    appendConstants(bottom, digit.nConstants);
    return sign + "\\frac{" + top + "}{" + bottom + "}";
}

} // namespace

std::optional<std::string> variableLatex(const Digit& digit) {
    std::string top;
    if (!digit.zVariable.empty()) {
        top = variablePart(digit.zVariable, digit.powerOfZVariable);
    } else if (!digit.nVariable.empty()) {
        // A variable in the denominator alone needs a numerator of 1; a coefficient of 3 then
        // gives 3 \frac{1}{x}.
        top = "1";
    } else {
        return std::nullopt;
    }
    if (digit.nVariable.empty()) {
        // The leading blank stays when the variable replaces a bare 1, so a text made from this
        // may begin with a blank; powerBase skips it for that reason.
        return " " + top;
    }
    return "\\frac{" + top + "}{" + variablePart(digit.nVariable, digit.powerOfNVariable) + "}";
}

std::string numberLatex(double value, std::string_view unit,
                        const std::vector<NaturalConstant>& constants, std::string_view variable,
                        int maxFractionDigits, bool checkInfinity, bool noParentheses) {
    std::string text;
    // With checkInfinity an infinite value is written bare and its constants are dropped. Without
    // it, negative infinity takes the path below and gets brackets like other negative numbers.
    if (checkInfinity && std::isinf(value)) {
        text = value > 0 ? "\\infty" : "-\\infty";
    } else {
        const std::string number = decimalLatex(value, maxFractionDigits);
        const bool negative = value < 0;
        std::string factors;
        for (const auto& constant : constants) {
            appendLatex(factors, constant.latex);
        }
        if (!negative || noParentheses) {
            if (constants.empty()) {
                text = number;
            } else if (value == 1.0) {
                text = factors;
            } else {
                text = number;
                appendLatex(text, factors);
            }
        } else if (constants.empty()) {
            text = "(" + number + ")";
        } else if (value == -1.0) {
            // The 1 is left out beside constants, but the minus has to be written by hand: -1 with
            // \pi gives (-\pi).
            text = "(-" + factors + ")";
        } else {
            text = "(" + number;
            appendLatex(text, factors);
            text += ")";
        }
    }
    if (!variable.empty()) {
        // A bracketed text is not a bare 1, so -1 with x gives "(-1) x"; under noParentheses it
        // gives "-x".
        appendVariable(text, variable);
    }
    appendUnit(text, unit);
    return text;
}

std::string digitLatex(const Digit& digit, std::string_view unit, BracketMode brackets,
                       bool forceFraction, bool keepSign, int maxFractionDigits) {
    if (!digit.z) {
        return std::string(missingNumberLatex);
    }
    const double numerator = *digit.z;
    const double denominator = digit.n;
    // The size tests look at the number z/n; a zero denominator is written as it stands.
    const bool divisible = denominator != 0.0;
    const double quotient = divisible ? numerator / denominator : numerator;

    // A large fraction is written as its value, unless its parts are whole numbers held exactly;
    // so is one whose parts would be shown rounded (beyond 2^53, with digits a double no longer
    // holds).
    const bool exactParts = isExactWhole(numerator) && isExactWhole(denominator);
    // Only parts beyond 2^53 may be rounded: writing the parts is not worked out for others.
    const bool beyondExact =
        (std::fabs(numerator) > largestExactWhole || std::fabs(denominator) > largestExactWhole) &&
        (!writtenNumber(numerator).isExact || !writtenNumber(denominator).isExact);
    std::string text;
    if (divisible && !keepSign && numerator == 0.0) {
        // A zero numerator drops denominator and constants, even under forceFraction; only
        // keepSign leaves the fraction standing. Variables are still appended below.
        text = "0";
    } else if (divisible && std::isinf(quotient) && !std::isinf(denominator)) {
        // Finite parts can end here as well: 1e300 over 1e-300 overflows to an infinite quotient.
        text = quotient > 0 ? "\\infty" : "-\\infty";
    } else if (divisible && (isLarge(quotient) || beyondExact) && !forceFraction && !exactParts) {
        // The quotient goes in as numerator over 1, so 5e12 over 2.5 becomes the single number
        // 2e12, while 4e12 over 3 has exact whole parts and stays a fraction. Constants in the
        // denominator still force a fraction.
        text = digitNumberPart(digit, quotient, 1.0, forceFraction, keepSign, maxFractionDigits);
    } else {
        // A zero denominator ends up here because every branch above asks for divisible: 5 over 0
        // is written \frac{5}{0}.
        text = digitNumberPart(digit, numerator, denominator, forceFraction, keepSign,
                               maxFractionDigits);
    }

    if (const auto variables = variableLatex(digit)) {
        appendVariable(text, *variables);
    }
    // Brackets come after the variables and before the unit, so they enclose the whole product and
    // leave the unit outside.
    const bool wrap = brackets == BracketMode::always ||
                      (brackets == BracketMode::ifNegative && text.starts_with('-'));
    if (wrap) {
        text = "\\left(" + text + "\\right)";
    }
    appendUnit(text, unit);
    return text;
}

std::optional<ShownNumber> digitValueNumber(const Digit& digit, int maxFractionDigits) {
    const auto value = digit.value();
    if (!value || !std::isfinite(*value) || digit.n == 0.0 || !digit.zVariable.empty() ||
        !digit.nVariable.empty()) {
        return std::nullopt;
    }
    const auto style = NumberStyle::steps(maxFractionDigits);
    const bool symbolic = !digit.zConstants.empty() || !digit.nConstants.empty();
    // The parts z and n leave the constants out: 2\pi has the parts 2 and 1, whose ratio is not
    // the number wanted.
    if (!symbolic) {
        // The decimal of the fraction itself: its quotient's double may round to a short
        // decimal (22.980000000000003 to 22.98) that the fraction is not.
        if (auto ratio = wholePartsNumber(*digit.z, digit.n, style)) {
            return ratio;
        }
    }
    // Reached by values with constants and by those for which wholePartsNumber gives no result.
    auto shown = writtenNumber(*value, style);
    // A multiple of π or e that is not 0 has endless digits.
    shown.isExact = shown.isExact && !(symbolic && *value != 0.0);
    return shown;
}

std::string fractionLatex(const Fraction& fraction, bool inBrackets) {
    if (!fraction.z) {
        return std::string(missingNumberLatex);
    }
    const std::string top = numberLatex(*fraction.z);
    // This return comes before inBrackets is looked at, so a value over 1 gets no \left( \right)
    // pair from here. Signs are not moved between the parts: 3 over -1 remains a fraction.
    if (fraction.n == 1.0) {
        return top;
    }
    std::string text = "\\frac{" + top + "}{" + numberLatex(fraction.n) + "}";
    if (inBrackets) {
        text = "\\left(" + text + "\\right)";
    }
    return text;
}

std::string numberText(const platform::Decimal& number) {
    constexpr std::size_t plainLimit = 10;
    constexpr int scientificFractionDigits = 10;
    std::string plain = number.text();
    // The length counts sign and point too: "-12345.67" has 9 characters and stays plain,
    // "-1234567.8" has 10 and goes on to scientific form.
    if (plain.size() < plainLimit) {
        return plain;
    }
    const auto scientific = platform::scientificText(plain, scientificFractionDigits);
    if (!scientific) {
        return plain;
    }
    // Rounded when the mantissa lost a significant digit: they run from the first digit that is
    // not 0 to the end, a whole number's trailing zeros not counted.
    const std::size_t first = plain.find_first_of("123456789");
    std::size_t significant = 0;
    if (first != std::string::npos) {
        const std::size_t end =
            plain.find('.') == std::string::npos ? plain.find_last_not_of('0') + 1 : plain.size();
        significant = static_cast<std::size_t>(
            std::count_if(plain.begin() + static_cast<std::ptrdiff_t>(first),
                          plain.begin() + static_cast<std::ptrdiff_t>(end),
                          [](char c) { return c >= '0' && c <= '9'; }));
    }
    // The mantissa holds one digit before the point and ten after it, so 11 fit. 12345678901234
    // has 14 significant digits and is marked rounded; 1200000000000 has only 2 and is exact.
    const bool rounded = significant > static_cast<std::size_t>(scientificFractionDigits) + 1;
    return markedLatex({eNotationLatex(*scientific), 0.0, !rounded});
}

std::optional<std::string> tinyNumberLatex(double value, int maxFractionDigits) {
    // The limit is half of the last shown place, below which a fixed number of places would show
    // only zeros. With 2 places it is 0.005, so 0.004 gets a text and 0.006 does not. Digit counts
    // outside 0 to 10 act like the nearer end.
    if (value == 0.0 || !std::isfinite(value) ||
        std::fabs(value) >= 0.5 * std::pow(10.0, -std::clamp(maxFractionDigits, 0, 10))) {
        return std::nullopt;
    }
    return markedLatex(writtenNumber(value, NumberStyle::steps(maxFractionDigits)));
}

std::string eNotationLatex(std::string_view text) {
    const auto exponentAt = text.find_first_of("eE");
    if (exponentAt == std::string_view::npos || exponentAt == 0) {
        return std::string(text);
    }
    const std::string_view mantissa = text.substr(0, exponentAt);
    const bool numericMantissa = std::ranges::all_of(
        mantissa, [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; });
    std::string_view exponentText = text.substr(exponentAt + 1);
    // from_chars does not accept a leading plus, so "1.5e+12" would otherwise fail to parse and
    // stay unconverted.
    if (!exponentText.empty() && exponentText.front() == '+') {
        exponentText.remove_prefix(1);
    }
    int exponent = 0;
    const auto [end, error] =
        std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // Text that merely contains an e must pass through untouched: "2e" has no exponent, "2e3x" has
    // characters left over, and an exponent too big for int reports an error.
    if (!numericMantissa || error != std::errc() ||
        end != exponentText.data() + exponentText.size()) {
        return std::string(text);
    }
    return std::string(mantissa) + " \\cdot 10^{" + std::to_string(exponent) + "}";
}

std::string shortestNumberLatex(double value) {
    std::string text = decimalLatex(value, 10);
    // A point or a backslash, as in \cdot or \approx, shows that the text is no plain whole
    // number. So 3 becomes "3.0" and 2.5 stays as it is.
    const bool whole = std::isfinite(value) && text.find_first_of(".\\") == std::string::npos;
    return whole ? text + ".0" : text;
}

std::string superscriptBase(std::string latex) {
    // TeX rejects a second superscript on the same base, as in x^{2}^{3}; the braces make x^{2}
    // one group. A text such as x^{2}y needs none, since the next exponent attaches to y.
    if (latex.ends_with('}') && latex.find("^{") != std::string::npos) {
        return "{" + latex + "}";
    }
    return latex;
}

std::string powerBase(std::string latex) {
    const auto first = latex.find_first_not_of(' ');
    const std::string_view body =
        first == std::string::npos ? std::string_view() : std::string_view(latex).substr(first);
    const bool bracketed = body.starts_with("\\left(") || body.starts_with('(');
    // An exponent binds only to what stands directly before it: without brackets, squaring -3
    // would read as the negative of 3 squared.
    const bool needsBrackets = body.starts_with('-') || body.find("\\frac") != body.npos ||
                               body.find("\\cdot") != body.npos || body.find('^') != body.npos;
    if (bracketed || !needsBrackets) {
        return latex;
    }
    // Leading blanks are dropped only here; a text that needs no brackets is returned with them.
    return "\\left(" + std::string(body) + "\\right)";
}

} // namespace quarvel
