// Reading the typed sides into terms and brackets, and writing the equation back as LaTeX.

#include "calculators/equations/FindXCharacters.h"
#include "calculators/equations/KivoFindX.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <iterator>

namespace quarvel {

using findx::isDigit;
using findx::isPoint;

namespace {

// Whether "*", "/" or "(" follows the ")" that closes the bracket opened at the position. The
// closing bracket of this pair counts, not the first ")" after it: in '(x^2+(3))*x' the factor
// belongs to the outer bracket.
bool isFollowedByRightOperation(const std::vector<char32_t>& text, std::size_t position) {
    // The position must be that of a "(", which raises the depth to 1 before any ")" lowers it.
    // For '(x^2+(3))*x' the outer bracket returns to 0 at the second ")" and finds "*", while the
    // inner one finds ")" and gives false. A "(" right after counts as a multiplication.
    std::size_t depth = 0;
    for (std::size_t i = position; i < text.size(); ++i) {
        if (text[i] == U'(') {
            ++depth;
        } else if (text[i] == U')' && --depth == 0) {
            if (i + 1 >= text.size()) {
                return false;
            }
            const char32_t next = text[i + 1];
            return next == U'*' || next == U'/' || next == U'(';
        }
    }
    return false;
}

// An exponent of digits only that fits a 64-bit integer: "2.5" is unreadable, 2^63 too big.
std::optional<std::int64_t> readExponent(const std::string& buffer, InputError& error) {
    std::int64_t power = 0;
    const char* end = buffer.data() + buffer.size();
    const auto [last, result] = std::from_chars(buffer.data(), end, power);
    if (buffer.empty() || result != std::errc{} || last != end) {
        // from_chars reads past all digits even when the number is out of range, so last == end
        // separates a pure but too large number from one with a point in it. The error is written
        // only on failure.
        error = result == std::errc::result_out_of_range && last == end
                    ? InputError::valuesToBig
                    : InputError::inputParameterError;
        return std::nullopt;
    }
    return power;
}

} // namespace

// The output is held by reference and must outlive the calculator.
KivoFindX::KivoFindX(KivoStringOutput& output) : outputHelper_(output) {}

// The left side is read first because it sets the indexes at which terms and brackets of the right
// side begin. When both sides are faulty, only the left one is reported.
std::optional<InputFailure> KivoFindX::readTerms() {
    if (inputLeftText_.empty() && inputRightText_.empty()) {
        return sideFailure(InputError::notEnoughInputValues, std::nullopt);
    }
    if (auto failure = readSide(inputLeftText_, false, inputLeftTag_)) {
        return failure;
    }
    return readSide(inputRightText_, true, inputRightTag_);
}

// One pass over the side does what reading the terms, the brackets and assigning the terms to
// their brackets would do in three: a term is complete before the character that ends it opens
// or closes a bracket.
std::optional<InputFailure> KivoFindX::readSide(std::string_view term, bool isRight,
                                                std::int64_t tag) {
    // A side of 0 adds no terms; equationLatex writes a side without terms as "0".
    if (term == "0" || term == "-0") {
        return std::nullopt;
    }
    if (auto failure = checkSyntax(term, tag)) {
        return failure;
    }
    const auto failure = [tag](InputError error) { return sideFailure(error, tag); };
    const std::vector<char32_t> text = findx::characters(term);
    // Where this side's terms begin: a k equal to it means that the side has no term yet. While
    // the left side is read, firstDigitIndexForRight_ moves on with k, so the start is kept apart.
    const std::int64_t firstTerm = firstDigitIndexForRight_;

    std::int64_t k = firstTerm;
    std::string buffer;
    // Operator and sign read since the last term, waiting for the next term to take them.
    std::int64_t pendingOperator = 0;
    bool pendingNegative = false;
    bool exponentMode = false;

    std::int64_t nextInstance = firstInstanceIndexForRight_;
    std::int64_t depth = 0;
    std::optional<std::int64_t> currentInstance;
    // The terms made before each open bracket, to find brackets that hold no term ("()").
    std::vector<std::int64_t> termsAtOpening;
    std::vector<char32_t> history; // the characters before the current one, since the last "("

    // A typed number is kept exactly or refused; a divisor of 0 is refused at once.
    const auto makeTerm = [&](std::int64_t power) -> std::optional<InputError> {
        // An empty buffer means a bare x, whose coefficient is 1.
        const auto value = buffer.empty() ? FindXNumber(1) : FindXNumber::read(buffer);
        if (!value || allDigits_.size() >= maximumTerms) {
            return InputError::inputParameterError;
        }
        if (!value->isExact()) {
            return InputError::valuesToBig;
        }
        if (pendingOperator == 2 && value->isZero()) {
            return InputError::inputZeroInDenominator;
        }
        Digit digit;
        digit.value = *value;
        digit.index = k;
        digit.mathOperator = pendingOperator;
        digit.isNegative = pendingNegative;
        digit.isRight = isRight;
        digit.powerOfVariable = power;
        // currentInstance keeps its value after an outermost bracket closes, so the depth decides:
        // in '(x+1)+2' the 2 belongs to no bracket.
        if (depth >= 1) {
            digit.instanceIndex = currentInstance;
        }
        allDigits_[k] = digit;
        ++k;
        if (!isRight) {
            firstDigitIndexForRight_ = k;
        }
        // Cleared so that the next term starts as a plain addition unless a new operator is read.
        pendingOperator = 0;
        pendingNegative = false;
        buffer.clear();
        return std::nullopt;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // The x before "^" has already made its term with power 1; the digits that follow are
        // collected in the buffer and replace that power.
        if (c == U'^') {
            exponentMode = true;
            history.push_back(c);
            continue;
        }
        const bool isNumberPart = isDigit(c) || isPoint(c);
        if (isNumberPart) {
            buffer.push_back(static_cast<char>(c));
        }
        // A number ends at the first character that is not part of it, or with the text. '3x+2'
        // makes 3 with power 1 at the x, and 2 with power 0 at the end.
        if (!isNumberPart || i + 1 == text.size()) {
            bool finished = false;
            if (exponentMode) {
                InputError error = InputError::inputParameterError;
                const auto power = readExponent(buffer, error);
                // An exponent needs a term of this side to belong to; without this check k - 1
                // would reach into the other side or below the first index.
                if (!power || k == firstTerm) {
                    return failure(error);
                }
                allDigits_[k - 1].powerOfVariable = *power;
                buffer.clear();
                exponentMode = false;
                // An x that ends the exponent still has to make a term of its own, while any other
                // character has nothing more to finish.
                finished = c != U'x';
            }
            if (!finished && (c == U'x' || !buffer.empty())) {
                if (const auto error = makeTerm(c == U'x' ? 1 : 0)) {
                    return failure(*error);
                }
            }
        }

        if (c == U')') {
            // The number before ")" has been made into a term above, while the depth still counted
            // this bracket, so it is assigned to the right one.
            --depth;
            if (!termsAtOpening.empty()) {
                // No term was made since the matching "(", so the bracket is empty.
                if (termsAtOpening.back() == k) {
                    return failure(InputError::inputParameterError);
                }
                termsAtOpening.pop_back();
            }
            if (const Instance* closed = instanceWithIndex(currentInstance);
                closed != nullptr && closed->surroundingInstanceIndex) {
                currentInstance = closed->surroundingInstanceIndex;
            }
        } else if (c == U'(') {
            Instance instance;
            instance.index = nextInstance;
            instance.level = depth + 1;
            if (instance.level > 1) {
                // Searched from the newest bracket back: the latest one opened on the level above
                // is the one still open around this bracket. Brackets of the left side have lower
                // indexes and are met last.
                for (auto it = allInstances_.rbegin(); it != allInstances_.rend(); ++it) {
                    if (it->second.level == depth) {
                        instance.surroundingInstanceIndex = it->first;
                        break;
                    }
                }
            }
            depth = instance.level;
            // The character that many places before the "(", or 0 when the history does not reach
            // that far.
            const auto before = [&](std::size_t back) -> char32_t {
                return history.size() >= back ? history[history.size() - back] : 0;
            };
            const char32_t p1 = before(1);
            const char32_t p2 = before(2);
            const char32_t p3 = before(3);
            std::int64_t operation = 0;
            bool negative = false;
            // The operators before the bracket, the farther one first so that the nearer one can
            // overrule or complete it. In '2*-(x+1)' the "*" gives operation 1 and the "-" makes
            // the bracket negative; in '--(' the two signs cancel. A ")" directly before the "("
            // counts as "*".
            if (p2 == U'-') {
                negative = true;
            } else if (p2 == U'*') {
                operation = 1;
            } else if (p2 == U'/') {
                operation = 2;
            }
            if (p1 == U'+') {
                operation = 0;
            } else if (p1 == U'-') {
                negative = !negative;
            } else if (p1 == U'*' || p1 == U')') {
                operation = 1;
            } else if (p1 == U'/') {
                operation = 2;
            }
            if (operation != 0) {
                // A ")" up to three places back covers ')(', ')*(' and ')*-(', where the partner
                // is a bracket. This one is not stored yet, so the newest bracket on its level is
                // the one that has just closed. Otherwise the partner is the last term made.
                if (p1 == U')' || p2 == U')' || p3 == U')') {
                    for (auto it = allInstances_.rbegin(); it != allInstances_.rend(); ++it) {
                        if (it->second.level == instance.level) {
                            instance.operationInstancePartnerIndex = it->first;
                            break;
                        }
                    }
                } else if (k > firstTerm) {
                    instance.operationDigitPartnerIndex = k - 1;
                }
                // Nothing stands before it to take the operation (a character of no class).
                if (!instance.operationInstancePartnerIndex &&
                    !instance.operationDigitPartnerIndex) {
                    operation = 0;
                }
            }
            instance.leftOperation = operation;
            instance.isNegative = negative;
            instance.hasRightOperation = isFollowedByRightOperation(text, i);
            instance.isRight = isRight;
            allInstances_[instance.index] = instance;
            currentInstance = instance.index;
            // Compared with k at the closing bracket to find out whether a term was made in
            // between.
            termsAtOpening.push_back(k);
            ++nextInstance;
            if (!isRight) {
                firstInstanceIndexForRight_ = nextInstance;
            }
            // The operator and sign now belong to the bracket. Left pending, they would be applied
            // a second time to its first term, as the x in '2*(x+1)'.
            pendingOperator = 0;
            pendingNegative = false;
            history.clear();
            history.push_back(c);
            continue;
        }

        // Recorded only after the term before it is complete, since makeTerm uses up the pending
        // operator: in '2*3/4' the 3 is made with "*" before "/" is kept for the 4. Two minus
        // signs cancel.
        if (c == U'-') {
            pendingNegative = !pendingNegative;
        } else if (c == U'*') {
            pendingOperator = 1;
        } else if (c == U'/') {
            pendingOperator = 2;
        }
        history.push_back(c);
    }
    return std::nullopt;
}

// Writes the terms in index order, which puts the left side first, and derives the brackets from
// the change of bracket between neighbouring terms. isPlusOperatorAllowed_ is shared with
// openingBracketsLatex and is false where a term or bracket would otherwise begin with a needless
// "+".
std::string KivoFindX::equationLatex() {
    if (allDigits_.empty()) {
        return "0 = 0";
    }
    const bool hasLeftTerms = std::any_of(allDigits_.begin(), allDigits_.end(),
                                          [](const auto& entry) { return !entry.second.isRight; });
    std::string text = hasLeftTerms ? "" : "0 = ";
    isPlusOperatorAllowed_ = false;
    std::int64_t openBrackets = 0;
    std::optional<std::int64_t> currentInstance;
    bool rightReached = false;
    const auto closeBrackets = [&] {
        text.append(static_cast<std::size_t>(std::max<std::int64_t>(openBrackets, 0)), ')');
        openBrackets = 0;
    };

    for (const auto& [index, digit] : allDigits_) {
        if (digit.isRight && !rightReached) {
            rightReached = true;
            // Without left terms the text already starts with "0 = ", so a second "=" must not be
            // written.
            if (hasLeftTerms) {
                closeBrackets();
                text += " = ";
                isPlusOperatorAllowed_ = false;
                currentInstance.reset();
            }
        }
        const Instance* instance = instanceWithIndex(digit.instanceIndex);
        // A term outside all brackets closes whatever is open. When the bracket merely changes,
        // openingBracketsLatex writes the closing and opening ones, and the level of the new
        // bracket is then the number left open.
        if (instance == nullptr) {
            closeBrackets();
            currentInstance.reset();
        } else if (currentInstance != instance->index) {
            text = openingBracketsLatex(index, text);
            openBrackets = instance->level;
            currentInstance = instance->index;
        }

        if (digit.mathOperator == 2) {
            text += "/";
        } else if (digit.mathOperator == 1) {
            text += "\\cdot ";
        } else if (!digit.isNegative && isPlusOperatorAllowed_) {
            text += "+";
        }
        if (digit.isNegative) {
            text += "-";
        }
        // A coefficient of 1 is left out before x but written when the term is a plain number.
        if (digit.powerOfVariable == 0 || !digit.value.isOne()) {
            text += digit.value.latex();
        }
        if (digit.powerOfVariable == 1) {
            text += "x";
        } else if (digit.powerOfVariable != 0) {
            text += "x^{" + std::to_string(digit.powerOfVariable) + "}";
        }
        isPlusOperatorAllowed_ = true;
    }

    // The last term may stand in a bracket, and no later term closes it.
    const auto opening = std::count(text.begin(), text.end(), '(');
    const auto closing = std::count(text.begin(), text.end(), ')');
    if (opening > closing) {
        text.append(static_cast<std::size_t>(opening - closing), ')');
    }
    // No "=" means that there were left terms but no right ones.
    if (text.find('=') == std::string::npos) {
        text += " = 0";
    }
    return text;
}

// Adds to the text the brackets that close after the previous term and those that open before this
// one, with the operators and signs in front of them.
std::string KivoFindX::openingBracketsLatex(std::int64_t termIndex, const std::string& text) {
    const auto termIt = allDigits_.find(termIndex);
    const Instance* x =
        termIt == allDigits_.end() ? nullptr : instanceWithIndex(termIt->second.instanceIndex);
    const Instance* p = nullptr;
    // The first term of the right side has no predecessor here, because equationLatex has already
    // closed the brackets of the left side.
    if (termIt != allDigits_.begin() && termIndex != firstDigitIndexForRight_ &&
        termIt != allDigits_.end()) {
        p = instanceWithIndex(std::prev(termIt)->second.instanceIndex);
    }

    std::string result = text;
    std::string openings;
    const auto endsWithEquals = [&result] {
        return result.ends_with("=") || result.ends_with("= ");
    };
    // Walk both chains up, one level at a time, until they meet.
    while (x != nullptr || p != nullptr) {
        if (x == p) {
            break;
        }
        // Only the deeper chain moves, or both when they are level, so they meet at the innermost
        // common bracket, which stays open. In '((x+1)*(x+2))' the second x closes one bracket and
        // opens one with "\cdot " before it, and the outer bracket is not touched.
        const std::int64_t level = std::max(x ? x->level : 0, p ? p->level : 0);
        const bool pHere = p != nullptr && p->level == level;
        const bool xHere = x != nullptr && x->level == level;
        if (pHere) {
            if (!endsWithEquals()) {
                result += ")";
            }
            p = instanceWithIndex(p->surroundingInstanceIndex);
        }
        if (xHere) {
            std::string opening;
            if (x->leftOperation == 2) {
                opening = "/";
            } else if (x->leftOperation == 1) {
                opening = "\\cdot ";
            } else if (!x->isNegative && isPlusOperatorAllowed_) {
                opening = "+";
            }
            if (x->isNegative) {
                opening += "-";
            }
            opening += "(";
            // The walk goes from the inside out, so each further opening is put in front.
            openings = opening + openings;
            x = instanceWithIndex(x->surroundingInstanceIndex);
        }
        if (!pHere && !xHere) {
            break; // a broken chain; never loop on it
        }
    }
    // The permission for "+" does not change during the walk, so several brackets opened at once
    // each get one: '5+((x+1)*2+3)' first yields "+(+(" and becomes "+((". The search resumes at
    // the same place because the last "(" of one match can begin the next.
    for (std::size_t at = openings.find("(+("); at != std::string::npos;
         at = openings.find("(+(", at)) {
        openings.replace(at, 3, "((");
    }
    result += openings;
    // Right after an opening bracket a term takes no "+"; after a closing one it does.
    isPlusOperatorAllowed_ = !result.ends_with("(");
    return result;
}

} // namespace quarvel
