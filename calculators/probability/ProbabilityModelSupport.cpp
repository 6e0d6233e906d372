/*
 * Supplies the shared stages of the probability calculations, from typed texts to a finished
 * solution. Parsing yields one digit per text, the binomial checks then accept or refuse k, n and
 * p, and the readers turn accepted digits into plain numbers. The point builders tabulate a
 * distribution once and read each chart point from that table. finishedSolution finally gathers
 * the collector's steps and the charts that exist. Nothing is kept between calls; parser,
 * operation and collector are passed in by the caller.
 */
#include "calculators/probability/ProbabilityModelSupport.h"

#include "calculators/probability/BinomialTable.h"
#include "core/KivoInputManager.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quarvel {

// Calling an empty std::function would throw, so a style without a logger is skipped here.
void ProbabilityChartStyle::report(std::string_view eventName) const {
    if (logEvent) {
        logEvent(eventName);
    }
}

ParsedProbabilityInputs parseProbabilityInputs(const std::vector<std::optional<std::string>>& texts,
                                               const std::vector<std::string>& ids,
                                               const std::string& inputTemplate,
                                               std::int64_t minimumFilled,
                                               KivoInputManager& inputManager) {
    ParseInputsArguments arguments;
    for (const auto& text : texts) {
        // An absent text still takes its place as an empty one, which keeps texts and ids aligned.
        arguments.texts.push_back(text.value_or(std::string()));
    }
    arguments.ids = ids;
    arguments.inputFormat = {inputTemplate};
    arguments.showInputSteps = true;
    arguments.isAllFractionIfOccuredOnce = false;
    arguments.isDecimalEliminationForced = false;
    arguments.formatMode = FormatMode::formula;
    arguments.minimumFilled = minimumFilled;

    const auto parsed = inputManager.parseInputs(arguments);
    if (!parsed) {
        // The fields by id alone, as the probability screens name them.
        return InputFailure::withIds(parsed.error().error, parsed.error().ids());
    }
    std::vector<Digit> inputs;
    // Runs over the texts rather than the parser's result, so callers can rely on fixed positions:
    // five texts with the third empty give five digits, the third without a number.
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const bool present = index < parsed->inputs.size() && parsed->inputs[index];
        inputs.push_back(present ? *parsed->inputs[index] : Digit(std::nullopt, 1.0));
    }
    return inputs;
}

InputField fieldWithId(std::string id) {
    return {std::move(id), std::nullopt};
}

