/*
 * Calculates the probability of at most k or more than k successes in n trials, with charts split
 * by the same event. The mode is passed along on each call and not stored, so template, steps and
 * charts must be given the same one. A calculation parses, stores and checks the inputs, writes
 * the steps and then builds the charts from the stored values. The chart methods read those values
 * directly and do not need the steps.
 */
#include "calculators/probability/KivoBinomialDistribution.h"

#include "calculators/probability/BinomialTable.h"
#include "calculators/probability/ProbabilityModelSupport.h"
#include "core/CalculationContext.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"

#include <utility>

namespace quarvel {

KivoBinomialDistribution::KivoBinomialDistribution(CalculationContext& context,
                                                   ProbabilityChartStyle chartStyle)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager),
      chartStyle_(std::move(chartStyle)) {}

// The placeholders follow the input order k, n, p, not the order on the line. The modes differ
// only in the event at the end.
std::string KivoBinomialDistribution::inputTemplate(std::int64_t mode) {
    if (mode == atMostMode) {
        return "p = %2 \\quad k = %0 \\quad n = %1 \\quad X \\leq k";
    }
    if (mode == moreThanMode) {
        return "p = %2 \\quad k = %0 \\quad n = %1 \\quad X > k";
    }
    return {};
}

CalculationResult KivoBinomialDistribution::calculate(const std::optional<std::string>& kText,
                                                      const std::string& kId,
                                                      const std::optional<std::string>& nText,
                                                      const std::string& nId,
                                                      const std::optional<std::string>& pText,
                                                      const std::string& pId, std::int64_t mode) {
    const std::vector<std::string> ids{kId, nId, pId};
    auto parsed =
        parseProbabilityInputs({kText, nText, pText}, ids, inputTemplate(mode), 3, inputManager_);
    if (!parsed) {
        return parsed.error();
    }
    // Numbers and typed texts are stored together under the same indexes, since a label combines
    // both for one input.
    allInputs_ = std::move(parsed).value();
    typedTexts_ = {kText.value_or(""), nText.value_or(""), pText.value_or("")};
    // Changes the shared operation object, not a copy, and this method does not set it back. A
    // parse error returns before this point and leaves the setting as it was.
    operation_.setWithFraction(false);
    if (auto failure =
            checkBinomialInputs(allInputs_[0], allInputs_[1], allInputs_[2], ids, operation_)) {
        return *failure;
    }
    writeSolutionSteps(mode);

    return finishedSolution(output_, {histogramChart(mode), distributionFunctionChart(mode)});
}

void KivoBinomialDistribution::addStep(std::string title, std::string latexString) {
    output_.addStep(std::move(title), std::move(latexString));
}

std::optional<double> KivoBinomialDistribution::inputValue(std::size_t index) const {
    return presentValue(allInputs_, index);
}

// The bounds test covers calls before a calculation has stored any texts. The view points into the
// stored strings, so it must not be kept across another calculation.
std::string_view KivoBinomialDistribution::typedText(std::size_t index) const {
    return index < typedTexts_.size() ? std::string_view(typedTexts_[index]) : std::string_view();
}

std::optional<ChartRow> KivoBinomialDistribution::histogramChart(std::int64_t mode) const {
    // Ordered like the inputs, because the loop uses one index for both.
    static constexpr const char* events[] = {"bd_histogramFailedForK", "bd_histogramFailedForN",
                                             "bd_histogramFailedForP"};
    for (std::size_t index = 0; index < 3; ++index) {
        // All three values are tested here, which is what allows the plain dereferences after the
        // loop.
        if (!inputValue(index)) {
            chartStyle_.report(events[index]);
            return std::nullopt;
        }
    }
    const double k = *inputValue(0);
    const double n = *inputValue(1);
    const double p = *inputValue(2);
    HistogramSeriesData event{chartStyle_.accentHex, {}};
    HistogramSeriesData others{chartStyle_.otherHex, {}};
    // k is compared as a number, so a bound beyond any whole-number range stays harmless.
    for (auto& point : binomialTermPoints(wholeCount(allInputs_[1]), p)) {
        // The first coordinate is the number of successes. With n = 4 and k = 1, the at-most mode
        // puts bars 0 and 1 in the event series and 2, 3 and 4 in the other; the more-than mode
        // swaps them. An unknown mode keeps no bars.
        const double i = point[0];
        if (mode == atMostMode) {
            (i <= k ? event : others).dataValues.push_back(std::move(point));
        } else if (mode == moreThanMode) {
            (i > k ? event : others).dataValues.push_back(std::move(point));
        }
    }
    // Each colour names the bars it holds.
    const std::string K = numberLatex(k);
    // The two names are opposites and must follow the comparisons in the loop, or the legend would
    // name the wrong bars.
    event.name = (mode == atMostMode ? "k ≤ " : "k > ") + K;
    others.name = (mode == atMostMode ? "k > " : "k ≤ ") + K;
    const std::string P = typedInputLatex(numberLatex(p), typedText(2));
    auto chart = emptyHistogram("P(" + numberLatex(n) + "; " + P + "; X=k)", decimalPlaces_);
    chart->dataSetWithColorTheme = {std::move(event), std::move(others)};
    return ChartRow{chart};
}

// k is not needed, as the curve runs over all outcomes; the mode only chooses its direction.
std::optional<ChartRow>
KivoBinomialDistribution::distributionFunctionChart(std::int64_t mode) const {
    const auto n = inputValue(1);
    const auto p = inputValue(2);
    if (!n) {
        chartStyle_.report("bd_distributionFunctionFailedForN");
        return std::nullopt;
    }
    if (!p) {
        chartStyle_.report("bd_distributionFunctionFailedForP");
        return std::nullopt;
    }
    // A step chart needs points to stand on: an unknown mode has none.
    if (mode != atMostMode && mode != moreThanMode) {
        return std::nullopt;
    }
    // This one flag sets the label, the title, the values and the converse mark, which have to
    // agree.
    const bool above = mode == moreThanMode;
    const std::string parameters =
        numberLatex(*n) + "; " + typedInputLatex(numberLatex(*p), typedText(2));
    // F is P(X ≤ x) and never falls: the falling P(X > x) is named as what it is.
    auto chart = emptyDistributionFunction(above ? "P(" + parameters + "; X > x)"
                                                 : "F(" + parameters + "; X)",
                                           chartStyle_.accentHex, decimalPlaces_);
    if (above) {
        chart->chartTitle = LocalizedString::probabilityAboveX();
    }
    // For n = 2 and p = 0.5 the values at 0, 1, 2 are 0.25, 0.75, 1, or 0.75, 0.25, 0 when the
    // flag is set.
    chart->dataSet = cumulativePoints(wholeCount(allInputs_[1]), *p, above, decimalPlaces_);
    chart->isConverse = above;
    return ChartRow{chart};
}

} // namespace quarvel
