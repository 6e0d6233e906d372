#pragma once

#include "calculators/frame/Solution.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"
#include "platform/foundation/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// The combinatorics calculator: the six counting questions for n objects, by mode
//   0 permutation without repetition  n!
//   1 permutation with repetition     n! / (k_1! · … · k_s!), k a list "2;3;1"
//   2 variation without repetition    n! / (n − k)!
//   3 variation with repetition       n^k
//   4 combination without repetition  n over k
//   5 combination with repetition     (n + k − 1) over k
// One object serves one calculation, on the calculation's context; the input line is the summary.
class KivoCombinatorics {
public:
    static constexpr int kModeCount = 6;

    explicit KivoCombinatorics(CalculationContext& context);

    // The failure names the fields by id.
    CalculationResult calculate(const std::optional<std::string>& kText, const std::string& kId,
                                const std::optional<std::string>& nText, const std::string& nId,
                                std::int64_t mode);

    // Appends the input step of the mode and returns its line.
    std::string inputLine(std::int64_t mode, const std::string& kText, const std::string& nText);
    void writeSteps(std::int64_t mode);

    void permutationWithoutRepetitionSteps();
    void permutationWithRepetitionSteps();
    void variationWithoutRepetitionSteps();
    void variationWithRepetitionSteps();
    void combinationWithoutRepetitionSteps();
    void combinationWithRepetitionSteps();

    // The parsed inputs: the k values (none in mode 0), then n.
    const std::vector<Digit>& allInputs() const { return allInputs_; }

private:
    std::optional<InputFailure> rangeError(std::int64_t mode, const std::string& kId,
                                           const std::string& nId,
                                           const std::vector<std::string>& allIds) const;
    void add(std::string title, std::string latex);

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
    std::vector<Digit> allInputs_;
};

// text extended by "\cdot " and the text of each value.
std::string factorialProductText(const std::vector<platform::Decimal>& values, std::string text);

} // namespace quarvel
