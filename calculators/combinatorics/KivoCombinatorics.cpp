#include "calculators/combinatorics/KivoCombinatorics.h"

#include "calculators/combinatorics/CountingSupport.h"
#include "core/InputFailure.h"
#include "core/LocalizedString.h"
#include "core/NumericRoutines.h"

#include <cmath>

namespace quarvel {

using namespace counting;

namespace {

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
    if (!text.empty() && text.back() == ';') {
        text.remove_suffix(1);
    }
    return text.empty() || text.front() == ';' || text.back() == ';' ||
           text.find(";;") != std::string_view::npos;
}

} // namespace

KivoCombinatorics::KivoCombinatorics()
    : operation_(KivoMathOperation::shared()), output_(KivoStringOutput::shared()) {}

void KivoCombinatorics::add(std::string title, std::string latex) {
    output_.addStep(std::move(title), std::move(latex));
}

CombinatoricsResult KivoCombinatorics::calculate(const std::optional<std::string>& kText,
                                                 const std::string& kId,
                                                 const std::optional<std::string>& nText,
                                                 const std::string& nId, std::int64_t mode) {
    const auto notEnough = std::string(rawValue(InputError::notEnoughInputValues));
    // Mode 0 counts n alone: whatever k holds is not looked at.
    const std::string k = mode == 0 ? std::string() : kText.value_or("");
    const std::string n = nText.value_or("");
    std::vector<std::string> missing;
    if (n.empty()) {
        missing.push_back(nId);
    }
    if (mode != 0 && k.empty()) {
        missing.push_back(kId);
    }
    if (!missing.empty()) {
        return StochasticsResult::failure(notEnough, missing);
    }
    auto texts = listPieces(k);
    if (mode != 0 && texts.empty()) {
        return StochasticsResult::failure(notEnough, {kId}); // only ";"
    }
    if (mode != 0 && hasEmptyEntry(k)) {
        return StochasticsResult::failure("emptyListEntry", {kId});
    }
    // A list is a count of mode 1 only; elsewhere k is one number.
    if (mode != 1 && texts.size() > 1) {
        return StochasticsResult::failure(std::string(rawValue(InputError::inputParameterError)),
                                          {kId});
    }
    std::vector<std::string> ids(texts.size(), kId);
    texts.push_back(n);
    ids.push_back(nId);

    operation_.setWithFraction(false);
    auto parsed = parseCounts(texts, ids, std::nullopt, mode == 0 ? 1 : 2);
    if (!parsed) {
        return parsed.error();
    }
    allInputs_ = std::move(parsed.value());
    for (std::size_t index = 0; index < allInputs_.size(); ++index) {
        // A text of brackets alone reads as no number.
        if (!allInputs_[index].z) {
            return StochasticsResult::failure(notEnough, {ids[index]});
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
    StochasticsResult result;
    result.latexString = inputLine(mode, k, n);
    writeSteps(mode);
    result.solutionSteps = output_.solutionSteps;
    return result;
}

std::optional<StochasticsResult>
KivoCombinatorics::rangeError(std::int64_t mode, const std::string& kId, const std::string& nId,
                              const std::vector<std::string>& allIds) const {
    const auto fail = [](std::string_view error, std::vector<std::string> ids) {
        return std::optional(StochasticsResult::failure(std::string(error), std::move(ids)));
    };
    const double n = *allInputs_.back().z;
    const double k = *allInputs_.front().z;
    switch (mode) {
    case 0:
        if (n > kLargestFactorial) {
            return fail(kFactorialBiggerThan100, {nId});
        }
        break;
    case 1: {
        double sum = 0;
        double largest = 0;
        for (std::size_t index = 0; index + 1 < allInputs_.size(); ++index) {
            sum += *allInputs_[index].z;
            largest = std::fmax(largest, *allInputs_[index].z);
        }
        if (sum != n) {
            return fail("sumOfAllKMustBeEqualToN", allIds);
        }
        if (sum > kLargestFactorial || largest > kLargestFactorial) {
            return fail(kFactorialBiggerThan100, {kId});
        }
        if (*allInputs_.at(1).z > kLargestFactorial) {
            return fail(kFactorialBiggerThan100, {nId});
        }
        break;
    }
    case 2:
    case 4:
        if (n < k) {
            return fail(kKBiggerThanN, allIds);
        }
        if (k > kLargestFactorial) {
            return fail(kFactorialBiggerThan100, {kId});
        }
        if (n > kLargestFactorial) {
            return fail(kFactorialBiggerThan100, {nId});
        }
        break;
    case 3:
        // The insert writes n once per unit of k.
        if (k > kLargestExponent) {
            return fail("mustBeAtMostX§1000", {kId});
        }
        if (!std::isfinite(std::pow(n, k))) {
            return fail("valuesToBig", allIds);
        }
        break;
    case 5:
        if (k == 0 && n == 0) {
            return fail("mustBeGreatherThanX§0", {kId});
        }
        if (k > kLargestRepetitionCount) {
            return fail("mustBeAtMostX§50", {kId});
        }
        if (n > kLargestRepetitionCount) {
            return fail("mustBeAtMostX§50", {nId});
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
