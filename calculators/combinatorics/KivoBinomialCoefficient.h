#pragma once

#include "calculators/frame/Solution.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"

#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// The binomial coefficient calculator: n! (mode 0) or n over k (mode 1), with every factorial
// written out and evaluated in decimals of 38 digits. One object serves one calculation, on the
// calculation's context; the steps follow the parser's input step, whose line is the summary.
class KivoBinomialCoefficient {
public:
    explicit KivoBinomialCoefficient(CalculationContext& context);

    // The failure names the fields by id.
    CalculationResult calculate(const std::optional<std::string>& kText, const std::string& kId,
                                const std::optional<std::string>& nText, const std::string& nId,
                                std::int64_t mode);

    // The parsed inputs, k then n, once calculate has read them.
    const std::optional<std::vector<Digit>>& allInputs() const { return allInputs_; }

    void writeFactorialSteps();
    void writeCoefficientSteps();

private:
    const Digit& k() const { return allInputs_->at(0); }
    const Digit& n() const { return allInputs_->at(1); }
    void add(std::string title, std::string latex);

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
    std::optional<std::vector<Digit>> allInputs_;
};

} // namespace quarvel
