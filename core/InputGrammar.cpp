/*
 * Turns the text typed into input fields into Digit objects or an InputError. readFieldTexts looks
 * through all fields for slashes first, then hands each one to parseFieldText, which drops the
 * brackets, splits at the slash and passes each side to parseTerm. parseTerm takes off a constant
 * at the end, then a letter, and gives what is left to readTypedNumber, so every term's value
 * passes the same digit and size checks. The checks run in a fixed order, so a text with several
 * mistakes reports the first one met.
 */
#include "core/InputGrammar.h"

#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unicode/uchar.h>
#include <utility>

namespace quarvel {

namespace {

// Offset and length count bytes of the source text, not characters, so a caller can cut with
// substr directly.
struct CodePoint {
    char32_t value = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};

constexpr char32_t replacementCharacter = 0xFFFD;

// Decodes UTF-8; a byte that starts no valid sequence stands alone as U+FFFD.
std::vector<CodePoint> codePoints(std::string_view text) {
    std::vector<CodePoint> points;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t value = lead;
        // The smallest value that needs this many bytes. E0 80 80 decodes to 0, below 0x800, so it
        // is an overlong form and is refused; for two bytes the lead range already leaves out C0
        // and C1.
        char32_t minimum = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1Fu;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0Fu;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07u;
            minimum = 0x10000;
        } else if (lead >= 0x80) {
            length = 0; // a continuation byte or an invalid lead
        }
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) {
                valid = false;
            } else {
                // Each continuation byte adds six bits: CF 80 starts with 0x0F, and 0x0F << 6
                // gives 0x3C0, which is π.
                value = (value << 6) | (next & 0x3Fu);
            }
        }
        if (valid &&
            (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) {
            valid = false;
        }
        if (!valid) {
            // Only one byte is skipped, so a valid character right after a broken lead is still
            // decoded.
            points.push_back({replacementCharacter, i, 1});
            ++i;
        } else {
            points.push_back({value, i, length});
            i += length;
        }
    }
    return points;
}

bool isLetter(char32_t value) {
    return u_isalpha(static_cast<UChar32>(value)) != 0;
}

// Takes the key at the end of a term (a constant or a letter) out of it: a term that is just the
// key, or "-" and the key, stands for 1 or -1; otherwise the key is dropped.
std::string takeOutLast(std::string_view term, std::string_view key) {
    // The 1 leaves a number to read when the key stood alone: -xπ becomes -x, then -1. The cut
    // goes by the key's byte length, so the caller must have made sure that the key ends the term.
    if (term == key) {
        return "1";
    }
    if (term.size() == key.size() + 1 && term.front() == '-') {
        return "-1";
    }
    return std::string(term.substr(0, term.size() - key.size()));
}

} // namespace

// Compares digits, not doubles: the typed whole part must equal the value's own digits.
// 9007199254740993 reads as 9007199254740992, the texts differ, and the answer is false.
bool isKeptExactly(std::string_view text, double value) {
    constexpr double firstInexactWhole = 9007199254740992.0; // 2^53
    if (!(std::fabs(value) >= firstInexactWhole)) {
        return true;
    }
    if (!std::isfinite(value)) {
        return false;
    }
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    std::string_view whole = text.substr(0, point);
    if (point != std::string_view::npos &&
        text.substr(point + 1).find_first_not_of('0') != std::string_view::npos) {
        return false; // every double from 2^53 on is whole
    }
    // Leading zeros would spoil the text comparison, since to_chars writes none. The min covers a
    // part of zeros only, where find_first_not_of returns npos.
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
    // Fixed notation without fraction digits writes a double's exact whole value.
    std::array<char, 400> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                            std::fabs(value), std::chars_format::fixed, 0);
    return error == std::errc() &&
           whole == std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