// The finite test is needed because truncating infinity gives infinity again, which would pass as
// whole. Negative whole numbers pass.
bool isWhole(double value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

bool outsideUnitInterval(const Digit& digit) {
    // The negated range counts NaN as outside, while an absent value does not count; a missing p
    // is therefore left to the presence check in checkBinomialInputs.
    const auto outside = [](std::optional<double> value) {
        return value && !(*value >= 0 && *value <= 1);
    };
    // The value decides (2/3 is a probability though its numerator is not); a constant such as
    // "e" counts with its value.
    const auto value = digit.value();
    return value ? outside(value) : outside(digit.z);
}

std::optional<InputFailure> checkBinomialInputs(const Digit& k, const Digit& n, const Digit& p,
                                                const std::vector<std::string>& ids,
                                                KivoMathOperation& operation) {
    // Throws when ids holds fewer than three entries.
    const std::string& kId = ids.at(0);
    const std::string& nId = ids.at(1);
    const std::string& pId = ids.at(2);
    // The largest count, itself allowed.
    constexpr double maximumCount = 200;
    // The checks down to the probability test skip whatever is missing, so a wrong field is
    // reported before an absent one. The first failure decides the message.
    if (k.z && *k.z > maximumCount) {
        return InputFailure::atMost(maximumCount, {fieldWithId(kId)});
    }
    if (n.z && *n.z > maximumCount) {
        return InputFailure::atMost(maximumCount, {fieldWithId(nId)});
    }
    operation.setWithFraction(false);
    if (n.z && *n.z <= 0) {
        return InputFailure::greaterThan(0, {fieldWithId(nId)});
    }
    // k = n is allowed. For k = 5 and n = 4 both fields are named, since either could be the wrong
    // one.
    if (k.z && n.z && *n.z < *k.z) {
        return InputFailure::withIds(InputError::binomialCoefficientKBiggerThanN, {kId, nId});
    }
    if (outsideUnitInterval(p)) {
        return InputFailure::betweenInclusive(0, 1, {fieldWithId(pId)});
    }
    // The steps count from 0 to k and from 0 to n, with every input present.
    for (const auto& [digit, id] : {std::pair{&k, &kId}, {&n, &nId}, {&p, &pId}}) {
        // After this loop k, n and p each have a value, which the dereferences of value() below
        // depend on.
        if (!digit->value()) {
            return InputFailure::withIds(InputError::notEnoughInputValues, {*id});
        }
    }
    // Comes before the whole-number check, so -1.5 is reported as negative, not as fractional.
    if (*k.value() < 0 || *k.z < 0) {
        return InputFailure::withIds(InputError::mustNotBeNegative, {kId});
    }
    if (!isWhole(*k.value())) {
        return InputFailure::withIds(InputError::mustBeWholeNumber, {kId});
    }
    if (!isWhole(*n.value())) {
        return InputFailure::withIds(InputError::mustBeWholeNumber, {nId});
    }
    return std::nullopt;
}

std::optional<double> presentValue(const std::vector<Digit>& inputs, std::size_t index) {
    if (index >= inputs.size() || !inputs[index].z) {
        return std::nullopt;
    }
    return inputs[index].value();
}

// A digit without a value counts as 0. Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
int wholeCount(const Digit& digit) {
    const double value = digit.value().value_or(0.0);
    // Checked counts lie in 0 ... 200; anything else is clamped rather than overflowing.
    if (!(value > -1e6 && value < 1e6)) {
        // NaN fails both comparisons and ends here too. The result is 0, not the nearest limit.
        return 0;
    }
    return static_cast<int>(std::trunc(value));
}

// For n = 2 and p = 0.5 the points are (0, 0.25), (1, 0.5) and (2, 0.25).
ChartPoints binomialTermPoints(int n, double p) {
    ChartPoints points;
    // A negative n converted to size_t would ask for a huge reservation; the maximum turns it into
    // room for one point.
    points.reserve(static_cast<std::size_t>(std::max(n, 0)) + 1);
    const BinomialTable table(n, p);
    for (int i = 0; i <= n; ++i) {
        points.push_back({static_cast<double>(i), roundedProbability(table.term(i))});
    }
    return points;
}

// For n = 2 and p = 0.5 the values are 0.25, 0.75, 1, or with above 0.75, 0.25, 0. At each i the
// two variants add up to 1 before rounding.
ChartPoints cumulativePoints(int n, double p, bool above, int places) {
    ChartPoints points;
    points.reserve(static_cast<std::size_t>(std::max(n, 0)) + 1);
    const BinomialTable table(n, p);
    for (int i = 0; i <= table.trials(); ++i) {
        const double value = above ? table.moreThan(i) : table.atMost(i);
        points.push_back({static_cast<double>(i), roundedProbability(value, places)});
    }
    return points;
}

std::shared_ptr<HistogramChartData> emptyHistogram(std::string dataName, int places) {
    auto chart = std::make_shared<HistogramChartData>();
    chart->places = places;
    chart->chartTitle = LocalizedString::histogram();
    // The name goes to a chart, not a step: settled here, where no step does it.
    chart->dataName = settledLatex(dataName);
    chart->xAxisName = "k";
    return chart;
}

std::shared_ptr<DistributionFunctionChartData>
emptyDistributionFunction(std::string dataName, std::string colorHex, int places) {
    auto chart = std::make_shared<DistributionFunctionChartData>();
    chart->places = places;
    chart->chartTitle = LocalizedString::distributionFunction();
    // Settled here for the same reason as in emptyHistogram.
    chart->dataName = settledLatex(dataName);
    chart->xAxisName = "x";
    // The colour belongs to the whole chart and is set at once, whereas emptyHistogram leaves
    // colours to its caller.
    chart->chartColorHexCode = std::move(colorHex);
    return chart;
}

Solution finishedSolution(const KivoStringOutput& output,
                          std::vector<std::optional<ChartRow>> rows) {
    Solution solution;
    solution.steps = output.solutionSteps;
    // Takes the collector's first step, so the input step must have been written before any other.
    solution.summary = inputStepLatex(output);
    // The rows were taken by value, so each present chart can be moved out; the order of the
    // remaining ones is kept.
    for (auto& row : rows) {
        if (row) {
            solution.charts.push_back(std::move(*row));
        }
    }
    return solution;
}

// An empty collector or a first step without LaTeX gives an empty text instead of an exception.
std::string inputStepLatex(const KivoStringOutput& output) {
    if (output.solutionSteps.empty()) {
        return {};
    }
    const auto& first = output.solutionSteps.front();
    const auto found = first.find(std::string(solutionStepKey::latexString));
    return found == first.end() ? std::string() : found->second;
}

std::string approximationSign(bool isApproximate) {
    return isApproximate ? "\\approx" : "=";
}

} // namespace quarvel
