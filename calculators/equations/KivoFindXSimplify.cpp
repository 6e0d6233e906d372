// The simplification loop: choosing the group worked on, products and quotients of neighbours,
// like terms, and moving the right side over.

#include "calculators/equations/KivoFindX.h"

#include <algorithm>

namespace quarvel {

namespace {

// A zero result is positive and constant, whatever its factors were.
void normalizeZero(KivoFindX::Digit& digit) {
    // Without this, 0 * x^3 would keep power 3 and addLikeTerms could not pair it with a constant,
    // and a zero could be shown with a minus.
    if (digit.value.isZero()) {
        digit.isNegative = false;
        digit.powerOfVariable = 0;
    }
}

} // namespace

// Each pass looks at the digits afresh, picks one group and tries one kind of operation after
// another until one applies. True comes back only when no instance is left at the deepest level
// and the digits of the side have nothing more to combine.
bool KivoFindX::simplifySide(int side) {
    for (int pass = 0; pass < maximumPasses; ++pass) {
        const std::string text = equationLatex();
        // A pass that left the typeset equation unchanged adds no step. stepTextLength_ is not
        // reset here, so the limit counts text across both sides and across cycles.
        if (text != lastShownTerm_) {
            stepTextLength_ += text.size();
            if (stepTextLength_ > maximumStepText) {
                break;
            }
            outputHelper_.addStep(outputHelper_.nextStepTitle(""), text);
            lastShownTerm_ = text;
        }
        // Helpers report trouble through isError_, and some branches below continue after it was
        // raised; the next pass then ends here.
        if (isError_) {
            return false;
        }

        // Levels and instances are searched across the whole equation, so a call for one side may
        // also work on groups of the other. The side matters only once no instance is found.
        const std::optional<std::int64_t> instance = nextInstance(deepestLevel());
        const Group group = instance ? digitsOfInstance(*instance) : topLevelDigits(side);
        // Products must come before sums: in 2 + 3 * 4, adding first would give 5 * 4 = 20 instead
        // of 14.
        if (group.size() >= 2 && (applyDigitOperation(group) || addLikeTerms(group))) {
            continue;
        }
        if (isError_) {
            return false;
        }
        if (!instance) {
            return true;
        }
        if (applyLeftOperation(group, *instance) || isError_) {
            continue;
        }
        if (applyRightOperation(group, *instance) || isError_) {
            continue;
        }
        closeInstance(group, *instance);
    }
    // More passes or text than any typed equation needs: refuse rather than run on.
    isError_ = true;
    return false;
}

// Turns 2x = 4 into 2x - 4 = 0 by flipping the sign of each right digit. A moved digit leaves
// isFinished_ false, so calculate() simplifies once more; a call that finds the right side empty
// ends the cycle.
void KivoFindX::moveRightToLeft() {
    // Zeros go first, since a right side of just 0 would otherwise count as moved and cost another
    // cycle.
    std::erase_if(allDigits_, [](const auto& entry) { return entry.second.value.isZero(); });
    isFinished_ = true;
    for (auto& [index, digit] : allDigits_) {
        if (digit.isRight) {
            digit.isNegative = !digit.isNegative;
            digit.isRight = false;
            isFinished_ = false;
        }
    }
}

// Takes the first product or quotient and the digit before it, so 8 / 4 * 2 runs from the left: 8
// / 4 = 2, then 2 * 2 = 4 in a later pass. The result gets the right operand's index but the left
// operand's mathOperator, which keeps its link to what stands before it.
bool KivoFindX::applyDigitOperation(const Group& group) {
    const auto operation = std::find_if(group.begin(), group.end(), [](const auto& entry) {
        return entry.second.mathOperator == 1 || entry.second.mathOperator == 2;
    });
    if (operation == group.end() || operation == group.begin()) {
        return false;
    }
    const Digit& t = operation->second;
    const Digit& p = std::prev(operation)->second;
    if (t.fractionIndex || p.fractionIndex) {
        isError_ = true;
        return false;
    }
    const Digit result = combineDigits(p, t, static_cast<int>(t.mathOperator), false);
    // Checked before allDigits_ changes, so a failed operation leaves both operands in place.
    if (isError_) {
        return false;
    }
    // The group holds copies, so t and p stay valid while their entries are erased.
    allDigits_.erase(*t.index);
    allDigits_.erase(*p.index);
    allDigits_[*result.index] = result;
    return true;
}

// Adds one pair per call, highest power first: 3x^2 + x + 2x^2 becomes x + 5x^2, with the sum in
// the place of the second digit. Digits with a fractionIndex stay out.
bool KivoFindX::addLikeTerms(const Group& group) {
    std::map<std::int64_t, std::vector<const Digit*>, std::greater<>> byPower;
    for (const auto& [index, digit] : group) {
        if (!digit.fractionIndex) {
            byPower[digit.powerOfVariable].push_back(&digit);
        }
    }
    for (const auto& [power, digits] : byPower) {
        if (digits.size() >= 2) {
            const Digit& a = *digits[0];
            const Digit& b = *digits[1];
            const Digit result = combineDigits(a, b, 0, false);
            allDigits_.erase(*a.index);
            allDigits_[*result.index] = result;
            return true;
        }
    }
    return false;
}

// Operation 0 adds, 1 multiplies and 2 divides. The value carries the size and isNegative the
// sign, so both are worked out separately. After a failure a digit is still returned, and only
// isError_ tells that it must not be used.
KivoFindX::Digit KivoFindX::combineDigits(const Digit& a, const Digit& b, int operation,
                                          bool keepFirst) {
    Digit result = keepFirst ? a : b;
    if (operation == 0) {
        if (a.isNegative == b.isNegative) {
            result.value = a.value + b.value;
            result.isNegative = a.isNegative;
        } else {
            // Subtracts the negative size from the positive one: -5 and 3 give d = 3 - 5 = -2, so
            // value 2 and negative. A difference of 0 is marked negative too, until normalizeZero
            // below clears it.
            const FindXNumber d = b.isNegative ? a.value - b.value : b.value - a.value;
            result.isNegative = d.sign() <= 0;
            result.value = d.magnitude();
        }
        result.powerOfVariable = b.powerOfVariable;
    } else {
        std::int64_t power = 0;
        const bool overflow =
            operation == 1 ? __builtin_add_overflow(a.powerOfVariable, b.powerOfVariable, &power)
                           : __builtin_sub_overflow(a.powerOfVariable, b.powerOfVariable, &power);
        if (overflow) {
            fail(InputError::valuesToBig, b); // only absurd typed exponents get here
        }
        // Reported before the range check below, because fail() keeps the first failure and the
        // zero denominator is the more precise message.
        if (operation == 2 && b.value.isZero()) {
            fail(InputError::inputZeroInDenominator, b);
        }
        result.value = operation == 1 ? a.value * b.value : a.value / b.value;
        result.powerOfVariable = power;
        result.isNegative = a.isNegative != b.isNegative;
        // x^2 / x becomes x and no longer shows that x = 0 was undefined. solve() reads this flag
        // to exclude 0 from the solutions.
        if (operation == 2 && b.powerOfVariable != 0) {
            dividedByX_ = true;
        }
    }
    result.mathOperator = keepFirst || operation != 0 ? a.mathOperator : b.mathOperator;
    // A product or quotient of nonzero numbers that the double can no longer hold, too large
    // or so small that it became 0, would change the equation.
    const bool vanished =
        operation != 0 && result.value.isZero() && !a.value.isZero() && !b.value.isZero();
    if (!result.value.isFinite() || vanished) {
        fail(InputError::valuesToBig, b);
    }
    normalizeZero(result);
    if (keepFirst) {
        relinkPartner(a, b);
    }
    return result;
}

// The first failure stays and later ones only raise the flag again. The tag follows the side the
// digit is on now, so a digit moved by moveRightToLeft counts as left.
void KivoFindX::fail(InputError error, const Digit& digit) {
    isError_ = true;
    if (!failure_) {
        failure_ = sideFailure(error, digit.isRight ? inputRightTag_ : inputLeftTag_);
    }
}

std::int64_t KivoFindX::deepestLevel() const {
    std::int64_t level = 0;
    for (const auto& [index, digit] : allDigits_) {
        if (const Instance* instance = instanceWithIndex(digit.instanceIndex)) {
            level = std::max(level, instance->level);
        }
    }
    return level;
}

// Takes an unprocessed instance if the level has one, otherwise the first processed one, so
// processed groups are still returned until their level is empty.
std::optional<std::int64_t> KivoFindX::nextInstance(std::int64_t level) const {
    std::optional<std::int64_t> first;
    for (const auto& [index, instance] : allInstances_) {
        if (instance.level != level) {
            continue;
        }
        if (!instance.isProcessed) {
            return index;
        }
        if (!first) {
            first = index;
        }
    }
    return first;
}

KivoFindX::Group KivoFindX::digitsOfInstance(std::int64_t instanceIndex) const {
    Group group;
    for (const auto& [index, digit] : allDigits_) {
        if (digit.instanceIndex == instanceIndex) {
            group.emplace(index, digit);
        }
    }
    return group;
}

// Filters by side alone and does not look at instanceIndex; simplifySide calls it only when
// nextInstance has found nothing.
KivoFindX::Group KivoFindX::topLevelDigits(int side) const {
    Group group;
    for (const auto& [index, digit] : allDigits_) {
        if (digit.isRight == (side == 1)) {
            group.emplace(index, digit);
        }
    }
    return group;
}

// Null for an empty or unknown index. The pointer leads into allInstances_ and must not be used
// after that entry is erased.
const KivoFindX::Instance* KivoFindX::instanceWithIndex(std::optional<std::int64_t> index) const {
    if (!index) {
        return nullptr;
    }
    const auto it = allInstances_.find(*index);
    return it == allInstances_.end() ? nullptr : &it->second;
}

KivoFindX::Instance* KivoFindX::instanceWithIndex(std::optional<std::int64_t> index) {
    if (!index) {
        return nullptr;
    }
    const auto it = allInstances_.find(*index);
    return it == allInstances_.end() ? nullptr : &it->second;
}

} // namespace quarvel