// Checks the characters first, so an exponent, a blank or a word such as inf never reaches
// strictStrtod. A sign counts only in front: in 1-2 the minus falls into the loop and is refused.
platform::Expected<double, InputError> readTypedNumber(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        body.remove_prefix(1);
    }
    std::size_t digits = 0;
    std::size_t points = 0;
    for (const char c : body) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return InputError::inputParameterError;
        }
    }
    if (digits == 0 || points > 1) {
        return InputError::inputParameterError;
    }
    // Up to 15 digits without a point make a whole number a double holds exactly: no need to
    // go through strtod.
    if (points == 0 && digits <= 15) {
        std::uint64_t whole = 0;
        // The result needs no check: the body is digits only here, and 15 of them fit easily into
        // 64 bits.
        std::from_chars(body.data(), body.data() + body.size(), whole);
        const auto magnitude = static_cast<double>(whole);
        // At least one digit was counted, so text is not empty and front() is valid.
        return text.front() == '-' ? -magnitude : magnitude;
    }
    const auto value = platform::strictStrtod(text);
    if (!value) {
        return InputError::inputParameterError;
    }
    if (!isKeptExactly(text, *value)) {
        return InputError::valuesToBig;
    }
    return *value;
}

// Goes on only after valuesToBig, so malformed text and numbers that are already held give
// nothing. 9007199254740993 gives 9007199254740992; a typed plus sign is not written back.
std::optional<std::string> nearestHeldNumberText(std::string_view text) {
    const auto read = readTypedNumber(text);
    if (read || read.error() != InputError::valuesToBig) {
        return std::nullopt;
    }
    const auto value = platform::strictStrtod(text);
    // An infinite value has no digits to offer.
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    // Every double from 2^53 on is whole, and fixed notation writes its whole value exactly.
    std::array<char, 400> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                            std::fabs(*value), std::chars_format::fixed, 0);
    if (error != std::errc()) {
        return std::nullopt;
    }
    return (*value < 0.0 ? "-" : "") +
           std::string(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

std::optional<double> readPlainDecimal(std::string_view text) {
    const auto value = readTypedNumber(text);
    if (!value) {
        return std::nullopt;
    }
    return *value;
}

// Works from the end inwards: 2xπ loses π, then x, and leaves 2 to be read. The order matters,
// because e and π are letters too and would otherwise be counted as the variable.
platform::Expected<Term, InputError> parseTerm(std::string_view text) {
    // A plain number (the usual field) holds neither a constant nor a letter: read it directly.
    if (std::ranges::all_of(text, [](char c) {
            return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-';
        })) {
        const auto value = readTypedNumber(text);
        if (!value) {
            return value.error();
        }
        Term plain;
        plain.value = *value;
        return plain;
    }
    const NaturalConstant pi = NaturalConstant::pi();
    const NaturalConstant e = NaturalConstant::e();
    const char32_t piPoint = U'\u03C0';

    Term term;
    auto points = codePoints(text);
    const auto isConstant = [&](const CodePoint& p) {
        return p.value == piPoint || p.value == U'e';
    };
    const auto constantCount = std::ranges::count_if(points, isConstant);
    if (constantCount > 1) {
        return InputError::toManyNaturalConstantsInSubstring;
    }
    // A count of 1 means points is not empty, so back() is valid here.
    if (constantCount == 1 && !isConstant(points.back())) {
        return InputError::naturalConstantInWrongPositionOfSubstring;
    }
    std::string rest(text);
    if (constantCount == 1) {
        const NaturalConstant& constant = points.back().value == piPoint ? pi : e;
        term.constants.push_back(constant);
        rest = takeOutLast(rest, constant.key);
    }

    // Decoded again because the offsets below must refer to rest, which may now be shorter or just
    // 1.
    points = codePoints(rest);
    std::optional<CodePoint> letter;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!isLetter(points[i].value)) {
            continue;
        }
        if (letter) {
            // Found while still scanning, so xy2 reports too many variables and not a wrong
            // position.
            return InputError::toManyVariablesInSubstring;
        }
        letter = points[i];
    }
    if (letter) {
        // A letter with something after it, as in x2, shares the error of a misplaced constant.
        if (letter->offset + letter->length != rest.size()) {
            return InputError::naturalConstantInWrongPositionOfSubstring;
        }
        term.variable = rest.substr(letter->offset, letter->length);
        term.power = 1.0;
        rest = takeOutLast(rest, term.variable);
    }

    // Whatever is neither the constant nor the letter must be a plain number, so a stray blank or
    // comma is refused here.
    const auto value = readTypedNumber(rest);
    if (!value) {
        return value.error();
    }
    term.value = *value;
    return term;
}

