#pragma once

#include "calculators/fractions/Proportion.h"
#include "core/Digit.h"
#include "core/KivoInputManager.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// An error identifier with the tags of the fields at fault, or the steps and the four Digits.
struct PercentageCalculatorResult {
    std::optional<std::string> error;
    std::vector<std::int64_t> errorTags;
    std::optional<SolutionSteps> solutionSteps; // the collector's whole list; absent on error
    std::optional<Digit> a;                     // part
    std::optional<Digit> b;                     // whole
    std::optional<Digit> c;                     // percentage
    std::optional<Digit> d;                     // the hundred per cent
    bool withFraction = false;
    int missingInput = 0;
};

// part : whole = percentage : 100 for the one of the three left empty, solved as a proportion.
// The steps name the quantities by the LaTeX texts of "PCpart", "PCwhole" and "PCpercent".
// One object per calculation; the caller empties the shared collector before.
class KivoPercentageCalculator {
public:
    KivoPercentageCalculator();

    PercentageCalculatorResult
    calculate(const std::optional<std::string>& partText, std::int64_t partTag,
              const std::optional<std::string>& wholeText, std::int64_t wholeTag,
              const std::optional<std::string>& percentText, std::int64_t percentTag);

    // The history summary of the three typed texts, "?" for the sought one
    // (\frac{1}{?} = \frac{44}{100\%}); empty for a position that names no quantity.
    static std::string summaryLatex(const std::array<std::string, 3>& texts, int missingInput);

private:
    std::optional<InputFailure> readInputs();
    void computeMissingValue();
    void writeSolutionSteps();

    KivoStringOutput& outputHelper_;
    KivoInputManager& inputManager_;
    KivoMathOperation& mathOperation_;
    bool withFraction_ = false;
    std::string inputFormat_;
    int missingInput_ = 0;
    // Part, whole, percentage and the hundred per cent.
    ProportionTerms terms_{Digit(std::nullopt, 1.0), Digit(std::nullopt, 1.0),
                           Digit(std::nullopt, 1.0), Digit(std::nullopt, 1.0)};
    std::array<std::string, 3> texts_;
    std::array<std::int64_t, 3> tags_{};
    std::optional<ProportionSolution> solution_;
};

} // namespace quarvel
