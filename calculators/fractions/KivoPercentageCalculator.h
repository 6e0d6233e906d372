#pragma once

#include "calculators/fractions/Proportion.h"
#include "calculators/frame/Solution.h"
#include "core/CalculationContext.h"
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

// part : whole = percentage : 100 for the one of the three left empty, solved as a proportion.
// The steps name the quantities by the LaTeX texts of "PCpart", "PCwhole" and "PCpercent".
// One object per calculation, on the steps and arithmetic of its context.
class KivoPercentageCalculator {
public:
    explicit KivoPercentageCalculator(CalculationContext& context);

    // The steps (the collector's whole list) and the history summary, or the failure with the
    // fields at fault.
    CalculationResult calculate(const std::optional<std::string>& partText, std::int64_t partTag,
                                const std::optional<std::string>& wholeText, std::int64_t wholeTag,
                                const std::optional<std::string>& percentText,
                                std::int64_t percentTag);

    // The history summary of the three typed texts, "?" for the sought one
    // (\frac{1}{?} = \frac{44}{100\%}); empty for a position that names no quantity.
    static std::string summaryLatex(const std::array<std::string, 3>& texts, int missingInput);

    // The terms (the sought one holding its value once solved), the sought position and whether
    // the terms are worked as fractions.
    const ProportionTerms& terms() const { return terms_; }
    int missingInput() const { return missingInput_; }
    bool withFraction() const { return withFraction_; }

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
