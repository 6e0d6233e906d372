#pragma once

#include "calculators/frame/Solution.h"
#include "core/Digit.h"
#include "core/KivoStringOutput.h"
#include "core/NumericRoutines.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

struct CalculationContext;
class KivoInputManager;
class KivoMathOperation;

// The given-values line of a mode for the five texts (α, H0, k1, k2, n); "" for an unknown mode.
std::string hypothesisTestInputFormat(std::int64_t mode, const std::vector<std::string>& texts);

// The shapes of the acceptance region in modes A and B, named after A.
enum class AcceptanceRegionShape {
    outside, // {X < k1} ∪ {X > k2}
    above,   // {X > k2}
    below,   // {X < k1}
    between, // {k1 <= X <= k2}
    atMost,  // {X <= k2}
    atLeast, // {k1 <= X}
};

// The type I error of a binomial test of H0 with sample size n. Modes A and B take an acceptance
// region through the bounds k1 and k2 and compute α = P(X outside it); modes C to F take α and a
// form of decision rule and search the critical value k with its two sets. One object per
// calculation; the steps go into the context's step collector. The solution holds every step,
// the given-values line as history summary and no chart rows.
class KivoHypothesisTestTypeIError {
public:
    // The modes, as the screen's segments number them.
    static constexpr std::int64_t modeA = 0; // A = {X < k1} ∪ {X > k2}
    static constexpr std::int64_t modeB = 1; // A = {k1 <= X <= k2}
    static constexpr std::int64_t modeC = 2; // largest k with P(X <= k) <= α
    static constexpr std::int64_t modeD = 3; // largest k with P(X < k) <= α
    static constexpr std::int64_t modeE = 4; // smallest k with P(X >= k) <= α
    static constexpr std::int64_t modeF = 5; // smallest k with P(X > k) <= α

    // The largest sample size; the searches add up to n + 1 terms of n factors each.
    static constexpr int maximumSampleSize = 1000;

    explicit KivoHypothesisTestTypeIError(CalculationContext& context);

    CalculationResult calculate(const std::optional<std::string>& alphaText,
                                const std::string& alphaId,
                                const std::optional<std::string>& h0Text, const std::string& h0Id,
                                const std::optional<std::string>& k1Text, const std::string& k1Id,
                                const std::optional<std::string>& k2Text, const std::string& k2Id,
                                const std::optional<std::string>& nText, const std::string& nId,
                                std::int64_t mode);

    // The computation of a mode on allInputs(); calculate runs it after the checks.
    void calculateMode(std::int64_t mode);

    // Modes A and B: one builder per shape of the acceptance region.
    void typeIErrorOutside();
    void typeIErrorAbove();
    void typeIErrorBelow();
    void typeIErrorBetween();
    void typeIErrorAtMost();
    void typeIErrorAtLeast();

    // Modes C to F.
    void criticalValueAtMost();
    void criticalValueBelow();
    void criticalValueAtLeast();
    void criticalValueAbove();

    // The five parsed inputs (α, H0, k1, k2, n) after a successful parse; empty before.
    const std::vector<Digit>& allInputs() const { return allInputs_; }
    int decimalPlaces() const { return decimalPlaces_; }

private:
    // The indexes of allInputs.
    static constexpr std::size_t alphaIndex = 0;
    static constexpr std::size_t h0Index = 1;
    static constexpr std::size_t k1Index = 2;
    static constexpr std::size_t k2Index = 3;
    static constexpr std::size_t nIndex = 4;

    void writeTypeIError(AcceptanceRegionShape shape);
    void addStep(std::string title, std::string latexString);
    bool isPresent(std::size_t index) const;
    double valueAt(std::size_t index) const;
    int wholeNumberAt(std::size_t index) const;
    std::string latexAt(std::size_t index) const;

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
    std::vector<Digit> allInputs_;
    std::vector<std::string> typedTexts_; // the inputs as typed
    int decimalPlaces_ = 5;
};

} // namespace quarvel
