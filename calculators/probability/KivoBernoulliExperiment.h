#pragma once

#include "calculators/frame/Solution.h"
#include "calculators/probability/ProbabilityChartStyle.h"
#include "core/Digit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

struct CalculationContext;
class KivoInputManager;
class KivoMathOperation;
class KivoStringOutput;

// The Bernoulli experiment calculator: from the counts of successes and failures (mode 0) or
// from p or q (mode 1) to both probabilities, their percentages, expected value, variance,
// standard deviation and the distribution, as titled LaTeX steps in the context's step collector,
// with a histogram, a distribution-function chart and the typeset distribution function. One object
// per calculation.
class KivoBernoulliExperiment {
public:
    static constexpr std::int64_t countsMode = 0;
    static constexpr std::int64_t probabilityMode = 1;

    explicit KivoBernoulliExperiment(CalculationContext& context,
                                     ProbabilityChartStyle chartStyle = {});

    // pText is the count of successes or p, qText the count of failures or q.
    CalculationResult calculate(const std::optional<std::string>& pText, const std::string& pId,
                                const std::optional<std::string>& qText, const std::string& qId,
                                std::int64_t mode);

    // The input step's template for the mode and the two texts.
    static std::string bernoulliInputFormat(std::int64_t mode,
                                            const std::vector<std::string>& texts);

    // A value as a step line shows it: "=" or "\approx" and its LaTeX.
    struct ShownValue {
        std::string relation;
        std::string text;
    };

    // Counts mode: p, q and the values that follow from the counts themselves, each rounded to
    // 3 places.
    void calculateFromCounts();
    // The steps from p or q; afterwards allInputs() is [p, q].
    void calculateFromProbability();
    // One row, or none when p or q is missing.
    std::optional<ChartRow> histogramChart() const;
    // The step chart and the typeset function, or none when q is missing.
    std::optional<ChartRows> distributionFunctionCharts() const;

    const std::vector<Digit>& allInputs() const { return allInputs_; }

private:
    struct ShownValues {
        ShownValue p, q, pPercent, qPercent, variance, sigma;
    };
    // The percentage, expected value, variance, deviation and distribution lines; the p-given
    // block and the q-given block as the input was.
    void writeValueSteps(const ShownValues& values, bool pGiven, bool qGiven);
    void addStep(std::string title, std::string latexString);
    // A Digit that arithmetic could not give (constants or letters in a count) stands as empty.
    static Digit orEmpty(const std::optional<Digit>& digit);
    // The probability at the index of allInputs() as the charts draw it: rounded inside 0 ... 1.
    std::optional<double> chartValue(std::size_t index) const;

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
    ProbabilityChartStyle chartStyle_;
    std::vector<Digit> allInputs_;
    std::vector<std::string> typedTexts_; // p and q (or the counts) as typed
};

} // namespace quarvel
