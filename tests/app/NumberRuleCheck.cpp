/*
 * Reads the numbers out of LaTeX texts with regular expressions and judges how they are shown.
 * textFindings looks at one text alone and limits places and digits, with the set from typedPieces
 * excusing what was typed. valueFindings looks for a named head and compares the number after it
 * with a long double reference. Both return messages, and an empty list means that nothing was
 * found. The rest supplies the input: seeded numbers, and a registry of case sources by calculator
 * that other files fill from their static initializers.
 */
#include "NumberRuleCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>

namespace quarvel::testsupport::rule {
namespace {

// Significant digits of a number text: without sign, point, leading zeros and, for a whole
// number, trailing zeros.
int significantDigits(const std::string& text) {
    std::string digits;
    for (const char c : text) {
        // A zero is skipped only while nothing has been kept, so "0.00120" leaves "120" and counts
        // 3 digits.
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) {
            digits.push_back(c);
        }
    }
    // Zeros at the end of a whole number may only mark its size: "1200" counts 2 digits. After a
    // point they are shown on purpose and count. Zero itself counts 0 digits.
    if (text.find('.') == std::string::npos) {
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
    }
    return static_cast<int>(digits.size());
}

// Lets a head be searched for literally: "P(X = 2)" becomes "P\(X = 2\)". In the replacement, $&
// stands for the matched character and the backslash before it is plain text.
std::string escaped(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// A number with an optional minus right before it and an optional power of ten after it, in
// brackets or braces or not.
const std::string numberPattern =
    R"((?:\\left\(|\(|\{)?(-?)([0-9]+(?:\.[0-9]+)?)(?:\s*\\cdot\s*10\^\{(-?[0-9]+)\})?)";

// `first` is the group of the minus; the digits and the exponent are the two groups after it.
// Callers pass 2 because the relation is group 1. For "-3.25 \cdot 10^{-3}" this gives places 2,
// exponent -3 and value -0.00325. The text is put together anew, without brackets and with fixed
// spacing, and textFindings relies on that to cut off the mantissa at the first space.
ShownValue shownValue(const std::smatch& match, std::size_t first, const std::string& relation) {
    ShownValue shown;
    shown.relation = relation;
    shown.text = match[first].str() + match[first + 1].str();
    const std::string digits = match[first + 1].str();
    const auto point = digits.find('.');
    shown.places = point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
    shown.value = std::stold(digits);
    if (match[first + 2].matched) {
        shown.scientific = true;
        shown.exponent = std::stoi(match[first + 2].str());
        shown.text += " \\cdot 10^{" + match[first + 2].str() + "}";
        shown.value *= std::pow(Wide{10}, shown.exponent);
    }
    if (!match[first].str().empty()) {
        shown.value = -shown.value;
    }
    return shown;
}

std::string describe(Wide value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.20Lg", value);
    return buffer;
}

// The map is built on the first call, so registering works from another file's static initializer,
// whichever file is initialized first.
std::map<AppKey, std::vector<RuleCaseSource>>& sources() {
    static std::map<AppKey, std::vector<RuleCaseSource>> all;
    return all;
}

} // namespace

// With the default bounds, three picks in four take an exponent from -1 to 2 and the others one
// from -3 to 4. The narrowed range needs `low` of at most 2 and `high` of at least -1, or its ends
// would be the wrong way round.
TypedNumber SeededNumbers::ordinary(int low, int high, bool signs) {
    // Mostly numbers from 0.1 to 1000.
    const int exponent = chance(75) ? static_cast<int>(pick(std::max(low, -1), std::min(high, 2)))
                                    : static_cast<int>(pick(low, high));
    const auto number = sized(exponent);
    return signs && chance(20) ? number.negated() : number;
}

TypedNumber SeededNumbers::hostile(bool signs) {
    // Each entry holds the text to type and the long double it stands for, and the two must agree.
    // Fractions keep their slash in the text, which wideValue later splits.
    static const std::vector<TypedNumber> edges = {
        {"0.000000000001", 1e-12L},
        {"1000000000000", 1e12L},
        {"999999999999", 999999999999.0L},
        {"0.1234567890123456789012345", std::stold("0.1234567890123456789012345")},
        {"9007199254740992", 9007199254740992.0L},
        {"1000000/3", 1000000.0L / 3},
        {"1/30000000000", 1.0L / 30000000000},
        {"2/3", 2.0L / 3},
        {"0.999999999999", std::stold("0.999999999999")},
        {"1/7", 1.0L / 7},
    };
    // The second chance is drawn only when the first fails: 40% come from the edges, 30% of the
    // other 60%, so 18%, are long decimals, and 42% are numbers of any size.
    const auto number = chance(40)   ? oneOf(edges)
                        : chance(30) ? longDecimal()
                                     : sized(static_cast<int>(pick(-12, 12)));
    return signs && chance(20) ? number.negated() : number;
}

TypedNumber SeededNumbers::longDecimal() {
    // The first digit is 1 to 9, so the count of significant digits is the length of the string.
    std::string digits(1, static_cast<char>('1' + pick(0, 8)));
    if (chance(25)) {
        // x.xxxxxxxxxx5: halfway between two values of ten places.
        for (int i = 0; i < 10; ++i) {
            digits.push_back(static_cast<char>('0' + pick(0, 9)));
        }
        // For example, the digits 12345678901 and the added 5 give 123456789015, which at 11
        // places is 1.23456789015. Twelve digits fit a long long with ease.
        return decimal(std::stoll(digits + "5"), -11);
    }
    const auto length = static_cast<std::size_t>(pick(12, 25));
    while (digits.size() < length) {
        digits.push_back(static_cast<char>('0' + pick(0, 9)));
    }
    // Up to six digits go before the point: 123456789012 with 3 becomes 123.456789012, and with 0
    // it becomes 0.123456789012. At least 12 digits exist, so some are always left after the
    // point.
    const auto whole = static_cast<std::size_t>(pick(0, 6));
    std::string text =
        whole == 0 ? "0." + digits : digits.substr(0, whole) + "." + digits.substr(whole);
    return {text, std::stold(text)};
}

TypedNumber SeededNumbers::any(int hostilePercent, bool signs) {
    return chance(hostilePercent) ? hostile(signs) : ordinary(-3, 4, signs);
}

bool addRuleCases(AppKey key, RuleCaseSource source) {
    // The first source creates the entry for its key and later ones are added to it, so several
    // files may register cases for one calculator.
    sources()[key].push_back(std::move(source));
    return true;
}

const std::map<AppKey, std::vector<RuleCaseSource>>& ruleCaseSources() {
    return sources();
}

// A calculator without cases is covered only when the variable is exactly "1". The null test comes
// first because an unset variable gives a null pointer.
bool isUnderRule(AppKey key) {
    const char* all = std::getenv("QUARVEL_RULE_ALL");
    return sources().contains(key) || (all != nullptr && std::string(all) == "1");
}

std::vector<ShownValue> numbersIn(const std::string& latex) {
    // The relation is optional, so numbers in indices and exponents are found as well, with an
    // empty relation. The pattern is built from numberPattern, which is itself set up during
    // static initialization, so this must not be called from another file's static initializer.
    static const std::regex pattern("(=|\\\\approx)?\\s*" + numberPattern + "(?![0-9.])");
    std::vector<ShownValue> numbers;
    for (auto it = std::sregex_iterator(latex.begin(), latex.end(), pattern);
         it != std::sregex_iterator(); ++it) {
        numbers.push_back(shownValue(*it, 2, (*it)[1].str()));
    }
    return numbers;
}

std::vector<std::string> textFindings(const std::string& text, int places,
                                      const std::set<std::string>& typed) {
    std::vector<std::string> findings;
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there
    // and pass for control characters.
    if (std::ranges::any_of(text, [](char c) {
            return static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t';
        })) {
        findings.push_back("a control character (a rounding mark) is left in: " + text);
    }
    // An index (\sum_{i=0}) or an event (P(X = 2)) has an "=" of its own, never a rounding.
    static const std::regex roundedIndex(R"((?:[_^]\{[^{}]*|\bP\([^()]*)\\approx)");
    // The plain search spares most texts the regular expression. That one stops at a closing brace
    // or bracket, so "x_{1} \approx 2" is no finding while "P(X \approx 2)" is.
    if (text.find("\\approx") != std::string::npos && std::regex_search(text, roundedIndex)) {
        findings.push_back("\\approx inside an index or an event: " + text);
    }
    for (const auto& number : numbersIn(text)) {
        const std::string magnitude =
            number.text.starts_with('-') ? number.text.substr(1) : number.text;
        // Takes the mantissa, "3.3" out of "3.3 \cdot 10^{-11}". A text without a space is kept
        // whole.
        std::string digits = magnitude.substr(0, magnitude.find(' '));
        // A typed decimal times a power of ten (a long expansion) is the typed text too.
        if (typed.contains(number.text) || typed.contains(magnitude) ||
            (number.scientific && typed.contains(digits))) {
            // A typed number is excused from every check below, however many digits it has.
            continue;
        }
        if (digits.ends_with(".0")) {
            digits.resize(digits.size() - 2); // a whole number in the description style
        }
        const bool isDecimal = digits.find('.') != std::string::npos;
        if (number.scientific && number.places > 10) {
            findings.push_back("a mantissa with more than ten places: " + number.text);
        } else if (!number.scientific && number.places > places) {
            findings.push_back("more than " + std::to_string(places) + " places: " + number.text +
                               " in: " + text);
        } else if (isDecimal && significantDigits(digits) > 15) {
            // Places alone do not catch this: 123456.7890123456 has the ten places that may be
            // allowed, but 16 significant digits.
            findings.push_back("more digits than a double holds: " + number.text + " in: " + text);
        } else if (!isDecimal && significantDigits(digits) > 16) {
            // One digit more than for decimals, as 9007199254740992, which is 2^53, has 16 digits
            // and is held exactly. Zeros at the end do not count, so large round numbers pass.
            findings.push_back("a whole number beyond what a double holds: " + number.text +
                               " in: " + text);
        }
    }
    return findings;
}

// What may follow a value that ends its side: the end, a relation, a break, a closing brace or
// bracket, a letter it multiplies ("0.5 \cdot x"), a degree sign.
const std::string valueEnd =
    R"((?=\s*(?:$|=|\\approx|\\quad|\\qquad|\\\\|,|;|&|\\;|\\,|\\end|\}|\\right|\)|\\hat|\\%|\\text|\\cdot\s*[a-z]|\^\{\\circ\})))";

// A fraction of two numbers as a value: "\frac{3388}{343}", "-\frac{35}{9}", "\frac{(-797)}{5688}",
// in brackets or not.
const std::string fractionPattern =
    R"((?:\\left\(|\()?\s*(-?)\s*\\frac\{\(?(-?[0-9]+(?:\.[0-9]+)?)\)?\}\{\(?(-?[0-9]+(?:\.[0-9]+)?)\)?\})";

// A fraction shown as a value: exact only when it is the reference itself.
void checkFraction(const std::smatch& match, const ExpectedValue& expected, const std::string& text,
                   std::vector<std::string>& findings) {
    // The minus before the fraction and the sign of the numerator multiply: "-\frac{(-35)}{9}" is
    // read as +35/9.
    const Wide value =
        (match[2].str().empty() ? 1 : -1) * std::stold(match[3].str()) / std::stold(match[4].str());
    const Wide exact = expected.value;
    const std::string where = expected.head + " " + match[1].str() + " " + match.str() +
                              " (reference " + describe(exact) + ") in: " + text;
    const bool isExact = std::fabs(value - exact) <= expected.exactTolerance * std::fabs(exact);
    // After "=" the fraction has to meet the reference within exactTolerance. After "\approx" a
    // relative distance of up to 1e-9 is accepted. For a reference of 0 both limits are 0.
    if (!isExact && (match[1] == "=" || std::fabs(value - exact) > 1e-9L * std::fabs(exact))) {
        findings.push_back("a fraction that is not the value: " + where);
    }
}

std::vector<std::string> valueFindings(const std::vector<std::string>& texts,
                                       const ExpectedValue& expected) {
    // The group keeps alternatives inside headPattern from reaching into the rest of the
    // expression. A capturing group in it would shift the numbers of the groups read below.
    const std::string head =
        expected.headPattern.empty() ? escaped(expected.head) : "(?:" + expected.headPattern + ")";
    // valueEnd makes sure the number is the whole side. In "x = 2 \cdot 3 = 6" the 2 is not taken
    // for the value of x, because a digit and not a letter follows the \cdot.
    const std::regex pattern(head + "\\s*(=|\\\\approx)\\s*" + numberPattern + "(?![0-9.])" +
                             valueEnd);
    const std::regex fraction(head + "\\s*(=|\\\\approx)\\s*" + fractionPattern + valueEnd);
    std::vector<std::string> findings;
    bool shown = false;
    const Wide exact = expected.value;
    for (const auto& text : texts) {
        // Without asFraction the loop never runs, so a value shown only as a fraction ends as "no
        // value shown".
        for (auto it = std::sregex_iterator(text.begin(), text.end(), fraction);
             expected.asFraction && it != std::sregex_iterator(); ++it) {
            shown = true;
            checkFraction(*it, expected, text, findings);
        }
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
             it != std::sregex_iterator(); ++it) {
            shown = true;
            const auto value = shownValue(*it, 2, (*it)[1].str());
            const std::string where = expected.head + " " + value.relation + " " + value.text +
                                      " (reference " + describe(exact) + ") in: " + text;
            // Needs a check of its own, as the rounding check would let it pass: 1e-12 shown as
            // 0.0000000000 is off by far less than half a unit of the tenth place, 5e-11.
            if (exact != 0 && value.value == 0) {
                findings.push_back("a value that is not 0 shown as 0: " + where);
                continue;
            }
            // The power of ten of the last digit shown. For "3.3 \cdot 10^{-11}" it is -11 - 1 =
            // -12, so half a unit is 5e-13. For "0.333" it is -3 and half a unit is 0.0005: 1/3 is
            // 0.00033 away and passes, while "0.334" is 0.00067 away and does not.
            const int last = value.scientific ? value.exponent - value.places : -value.places;
            const Wide half = 0.5L * std::pow(Wide{10}, last);
            const Wide distance = std::fabs(value.value - exact);
            // The small allowances absorb the error of long double, so a tie may be rounded either
            // way.
            if (distance > half * (1 + 1e-6L) + std::fabs(exact) * 1e-15L) {
                findings.push_back("not the value rounded to its digits: " + where);
                continue;
            }
            // "=" needs the value itself, within what the reference holds; "\approx" is wrong
            // only before a value that is the reference to its last bits (a double's 15 digits
            // cannot tell more).
            if (value.relation == "=" && distance > expected.exactTolerance * std::fabs(exact)) {
                // "0.333" for 1/3 gets this far as a correct rounding, but its distance of 0.00033
                // is far beyond the tolerance, so only "\approx" may stand before it.
                findings.push_back("\"=\" before a rounded value: " + where);
            } else if (value.relation != "=" && expected.approxChecked && !expected.mayBeRounded &&
                       distance <= 4 * std::numeric_limits<Wide>::epsilon() * std::fabs(exact)) {
                findings.push_back("\"\\approx\" before an exact value: " + where);
            }
        }
    }
    if (!shown) {
        findings.push_back("no value shown for " + expected.head + " (reference " +
                           describe(exact) + ")");
    }
    return findings;
}