// The constants count as letters here: 2π gives π, just as 2x gives x.
std::optional<std::string> trailingLetter(std::string_view text) {
    const auto points = codePoints(text);
    if (points.empty() || !isLetter(points.back().value)) {
        return std::nullopt;
    }
    return std::string(text.substr(points.back().offset));
}

std::size_t countSlashes(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count(text, '/'));
}

std::string withoutBrackets(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c != '(' && c != ')') {
            result.push_back(c);
        }
    }
    return result;
}

bool isEmptyInput(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c == '(' || c == ')'; });
}

// Brackets go first, so (1/2) reads as 1/2 and (/2) has an empty numerator. An error in the
// numerator is reported before one in the denominator.
platform::Expected<DigitPtr, InputError> parseFieldText(std::string_view rawText, bool asFraction) {
    DigitPtr digit = Digit::make();
    const std::string text = withoutBrackets(rawText);
    const std::size_t slashes = countSlashes(text);
    if (slashes > 1) {
        return InputError::inputParameterError;
    }
    if (!asFraction && slashes == 0) {
        if (text.empty()) {
            return digit;
        }
        auto term = parseTerm(text);
        if (!term) {
            return term.error();
        }
        digit->z = term->value;
        digit->zConstants = std::move(term->constants);
        digit->zVariable = std::move(term->variable);
        digit->powerOfZVariable = term->power;
        return digit;
    }

    std::string_view numeratorText = text;
    // Stays in place when asFraction is set and no slash was typed: 3 then becomes 3 over 1.
    std::string_view denominatorText = "1";
    if (slashes == 1) {
        const auto slash = text.find('/');
        numeratorText = std::string_view(text).substr(0, slash);
        denominatorText = std::string_view(text).substr(slash + 1);
        if (numeratorText.empty() || denominatorText.empty()) {
            return InputError::fractionIncomplete;
        }
    } else if (text.empty()) {
        return digit;
    }
    auto numerator = parseTerm(numeratorText);
    if (!numerator) {
        return numerator.error();
    }
    auto denominator = parseTerm(denominatorText);
    if (!denominator) {
        return denominator.error();
    }
    // Only the number counts, so 1/0x is refused as well, and so is -0, which compares equal to
    // 0.0. A denominator of π alone has the value 1 and passes.
    if (denominator->value == 0.0) {
        return InputError::inputZeroInDenominator;
    }
    digit->z = numerator->value;
    digit->zConstants = std::move(numerator->constants);
    digit->zVariable = std::move(numerator->variable);
    digit->powerOfZVariable = numerator->power;
    digit->n = denominator->value;
    digit->nConstants = std::move(denominator->constants);
    digit->nVariable = std::move(denominator->variable);
    digit->powerOfNVariable = denominator->power;
    return digit;
}

// Needs two passes, because a slash in the last field can change how the first is read: 2 and 1/3
// become 2/1 and 1/3 when all are to be fractions. A second slash in any field is therefore
// reported before other mistakes, with digits still untouched. A failure in the second pass leaves
// the earlier fields' Digits in the vector, which is not cleared at the start either.
std::optional<FieldFailure> readFieldTexts(const std::vector<std::string>& texts,
                                           bool allFractionIfOccuredOnce,
                                           std::vector<DigitPtr>& digits,
                                           const std::function<void()>& fractionFound) {
    bool anyFraction = false;
    for (std::size_t field = 0; field < texts.size(); ++field) {
        const std::size_t slashes = countSlashes(texts[field]);
        if (slashes == 0) {
            continue;
        }
        anyFraction = true;
        // An empty std::function would throw when called, so the callback may be left out.
        if (fractionFound) {
            fractionFound();
        }
        if (slashes > 1) {
            return FieldFailure{InputError::inputParameterError, field};
        }
    }
    const bool everyFieldAFraction = anyFraction && allFractionIfOccuredOnce;
    for (std::size_t field = 0; field < texts.size(); ++field) {
        auto digit = parseFieldText(texts[field], everyFieldAFraction);
        if (!digit) {
            return FieldFailure{digit.error(), field};
        }
        digits.push_back(std::move(digit).value());
    }
    return std::nullopt;
}

} // namespace quarvel
