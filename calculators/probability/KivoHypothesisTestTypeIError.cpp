/*
 * Turns five typed texts into a checked binomial test calculation and hands it to the step builder
 * that fits. calculate keeps texts and ids in one shared order (α, H0, k1, k2, n), refuses missing
 * fields, parses, then checks ranges from probabilities through bound order to whole numbers. The
 * first check that fails ends the call before any builder runs. The parsed digits and typed texts
 * stay in the object, where calculateMode and the small readers find them by index, so a
 * successful parse has to come first.
 */
#include "calculators/probability/KivoHypothesisTestTypeIError.h"

#include "calculators/probability/ProbabilityModelSupport.h"
#include "core/CalculationContext.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LatexNumberText.h"
#include "core/NumberRule.h"

#include <array>
#include <cmath>
#include <utility>

namespace quarvel {

namespace {

InputFailure failure(InputError error, std::vector<std::string> ids) {
    return InputFailure::withIds(error, ids);
}

InputFailure betweenZeroAndOne(const std::string& id) {
    return InputFailure::betweenInclusive(0, 1, {fieldWithId(id)});
}

InputFailure greaterThanZero(const std::string& id) {
    return InputFailure::greaterThan(0, {fieldWithId(id)});
}

bool usesBounds(std::int64_t mode) {
    return mode == KivoHypothesisTestTypeIError::modeA ||
           mode == KivoHypothesisTestTypeIError::modeB;
}

// Relies on modeC to modeF being consecutive numbers; a mode numbered between them would count as
// needing α too.
bool usesAlpha(std::int64_t mode) {
    return mode >= KivoHypothesisTestTypeIError::modeC &&
           mode <= KivoHypothesisTestTypeIError::modeF;
}

// A probability: 0 and 1 included; NaN is none.
bool isProbability(double value) {
    return value >= 0.0 && value <= 1.0;
}

} // namespace

// The placeholders %0 to %4 follow the order of texts, so %2 is k1 and %3 is k2. An empty bound
// picks a template without its placeholder: mode A with only k2 = 7 shows {X > 7}. With both
// bounds empty the k1 branch would win, but calculate refuses that input earlier.
std::string hypothesisTestInputFormat(std::int64_t mode, const std::vector<std::string>& texts) {
    // An index past the end counts as empty, so a short vector is not read out of range.
    const auto isEmpty = [&texts](std::size_t index) {
        return index >= texts.size() || texts[index].empty();
    };
    const bool k1Empty = isEmpty(2);
    const bool k2Empty = isEmpty(3);
    switch (mode) {
    case KivoHypothesisTestTypeIError::modeA:
        if (k1Empty) {
            return "H_{0} = %1 \\quad n = %4 \\\\ A = \\{X > %3 \\}";
        }
        if (k2Empty) {
            return "H_{0} = %1 \\quad n = %4 \\\\ A = \\{X < %2 \\}";
        }
        return "H_{0} = %1 \\quad n = %4 \\\\ A = \\{X < %2 \\} \\cup \\{X > %3 \\}";
    case KivoHypothesisTestTypeIError::modeB:
        if (k1Empty) {
            return "H_{0} = %1 \\quad n = %4 \\\\ A = \\{X \\leq %3 \\}";
        }
        if (k2Empty) {
            return "H_{0} = %1 \\quad n = %4 \\\\ A = \\{%2 \\leq X \\}";
        }
        return "H_{0} = %1 \\quad n = %4 \\\\ A = \\{%2 \\leq X \\leq %3 \\}";
    case KivoHypothesisTestTypeIError::modeC:
        return "H_{0} = %1 \\quad n = %4 \\quad \\alpha = %0 \\\\ P(X \\leq k) \\leq \\alpha";
    case KivoHypothesisTestTypeIError::modeD:
        return "H_{0} = %1 \\quad n = %4 \\quad \\alpha = %0 \\\\ P(X < k) \\leq \\alpha";
    case KivoHypothesisTestTypeIError::modeE:
        return "H_{0} = %1 \\quad n = %4 \\quad \\alpha = %0 \\\\ P(X \\geq k) \\leq \\alpha";
    case KivoHypothesisTestTypeIError::modeF:
        return "H_{0} = %1 \\quad n = %4 \\quad \\alpha = %0 \\\\ P(X > k) \\leq \\alpha";
    default:
        return {};
    }
}

// The object keeps references to the context's members, so these must outlive it.
KivoHypothesisTestTypeIError::KivoHypothesisTestTypeIError(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

CalculationResult KivoHypothesisTestTypeIError::calculate(
    const std::optional<std::string>& alphaText, const std::string& alphaId,
    const std::optional<std::string>& h0Text, const std::string& h0Id,
    const std::optional<std::string>& k1Text, const std::string& k1Id,
    const std::optional<std::string>& k2Text, const std::string& k2Id,
    const std::optional<std::string>& nText, const std::string& nId, std::int64_t mode) {
    // Both are emptied first, so that after a failed call isPresent finds nothing left over from
    // an earlier one.
    allInputs_.clear();
    typedTexts_.clear();
    std::vector<std::string> texts{alphaText.value_or(""), h0Text.value_or(""), k1Text.value_or(""),
                                   k2Text.value_or(""), nText.value_or("")};
    const std::vector<std::string> ids{alphaId, h0Id, k1Id, k2Id, nId};
    operation_.setWithFraction(false);

    // A lower bound 0 and an upper bound n bound nothing in mode B.
    if (mode == modeB) {
        // This compares text, not value, and runs before the missing-field check. With k1 = "0",
        // k2 = "10" and n = "10" both bounds are cleared, and mode B then reports k1 and k2 as
        // missing.
        if (texts[k1Index] == "0") {
            texts[k1Index].clear();
        }
        if (!texts[k2Index].empty() && texts[k2Index] == texts[nIndex]) {
            texts[k2Index].clear();
        }
    }

    // What each mode needs: H0 and n always, α in C to F, a bound in A and B.
    const auto missingFields = [&](const auto& isGiven) {
        std::vector<std::string> missing;
        // One bound is enough. When neither is given, both k1 and k2 are reported, since either
        // could fill the gap.
        const bool boundGiven = isGiven(k1Index) || isGiven(k2Index);
        for (std::size_t index = 0; index < ids.size(); ++index) {
            const bool needed =
                index == h0Index || index == nIndex || (index == alphaIndex && usesAlpha(mode)) ||
                ((index == k1Index || index == k2Index) && usesBounds(mode) && !boundGiven);
            if (needed && !isGiven(index)) {
                missing.push_back(ids[index]);
            }
        }
        return missing;
    };
    if (auto missing = missingFields([&texts](std::size_t index) { return !texts[index].empty(); });
        !missing.empty()) {
        return failure(InputError::notEnoughInputValues, std::move(missing));
    }

    // The collector may already hold steps, so the place of the coming input step is noted before
    // the parse; the summary is read from there.
    const std::size_t inputStepIndex = output_.solutionSteps.size();
    auto parsed = parseProbabilityInputs(
        std::vector<std::optional<std::string>>(texts.begin(), texts.end()), ids,
        hypothesisTestInputFormat(mode, texts), 0, // presence is checked per mode above
        inputManager_);
    if (!parsed) {
        return parsed.error();
    }
    // Filled only after a successful parse. typedTexts_ takes the texts after the mode B clearing,
    // so both vectors share the same indexes and latexAt can pair them.
    allInputs_ = std::move(parsed).value();
    typedTexts_ = texts;

    // A text such as "()" holds characters but no number.
    if (auto missing = missingFields([this](std::size_t index) { return isPresent(index); });
        !missing.empty()) {
        return failure(InputError::notEnoughInputValues, std::move(missing));
    }
    // Reads the number z alone, where valueAt gives the value of the whole input. The fallback 0
    // plays no part below, as each use is guarded by a presence flag.
    const auto z = [this](std::size_t index) { return allInputs_[index].z.value_or(0.0); };
    // α is not required in modes A and B, but if it is given there it must still be a probability.
    const bool hasAlpha = isPresent(alphaIndex);
    const bool hasH0 = isPresent(h0Index);
    const bool hasK1 = isPresent(k1Index);
    const bool hasK2 = isPresent(k2Index);
    const bool hasN = isPresent(nIndex);

    // A probability is checked by its value: 2/3 is one, 0.5/0.1 is none.
    if (hasAlpha && !isProbability(valueAt(alphaIndex))) {
        return betweenZeroAndOne(alphaId);
    }
    if (hasH0 && !isProbability(valueAt(h0Index))) {
        return betweenZeroAndOne(h0Id);
    }
    // Written as a negated comparison so that NaN is refused as well.
    if (hasN && !(z(nIndex) > 0.0)) {
        return greaterThanZero(nId);
    }
    // X counts from 0, so {X < k1} would hold no outcome with k1 = 0.
    if (mode == modeA && hasK1 && !(z(k1Index) > 0.0)) {
        return greaterThanZero(k1Id);
    }
    // These bounds are typed values; the message names them as numbers.
    if (mode == modeA && hasK2 && hasN && z(k2Index) == z(nIndex)) {
        return InputFailure::lessThan(valueAt(nIndex), {fieldWithId(k2Id)});
    }
    // Equal bounds are refused too: k1 = 5 with k2 = 5 reports that k1 must be less than 5.
    if (hasK1 && hasK2 && z(k2Index) <= z(k1Index)) {
        return InputFailure::lessThan(valueAt(k2Index), {fieldWithId(k1Id)});
    }
    // Mode A refuses k2 = n above; elsewhere n itself is allowed.
    if (hasN && hasK2 && z(nIndex) < z(k2Index)) {
        // With n = 10 and k2 = 12, mode A asks for less than 10 and the other modes for at most
        // 10.
        return mode == modeA ? InputFailure::lessThan(valueAt(nIndex), {fieldWithId(k2Id)})
                             : InputFailure::atMost(valueAt(nIndex), {fieldWithId(k2Id)});
    }

    // The computations count outcomes: bounds and n are whole, n is bounded for the searches,
    // and every bound lies between 0 and n.
    for (const std::size_t index : {k1Index, k2Index, nIndex}) {
        if (isPresent(index) && !isWhole(valueAt(index))) {
            return failure(InputError::mustBeWholeNumber, {ids[index]});
        }
    }
    if (valueAt(nIndex) > maximumSampleSize) {
        return InputFailure::atMost(maximumSampleSize, {fieldWithId(nId)});
    }
    // A bound typed as "0" was cleared above. Another spelling such as "0.0" arrives here, where
    // k1 ≤ X would hold for every outcome.
    if (mode == modeB && hasK1 && !(valueAt(k1Index) > 0.0)) {
        return greaterThanZero(k1Id);
    }
    // k2 = 0 itself is allowed: {X ≤ 0} still holds one outcome.
    if (hasK2 && valueAt(k2Index) < 0.0) {
        return failure(InputError::mustNotBeNegative, {k2Id});
    }
    // Only a lone k1 needs this; with both bounds the checks above compare k1 with k2 and k2 with
    // n. k1 = n passes.
    if (hasK1 && !hasK2 && valueAt(k1Index) > valueAt(nIndex)) {
        return InputFailure::atMost(valueAt(nIndex), {fieldWithId(k1Id)});
    }

    Solution solution;
    solution.summary = output_.solutionSteps.at(inputStepIndex).at("latexString");
    calculateMode(mode);
    // Copied after calculateMode, because the builders append their steps to the collector.
    solution.steps = output_.solutionSteps;
    return solution;
}

// Callable without calculate, so it does nothing until all five inputs are there. The missing
// bound chooses the shape, testing k1 first as hypothesisTestInputFormat does; the two must agree,
// or the given-values line would show another region than the one computed.
void KivoHypothesisTestTypeIError::calculateMode(std::int64_t mode) {
    if (allInputs_.size() <= nIndex) {
        return;
    }
    const bool hasK1 = isPresent(k1Index);
    const bool hasK2 = isPresent(k2Index);
    switch (mode) {
    case modeA:
        if (!hasK1) {
            typeIErrorAbove();
        } else if (!hasK2) {
            typeIErrorBelow();
        } else {
            typeIErrorOutside();
        }
        break;
    case modeB:
        if (!hasK1) {
            typeIErrorAtMost();
        } else if (!hasK2) {
            typeIErrorAtLeast();
        } else {
            typeIErrorBetween();
        }
        break;
    case modeC:
        criticalValueAtMost();
        break;
    case modeD:
        criticalValueBelow();
        break;
    case modeE:
        criticalValueAtLeast();
        break;
    case modeF:
        criticalValueAbove();
        break;
    default:
        break;
    }
}

void KivoHypothesisTestTypeIError::addStep(std::string title, std::string latexString) {
    output_.addStep(std::move(title), std::move(latexString));
}

bool KivoHypothesisTestTypeIError::isPresent(std::size_t index) const {
    return index < allInputs_.size() && allInputs_[index].z.has_value();
}

// A missing input reads as 0, so a caller that must tell it from a typed 0 asks isPresent first.
double KivoHypothesisTestTypeIError::valueAt(std::size_t index) const {
    return index < allInputs_.size() ? allInputs_[index].value().value_or(0.0) : 0.0;
}

int KivoHypothesisTestTypeIError::wholeNumberAt(std::size_t index) const {
    // The checks keep bounds and n between 0 and maximumSampleSize; the clamp keeps a direct
    // caller's other values inside int.
    const double value = std::trunc(valueAt(index));
    // The negated test also catches NaN. Limits are applied before the cast, since casting a
    // double outside the range of int is undefined: -3 gives 0, 2.7 gives 2 and 5000 gives 1000.
    if (!(value >= 0.0)) {
        return 0;
    }
    return value > maximumSampleSize ? maximumSampleSize : static_cast<int>(value);
}

std::string KivoHypothesisTestTypeIError::latexAt(std::size_t index) const {
    if (!isPresent(index)) {
        return std::string(missingNumberLatex);
    }
    return typedInputLatex(digitLatex(allInputs_[index]),
                           index < typedTexts_.size() ? typedTexts_[index] : std::string());
}

} // namespace quarvel
