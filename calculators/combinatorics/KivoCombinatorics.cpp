/*
 * Answers the counting questions by mode, from the typed texts to the finished steps. calculate
 * splits k into its entries, parses them together with n and refuses bad input in stages: missing
 * text, list form, entries without a number, values that are no counts, then the limits of the
 * mode in rangeError. Only after that does it write the input line and let writeSteps choose the
 * steps, because both append to the shared output_ in call order. allInputs_ carries the numbers
 * between the stages, with n last.
 */
#include "calculators/combinatorics/KivoCombinatorics.h"

#include "calculators/combinatorics/CountingSupport.h"
#include "core/InputFailure.h"
#include "core/LocalizedString.h"
#include "core/NumericRoutines.h"

#include <cmath>

namespace quarvel {

using namespace counting;

namespace {

// Applied to n and to k in mode 5, which keeps the upper number n + k - 1 at 99 or less.
constexpr double kLargestRepetitionCount = 50;
constexpr double kLargestExponent = 1000;

std::string modeName(std::int64_t mode) {
    switch (mode) {
    case 0:
        return LocalizedString::permutationWithoutRepetition();
    case 1:
        return LocalizedString::permutationWithRepetition();
    case 2:
        return LocalizedString::variationWithoutRepetition();
    case 3:
        return LocalizedString::variationWithRepetition();
    case 4:
        return LocalizedString::combinationWithoutRepetition();
    case 5:
        return LocalizedString::combinationWithRepetition();
    default:
        return {};
    }
}

// Empty pieces are dropped, so "2;;3" gives the same two pieces as "2;3". The gap no longer shows
// in the result, which is why calculate also runs hasEmptyEntry on the text itself.
std::vector<std::string> listPieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : text) {
        if (c == ';') {
            if (!piece.empty()) {
                pieces.push_back(piece);
            }
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

// An entry left empty between two ";" or before the first one; a single ";" at the end only
// closes the list.
bool hasEmptyEntry(std::string_view text) {
    // Just one closing ";" is taken off: "2;3;" passes, while "2;3;;" still ends in ";" and counts
    // as having an empty entry.
    if (!text.empty() && text.back() == ';') {
        text.remove_suffix(1);
    }
    return text.empty() || text.front() == ';' || text.back() == ';' ||
           text.find(";;") != std::string_view::npos;
}

} // namespace

KivoCombinatorics::KivoCombinatorics(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

void KivoCombinatorics::add(std::string title, std::string latex) {
    output_.addStep(std::move(title), std::move(latex));
}

CalculationResult KivoCombinatorics::calculate(const std::optional<std::string>& kText,
                                               const std::string& kId,
                                               const std::optional<std::string>& nText,
                                               const std::string& nId, std::int64_t mode) {
    const auto notEnough = InputError::notEnoughInputValues;
    // Mode 0 counts n alone: whatever k holds is not looked at.
    const std::string k = mode == 0 ? std::string() : kText.value_or("");
    const std::string n = nText.value_or("");
    // Both fields are checked before returning, so one failure can name n and k together.
    std::vector<std::string> missing;
    if (n.empty()) {
        missing.push_back(nId);
    }
    if (mode != 0 && k.empty()) {
        missing.push_back(kId);
    }
    if (!missing.empty()) {
        return InputFailure::withIds(notEnough, missing);
    }
    auto texts = listPieces(k);
    if (mode != 0 && texts.empty()) {
        return InputFailure::withIds(notEnough, {kId}); // only ";"
    }
    if (mode != 0 && hasEmptyEntry(k)) {
        return InputFailure::withIds(InputError::emptyListEntry, {kId});
    }
    // A list is a count of mode 1 only; elsewhere k is one number.
    if (mode != 1 && texts.size() > 1) {
        return InputFailure::withIds(InputError::inputParameterError, {kId});
    }
    // Each entry of the list carries the id of the one k field, so ids and texts match index for
    // index. For k = "2;3;1" and n = "6" the texts are 2, 3, 1, 6 and the ids three times kId,
    // then nId. In mode 0 only n is left.
    std::vector<std::string> ids(texts.size(), kId);
    texts.push_back(n);
    ids.push_back(nId);

    operation_.setWithFraction(false);
    auto parsed = parseCounts(inputManager_, texts, ids, std::nullopt, mode == 0 ? 1 : 2);
    if (!parsed) {
        return parsed.error();
    }
    allInputs_ = std::move(parsed.value());
    // rangeError reads each z it needs without a test, so a missing value has to be caught before
    // it.
    for (std::size_t index = 0; index < allInputs_.size(); ++index) {
        // A text of brackets alone reads as no number.
        if (!allInputs_[index].z) {
            return InputFailure::withIds(notEnough, {ids[index]});
        }
    }
    operation_.setWithFraction(false);
    // Counts only, before any step: no "-3! = 1" and no factorial of a fraction.
    if (auto error = countsError(allInputs_, ids)) {
        return std::move(*error);
    }
    if (auto error = rangeError(mode, kId, nId, ids)) {
        return std::move(*error);
    }
    Solution solution;
    // Takes the texts rather than the parsed numbers, so the line repeats the input as typed. It
    // must come before writeSteps for the input step to precede the calculation.
    solution.summary = inputLine(mode, k, n);
    writeSteps(mode);
    solution.steps = output_.solutionSteps;
    return solution;
}

std::optional<InputFailure>
KivoCombinatorics::rangeError(std::int64_t mode, const std::string& kId, const std::string& nId,
                              const std::vector<std::string>& allIds) const {
    const auto fail = [](InputError error, const std::vector<std::string>& ids) {
        return std::optional(InputFailure::withIds(error, ids));
    };
    const auto field = [](const std::string& id) {
        return std::vector{InputField{id, std::nullopt}};
    };
    // n is the last value and k the first. In mode 0 both are the same element, and only n is
    // used.
    const double n = *allInputs_.back().z;
    const double k = *allInputs_.front().z;
    switch (mode) {
    case 0:
        if (n > kLargestFactorial) {
            return fail(InputError::factorialBiggerThan100, {nId});
        }
        break;
    case 1: {
        double sum = 0;
        double largest = 0;
        // Stops before the last element, which is n and not part of the sum.
        for (std::size_t index = 0; index + 1 < allInputs_.size(); ++index) {
            sum += *allInputs_[index].z;
            largest = std::fmax(largest, *allInputs_[index].z);
        }
        // The entries have to use up all n objects: 2, 3 and 1 fit n = 6 only. This comes before
        // the limit, so 50 and 60 with n = 100 are reported as a wrong sum, not as too large.
        if (sum != n) {
            return fail(InputError::sumOfAllKMustBeEqualToN, allIds);
        }
        if (sum > kLargestFactorial || largest > kLargestFactorial) {
            return fail(InputError::factorialBiggerThan100, {kId});
        }
        if (*allInputs_.at(1).z > kLargestFactorial) {
            return fail(InputError::factorialBiggerThan100, {nId});
        }
        break;
    }
    case 2:
    case 4:
        // k = n is allowed and leaves n - k = 0. The test comes before the limits, so a k above n
        // gets this error whatever its size.
        if (n < k) {
            return fail(InputError::binomialCoefficientKBiggerThanN, allIds);
        }
        if (k > kLargestFactorial) {
            return fail(InputError::factorialBiggerThan100, {kId});
        }
        if (n > kLargestFactorial) {
            return fail(InputError::factorialBiggerThan100, {nId});
        }
        break;
    case 3:
        // The insert writes n once per unit of k.
        if (k > kLargestExponent) {
            return InputFailure::atMost(kLargestExponent, field(kId));
        }
        // The power has to fit a double: n = 1000 passes with k = 102 (10^306) but not with k =
        // 103 (10^309). The cap above is still needed, since n = 1 gives 1 for every k.
        if (!std::isfinite(std::pow(n, k))) {
            return fail(InputError::valuesToBig, allIds);
        }
        break;
    case 5:
        // With both at 0 the upper number n + k - 1 would be -1. One zero alone passes: n = 0 with
        // k = 1 gives 0.
        if (k == 0 && n == 0) {
            return InputFailure::greaterThan(0, field(kId));
        }
        if (k > kLargestRepetitionCount) {
            return InputFailure::atMost(kLargestRepetitionCount, field(kId));
        }
        if (n > kLargestRepetitionCount) {
            return InputFailure::atMost(kLargestRepetitionCount, field(nId));
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::string KivoCombinatorics::inputLine(std::int64_t mode, const std::string& kText,
                                         const std::string& nText) {
    std::string line;
    // A mode outside the table gives an empty line, yet the input step is still appended.
    if (mode >= 0 && mode < kModeCount) {
        line = R"(\text{)" + modeName(mode) + R"(} \\ n = )" + nText;
        if (mode == 1) {
            line += R"( \quad k = [)" + kText + "]";
        } else if (mode > 1) {
            line += R"( \quad k = )" + kText;
        }
    }
    add(LocalizedString::yourInput(), line);
    return line;
}

// Checks no limits itself: a caller other than calculate must have the inputs parsed and within
// rangeError's bounds. An unknown mode adds no steps.
void KivoCombinatorics::writeSteps(std::int64_t mode) {
    switch (mode) {
    case 0:
        permutationWithoutRepetitionSteps();
        break;
    case 1:
        permutationWithRepetitionSteps();
        break;
    case 2:
        variationWithoutRepetitionSteps();
        break;
    case 3:
        variationWithRepetitionSteps();
        break;
    case 4:
        combinationWithoutRepetitionSteps();
        break;
    case 5:
        combinationWithRepetitionSteps();
        break;
    default:
        break;
    }
}

} // namespace quarvel
