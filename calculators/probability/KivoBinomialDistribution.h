#pragma once

#include "calculators/frame/Solution.h"
#include "calculators/probability/ProbabilityChartStyle.h"
#include "core/Digit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

struct CalculationContext;
class KivoInputManager;
class KivoMathOperation;
class KivoStringOutput;

// The binomial distribution calculator: P(n, p, X ≤ k) (mode 0) or P(n, p, X > k) (mode 1),
// then expected value, variance and standard deviation the long and the quick way, and the
// distribution function F(0) ... F(n), as titled LaTeX steps in the context's step collector, with
// a histogram and a distribution-function chart. One object per calculation.
class KivoBinomialDistribution {
public:
    static constexpr std::int64_t atMostMode = 0;
    static constexpr std::int64_t moreThanMode = 1;

    explicit KivoBinomialDistribution(CalculationContext& context,
                                      ProbabilityChartStyle chartStyle = {});

    // The input step's template of a mode; the empty text for an unknown mode.
    static std::string inputTemplate(std::int64_t mode);

    CalculationResult calculate(const std::optional<std::string>& kText, const std::string& kId,
                                const std::optional<std::string>& nText, const std::string& nId,
                                const std::optional<std::string>& pText, const std::string& pId,
                                std::int64_t mode);

    // Needs the three checked values in allInputs().
    void writeSolutionSteps(std::int64_t mode);
    // The histogram with the asked event in c4 and the other bars in c3 (both entries always,
    // one may be empty), and the distribution function or its complement; none when an input
    // is missing.
    std::optional<ChartRow> histogramChart(std::int64_t mode) const;
    std::optional<ChartRow> distributionFunctionChart(std::int64_t mode) const;

    // k, n, p as parsed.
    const std::vector<Digit>& allInputs() const { return allInputs_; }
    int decimalPlaces() const { return decimalPlaces_; }

private:
    struct Values;
    void writeProbabilitySteps(std::int64_t mode, const Values& values);
    void writeMomentSteps(const Values& values);
    void writeDistributionList(std::int64_t mode, const Values& values);
    void addStep(std::string title, std::string latexString);
    std::optional<double> inputValue(std::size_t index) const;
    // The text typed for the input, empty for none.
    std::string_view typedText(std::size_t index) const;

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
    ProbabilityChartStyle chartStyle_;
    std::vector<Digit> allInputs_;
    std::vector<std::string> typedTexts_; // k, n, p as typed
    int decimalPlaces_ = 5;
};

} // namespace quarvel