std::set<std::string> typedPieces(const std::vector<std::pair<std::string, std::string>>& texts) {
    std::set<std::string> pieces;
    const auto add = [&pieces](const std::string& piece) {
        // Also without the zeros that end a decimal: "0.3980" is echoed 0.398.
        std::string trimmed = piece;
        // Only with a point may zeros be cut, or "100" would become "1". The point also means that
        // a character other than 0 is always found. "5.00" becomes "5." and then "5".
        if (trimmed.find('.') != std::string::npos) {
            trimmed.erase(trimmed.find_last_not_of('0') + 1);
            if (trimmed.ends_with('.')) {
                trimmed.pop_back();
            }
        }
        for (const auto& form : {piece, trimmed}) {
            pieces.insert(form);
            // The form without its minus is kept too, since a text may show the sign apart from
            // the number.
            pieces.insert(form.starts_with('-') ? form.substr(1) : form);
        }
    };
    static constexpr std::string_view digits = "0123456789.";
    for (const auto& [id, text] : texts) {
        std::string piece;
        // The added slash closes the last piece, so "-3/4" gives "-3" and "4" without extra code
        // after the loop. Empty pieces are dropped.
        for (const char c : text + "/") {
            if (c == '/') {
                if (!piece.empty()) {
                    add(piece);
                }
                piece.clear();
            } else {
                piece.push_back(c);
            }
        }
        pieces.insert(text);
        // Each number of a typed term: "12x+0.5" holds 12 and 0.5.
        for (std::size_t at = text.find_first_of(digits); at != std::string::npos;) {
            // When the number ends the text, `end` is npos and substr simply takes the rest; `at`
            // then becomes npos and ends the loop.
            const std::size_t end = text.find_first_not_of(digits, at);
            add(text.substr(at, end - at));
            at = end == std::string::npos ? end : text.find_first_of(digits, end);
        }
    }
    return pieces;
}

WideReal wideValue(const TypedNumber& number) {
    const auto slash = number.text.find('/');
    if (slash == std::string::npos) {
        // A text that cannot be read as a number falls back to the long double, with its lower
        // precision.
        return wideNumberValue(number.text).value_or(WideReal(number.value));
    }
    // Both sides of the slash are read separately and divided as WideReal, so the quotient is
    // never rounded to a long double on the way. If either side cannot be read, the stored value
    // is used.
    const auto p = wideNumberValue(std::string_view(number.text).substr(0, slash));
    const auto q = wideNumberValue(std::string_view(number.text).substr(slash + 1));
    return p && q ? *p / *q : WideReal(number.value);
}

} // namespace quarvel::testsupport::rule
