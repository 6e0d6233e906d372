// Resolving a bracket once its own terms are simplified: what stands before it (a factor, a
// bracket, a minus), the factors after it, and finally dissolving it into what surrounds it.

#include "calculators/equations/KivoFindX.h"

#include <algorithm>

namespace quarvel {

// Takes what stands before the bracket into its terms: first a factor or a preceding bracket, then
// the minus sign, then the hand-over of the operation to whatever stood before the factor. False
// means either that nothing was pending or that the step was refused, and only isError_ tells the
// two apart.
bool KivoFindX::applyLeftOperation(const Group& group, std::int64_t instanceIndex) {
    Instance* bracket = instanceWithIndex(instanceIndex);
    if (bracket == nullptr || (bracket->leftOperation == 0 && !bracket->isNegative)) {
        return false;
    }
    const std::int64_t operation = bracket->leftOperation;
    std::optional<Digit> factor;
    // The partner is a term here. Division by a bracket (operation 2) is refused, as is a factor
    // that carries a fractionIndex.
    if (const auto partner = bracket->operationDigitPartnerIndex) {
        const auto it = allDigits_.find(*partner);
        // A factor that was used up elsewhere must not vanish silently from the equation.
        if (it == allDigits_.end() || operation == 2 ||
            (it->second.fractionIndex && operation == 1)) {
            isError_ = true;
            return false;
        }
        // A copy, because multiplyIntoInstance erases the stored term while passOnLeftOperation
        // still needs its index, operator and bracket.
        factor = it->second;
        if (operation == 1) {
            multiplyIntoInstance(*factor, group);
        }
    }
    if (const auto partner = bracket->operationInstancePartnerIndex) {
        if (operation == 2) {
            ++fractionIndexCounter_;
            isError_ = true;
            return false;
        }
        const Group partnerTerms = digitsOfInstance(*partner);
        if (operation == 1) {
            // expandInstances numbers the products from the partner's first index and shifts what
            // follows the group's last one, so all terms of the left bracket must come before
            // those of this one, and neither group may be empty.
            if (partnerTerms.empty() || group.empty() ||
                partnerTerms.rbegin()->first > group.begin()->first) {
                isError_ = true;
                return false;
            }
            expandInstances(partnerTerms, group, instanceIndex);
            if (Instance* left = instanceWithIndex(*partner)) {
                left->hasRightOperation = false;
            }
        }
    }
    bracket = instanceWithIndex(instanceIndex);
    if (bracket != nullptr && bracket->isNegative) {
        // The terms are fetched again because group still holds the values from before the
        // multiplication. negateInstance derives the new sign from the group it is given, so the
        // old copies would undo a sign the factor has just changed.
        negateInstance(digitsOfInstance(instanceIndex));
        bracket->isNegative = false;
    }
    passOnLeftOperation(instanceIndex, factor);
    return true;
}

// Multiplies the factor into each term of the group, or divides each term by it, and then removes
// the factor from the equation. In '1/2*(x+4)' the factor is 2, joined by "/", so the 4 becomes 2;
// the 1 is left for passOnLeftOperation to link.
void KivoFindX::multiplyIntoInstance(const Digit& factor, const Group& group) {
    // A factor joined by "/" to the term before it divides: '1/2*(x+4)' halves the bracket.
    const bool divides = factor.mathOperator == 2;
    for (const auto& [index, digit] : group) {
        const Digit combined = divides ? combineDigits(digit, factor, 2, false)
                                       : combineDigits(factor, digit, 1, false);
        // Only value, sign and power come from the combination; the term keeps its own index,
        // operator and bracket, so its place in the equation does not change.
        Digit product = digit;
        product.value = combined.value;
        product.isNegative = combined.isNegative;
        product.powerOfVariable = combined.powerOfVariable;
        allDigits_[index] = product;
    }
    allDigits_.erase(*factor.index);
}

// Each index in the group must still be in allDigits_, since operator[] would otherwise insert an
// empty term.
void KivoFindX::negateInstance(const Group& group) {
    for (const auto& [index, digit] : group) {
        allDigits_[index].isNegative = !digit.isNegative;
    }
}

// Settles what the bracket is joined to once its factor is used up. Without a term as partner, or
// when the factor began its product, as the 2 in '3+2*(x+1)', nothing is left to multiply and the
// link is dropped.
void KivoFindX::passOnLeftOperation(std::int64_t instanceIndex,
                                    const std::optional<Digit>& factor) {
    Instance* bracket = instanceWithIndex(instanceIndex);
    if (bracket == nullptr) {
        return;
    }
    const auto release = [bracket] {
        bracket->leftOperation = 0;
        bracket->operationDigitPartnerIndex.reset();
        bracket->operationInstancePartnerIndex.reset();
    };
    if (!bracket->operationDigitPartnerIndex || !factor) {
        release();
        bracket->isNegative = false;
        return;
    }
    if (factor->mathOperator != 1 && factor->mathOperator != 2) {
        release();
        return;
    }
    // The factor was itself joined by "*" or "/" to the term before it: the bracket takes
    // that term, or its bracket, as its new partner, to be multiplied with it. A divisor has
    // already divided the bracket, so what stood before it is a factor too.
    bracket->leftOperation = 1;
    bracket->operationDigitPartnerIndex.reset();
    bracket->operationInstancePartnerIndex.reset();
    // The factor is already erased, so lower_bound finds the term after its old place and the one
    // before that is the factor's left neighbour. In '3*2*(x+1)' the 2 is gone and the 3 becomes
    // the new partner.
    const auto after = allDigits_.lower_bound(*factor->index);
    if (after == allDigits_.begin()) {
        bracket->leftOperation = 0;
        return;
    }
    const Digit& previous = std::prev(after)->second;
    const Instance* previousBracket = instanceWithIndex(previous.instanceIndex);
    const Instance* factorBracket = instanceWithIndex(factor->instanceIndex);
    // A neighbour in the same bracket as the factor, or outside any bracket like it, is a plain
    // term. A neighbour in a bracket beside this one stands for that whole bracket, so the bracket
    // becomes the partner. Any other neighbour gives no valid link and stops the calculation.
    if (previousBracket == factorBracket) {
        bracket->operationDigitPartnerIndex = previous.index;
    } else if (previousBracket != nullptr &&
               previousBracket->surroundingInstanceIndex == bracket->surroundingInstanceIndex) {
        bracket->operationInstancePartnerIndex = previousBracket->index;
    } else {
        isError_ = true;
    }
}

// Replaces two adjacent brackets by the products of their terms, all placed in the right bracket.
// '(x+1)*(x+2)' gives four products, in the order x*x, x*2, 1*x, 1*2. The terms are then
// renumbered, because the number of products rarely equals the number of terms they replace.
void KivoFindX::expandInstances(const Group& partner, const Group& group,
                                std::int64_t instanceIndex) {
    std::vector<Digit> products;
    products.reserve(partner.size() * group.size());
    for (const auto& [qIndex, q] : partner) {
        for (const auto& [gIndex, g] : group) {
            Digit product = combineDigits(q, g, 1, false);
            product.instanceIndex = instanceIndex;
            products.push_back(product);
        }
    }
    // The same as asking whether more than maximumTerms terms would remain, since the terms of
    // both brackets disappear. The check comes before allDigits_ and the brackets are changed.
    if (allDigits_.size() + products.size() > maximumTerms + partner.size() + group.size()) {
        isError_ = true;
        return;
    }
    const std::int64_t first = partner.begin()->first;
    const std::int64_t last = group.rbegin()->first;
    // The products carry the right bracket's index, so the left bracket has no terms any more and
    // goes away.
    if (const auto left = partner.begin()->second.instanceIndex) {
        allInstances_.erase(*left);
    }
    if (Instance* bracket = instanceWithIndex(instanceIndex)) {
        bracket->leftOperation = 0;
        bracket->operationInstancePartnerIndex.reset();
    }

    // Terms between the two brackets that belong to neither keep their place after the
    // products, so that the written order stays the order of the indexes.
    Digits rebuilt;
    // Old index to new index of each term that is kept but renumbered, needed below to correct the
    // brackets that point to such a term.
    std::map<std::int64_t, std::int64_t> moved;
    std::int64_t next = first;
    for (Digit& product : products) {
        product.index = next;
        rebuilt[next++] = product;
    }
    for (const auto& [index, digit] : allDigits_) {
        if (index < first) {
            rebuilt[index] = digit;
        } else if (index <= last && !partner.contains(index) && !group.contains(index)) {
            moved[index] = next;
            Digit kept = digit;
            kept.index = next;
            rebuilt[next++] = kept;
        }
    }
    // How far the terms after the right bracket move. Two brackets of three terms at indexes 0 to
    // 5 give nine products at 0 to 8, so the shift is 9 - 6 = 3 and the term at 6 goes to 9. With
    // one term each the shift is -1 and the gap closes.
    const std::int64_t shift = next - (last + 1);
    for (const auto& [index, digit] : allDigits_) {
        if (index > last) {
            moved[index] = index + shift;
            Digit kept = digit;
            kept.index = index + shift;
            rebuilt[index + shift] = kept;
        }
    }
    allDigits_ = std::move(rebuilt);
    // Only links to terms need this; links between brackets use bracket indexes, which stay as
    // they are.
    for (auto& [index, bracket] : allInstances_) {
        if (const auto partnerIndex = bracket.operationDigitPartnerIndex) {
            if (const auto it = moved.find(*partnerIndex); it != moved.end()) {
                bracket.operationDigitPartnerIndex = it->second;
            }
        }
    }
}

// Takes the factors written after the bracket into each of its terms, from left to right:
// '(2x+4)*3/2' goes through 6x+12 to 3x+6. False means nothing was pending or, with isError_ set,
// a refusal.
bool KivoFindX::applyRightOperation(const Group& group, std::int64_t instanceIndex) {
    Instance* bracket = instanceWithIndex(instanceIndex);
    if (bracket == nullptr || !bracket->hasRightOperation) {
        return false;
    }
    const std::optional<std::int64_t> surrounding = bracket->surroundingInstanceIndex;
    std::vector<Digit> factors;
    if (!group.empty()) {
        for (auto it = allDigits_.upper_bound(group.rbegin()->first); it != allDigits_.end();
             ++it) {
            const Digit& r = it->second;
            // The run of factors ends at the first term not joined by "*" or "/", or at the end of
            // the surrounding bracket. The first term of a following bracket has operator 0, so in
            // '(x+1)*(x+2)' nothing is collected and applyLeftOperation of the second bracket does
            // the product.
            if ((r.mathOperator != 1 && r.mathOperator != 2) ||
                (surrounding && r.instanceIndex != surrounding)) {
                break;
            }
            factors.push_back(r);
        }
    }
    for (const auto& [index, original] : group) {
        Digit g = allDigits_[index];
        for (const Digit& r : factors) {
            if (g.fractionIndex || r.fractionIndex) {
                isError_ = true;
                return false;
            }
            g = combineDigits(g, r, static_cast<int>(r.mathOperator), true);
        }
        allDigits_[index] = g;
    }
    // Erased only after the loop, because each term of the bracket needs the same factors.
    for (const Digit& r : factors) {
        allDigits_.erase(*r.index);
    }
    if (Instance* same = instanceWithIndex(instanceIndex)) {
        same->hasRightOperation = false;
    }
    return true;
}

// A bracket whose partner was the factor just taken in is re-linked to the term that took it.
void KivoFindX::relinkPartner(const Digit& kept, const Digit& removed) {
    // The removed term must have its index set, since two empty optionals compare equal and a
    // bracket without a partner would match. Only the first bracket found is changed.
    for (auto& [index, bracket] : allInstances_) {
        if (bracket.operationDigitPartnerIndex != removed.index) {
            continue;
        }
        const Instance* x = instanceWithIndex(kept.instanceIndex);
        const Instance* y = instanceWithIndex(removed.instanceIndex);
        const std::int64_t xLevel = x != nullptr ? x->level : 0;
        const std::int64_t yLevel = y != nullptr ? y->level : 0;
        // A factor taken into a deeper term, as the 2 of '(x+1)*2*(x+3)' into the first bracket,
        // leaves that bracket as the partner. On the same level the kept term itself is the
        // partner; if the kept term lies less deep, the link stays.
        if (xLevel > yLevel) {
            bracket.operationInstancePartnerIndex = x->index;
            bracket.operationDigitPartnerIndex.reset();
        } else if (xLevel == yLevel) {
            bracket.operationDigitPartnerIndex = kept.index;
        }
        return;
    }
}

void KivoFindX::closeInstance(const Group& group, std::int64_t instanceIndex) {
    Instance* bracket = instanceWithIndex(instanceIndex);
    if (bracket == nullptr) {
        return;
    }
    // The first call only marks the bracket, so it dissolves at the second call at the earliest,
    // and only when no operation or minus is still pending on it.
    if (!bracket->isProcessed) {
        bracket->isProcessed = true;
        return;
    }
    if (bracket->leftOperation != 0 || bracket->hasRightOperation || bracket->isNegative) {
        return;
    }
    const Instance* surrounding = instanceWithIndex(bracket->surroundingInstanceIndex);
    const std::optional<std::int64_t> target =
        surrounding != nullptr ? std::optional<std::int64_t>(surrounding->index) : std::nullopt;
    // The terms move one bracket outwards, or out of all brackets, before the bracket is erased;
    // otherwise they would name a bracket that no longer exists. Their indexes and operators stay.
    for (const auto& [index, digit] : group) {
        allDigits_[index].instanceIndex = target;
    }
    allInstances_.erase(instanceIndex);
}

} // namespace quarvel
