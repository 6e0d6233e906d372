#pragma once

#include "calculators/frame/Solution.h"
#include "calculators/probability/ProbabilityChartStyle.h"
#include "core/Digit.h"

#include <optional>
#include <string>
#include <vector>

namespace quarvel {

struct CalculationContext;
class KivoInputManager;
class KivoMathOperation;
class KivoStringOutput;

// The Bernoulli formula calculator: P(n, p, X=k) = C(n, k) · p^k · (1 − p)^(n − k) rounded to 5
// places and in percent, as a quick and a full solution in the context's step collector, with a
// histogram, the distribution function and, up to 10 trials, the probability tree. One object per
// calculation.
class KivoBernoulliFormula {
public:
    explicit KivoBernoulliFormula(CalculationContext& context,
                                  ProbabilityChartStyle chartStyle = {});

    static constexpr const char* inputTemplate = "p = %2 \\quad k = %0 \\quad n = %1";

    CalculationResult calculate(const std::optional<std::string>& kText, const std::string& kId,
                                const std::optional<std::string>& nText, const std::string& nId,
                                const std::optional<std::string>& pText, const std::string& pId);

    // The quick and the full solution; needs the three checked values in allInputs().
    void writeSolutionSteps();
    // Each one chart row, or none (an input missing, or more than 10 trials for the tree).
    std::optional<ChartRow> histogramChart() const;
    std::optional<ChartRow> distributionFunctionChart() const;
    std::optional<ChartRow> probabilityTreeChart() const;

    // k, n, p as parsed.
    const std::vector<Digit>& allInputs() const { return allInputs_; }

private:
    std::optional<double> inputValue(std::size_t index) const;
    void addStep(std::string title, std::string latexString);

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
    ProbabilityChartStyle chartStyle_;
    std::vector<Digit> allInputs_;
    std::string typedP_; // p as typed
};

} // namespace quarvel
