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

// The missing term of a/b = c/d from the three given ones, each a whole number, decimal,
// fraction, π, e or a letter. Parsed by the context's input manager into the context's steps.
// One object per calculation.
class KivoRuleOfProportion {
public:
    explicit KivoRuleOfProportion(CalculationContext& context);

    // The steps (the collector's whole list) and the history summary, or the failure with the
    // fields at fault.
    CalculationResult calculate(const std::optional<std::string>& aText, std::int64_t aTag,
                                const std::optional<std::string>& bText, std::int64_t bTag,
                                const std::optional<std::string>& cText, std::int64_t cTag,
                                const std::optional<std::string>& dText, std::int64_t dTag);

    // The history summary of four typed texts, the missing term written as its letter
    // (\frac{3}{4} = \frac{c}{8}); a text that does not read is written "?".
    static std::string summaryLatex(const std::array<std::string, 4>& texts, int missingInput);

    // The terms (the sought one holding its value once solved), the sought position and whether
    // the terms are worked as fractions.
    const ProportionTerms& terms() const { return terms_; }
    int missingInput() const { return missingInput_; }
    bool withFraction() const { return withFraction_; }

private:
    std::optional<InputFailure> readInputs();
    void findMissingInput();
    void addSolutionSteps();

    KivoStringOutput& outputHelper_;
    KivoInputManager& inputManager_;
    KivoMathOperation& mathOperation_;
    bool withFraction_ = false;
    ProportionTerms terms_{Digit(std::nullopt, 1.0), Digit(std::nullopt, 1.0),
                           Digit(std::nullopt, 1.0), Digit(std::nullopt, 1.0)};
    std::array<std::string, 4> texts_;
    std::array<std::int64_t, 4> tags_{};
    int missingInput_ = 0;
    std::optional<ProportionSolution> solution_;
};

} // namespace quarvel
