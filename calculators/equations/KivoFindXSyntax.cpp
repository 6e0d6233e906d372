// The syntax check of one typed side: a fixed sequence of rules per character, two at the end.

#include "calculators/equations/FindXCharacters.h"
#include "calculators/equations/KivoFindX.h"

#include <cstddef>

namespace quarvel {

using findx::isDigit;
using findx::isOperator;
using findx::isPoint;
using findx::isVariable;

namespace {

// Stands for the missing neighbour before the first and after the last character.
constexpr char32_t none = 0;

// "^" stands only between x and a digit.
bool isPowerValid(char32_t previous, char32_t current, char32_t next) {
    if (current != U'^') {
        return true;
    }
    return next != none && isVariable(previous) && isDigit(next);
}

// A factor next to a bracket needs an explicit operator.
bool isUnclearDigitBracketCombination(char32_t previous, char32_t current) {
    // Refuses 2(x+1) and (x+1)2, while 2*(x+1) passes.
    const auto isFactor = [](char32_t c) { return isDigit(c) || isPoint(c) || isVariable(c); };
    return (previous == U')' && isFactor(current)) || (isFactor(previous) && current == U'(');
}

// The last character that is not ")" must be a digit or x.
bool hasWrongLastSymbol(const std::vector<char32_t>& text) {
    // Closing brackets are skipped, so (x+2) is judged by its 2. Text that is empty or holds only
    // closing brackets gives false.
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (*it != U')') {
            return !isDigit(*it) && !isVariable(*it);
        }
    }
    return false;
}

} // namespace

// Goes through the text once and returns the first broken rule, so the order of the checks decides
// which error is reported for text that breaks several. The bracket, operator and point rules read
// local variables; the members of that kind only receive copies.
std::optional<InputFailure> KivoFindX::checkSyntax(std::string_view term, std::int64_t tag) {
    const auto fail = [tag](InputError error) { return sideFailure(error, tag); };
    const std::vector<char32_t> text = findx::characters(term);
    bracketCounter_ = 0;
    operatorCounter_ = 0;
    isDotInDigitAlready_ = false;
    isXAllowed_ = true;
    std::int64_t brackets = 0;
    std::int64_t operators = 0;
    bool afterPoint = false;

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const char32_t p = i > 0 ? text[i - 1] : none;
        const char32_t n = i + 1 < text.size() ? text[i + 1] : none;

        if (i == 0 && (c == U'+' || c == U'*' || c == U'/')) {
            return fail(InputError::wrongFirstSymbol);
        }

        if (c == U'(') {
            ++brackets;
        } else if (c == U')') {
            --brackets;
        }
        bracketCounter_ = brackets;
        // Tested at each character, not just at the end, because )2( would otherwise balance out
        // to 0.
        if (brackets < 0) {
            return fail(InputError::toManyBrackets);
        }

        // Operators and points.
        if (isDigit(c) || isVariable(c)) {
            operators = 0;
            isOpeningBrackingAppeared_ = false;
        }
        if (c == U'(') {
            operators = 0;
            isOpeningBrackingAppeared_ = true;
        }
        operatorCounter_ = operators;
        // An operator is still waiting for its right operand, as in (2+).
        if (c == U')' && operators > 0) {
            return fail(InputError::inputParameterError);
        }
        if (isPoint(c)) {
            if (afterPoint) {
                return fail(InputError::toManyDots);
            }
            afterPoint = true;
        } else {
            afterPoint = false;
        }
        isDotInDigitAlready_ = afterPoint;
        // Until a digit or x follows the opening bracket, one minus is the only operator let
        // through: (-2) passes, (+2) and (--2) do not.
        if (isOpeningBrackingAppeared_) {
            if (c == U'+' || c == U'*' || c == U'/' || operators >= 1) {
                return fail(InputError::inputParameterError);
            }
        }
        if (isOperator(c)) {
            ++operators;
            operatorCounter_ = operators;
            if (operators > 2) {
                return fail(InputError::toManyOperators);
            }
            // A second operator in a row can only be a sign: 2*-3 passes and 2*+3 fails. A third
            // one, as in 2*--3, is already refused above.
            if (operators == 2 && c != U'-') {
                return fail(InputError::operatorFailure);
            }
        }

        if (!isPowerValid(p, c, n)) {
            return fail(InputError::powerOfError);
        }
        if (isUnclearDigitBracketCombination(p, c)) {
            return fail(InputError::unclearDigitBracketCombination);
        }

        // The variable.
        if (c == U'(' || isOperator(c) || c == U'^') {
            // An operator, an opening bracket or a power sign starts a new factor, which lifts the
            // block set by the last x. Hence the 2 in x^2 passes, while x2 and xx are refused.
            isXAllowed_ = true;
        }
        if (isVariable(c)) {
            if (!isXAllowed_) {
                return fail(InputError::toManyX);
            }
            isXAllowed_ = false;
        }
        if ((isDigit(c) || isPoint(c)) && !isXAllowed_) {
            return fail(InputError::digitBehindX);
        }
    }

    // Runs before the bracket count, so 2*( is reported for its last symbol and (2 for the missing
    // bracket.
    if (hasWrongLastSymbol(text)) {
        return fail(InputError::wrongLastSymbol);
    }
    if (brackets >= 1) {
        return fail(InputError::missingBrackets);
    }
    return std::nullopt;
}

} // namespace quarvel
