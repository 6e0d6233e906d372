#include "calculators/probability/ProbabilityModelSupport.h"

#include "calculators/probability/BinomialTable.h"
#include "core/InputFailure.h"
#include "core/KivoFormulaSymbol.h"
#include "core/KivoFormulaUnit.h"
#include "core/KivoInputManager.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LocalizedString.h"
#include "platform/foundation/Analytics.h"

#include <cmath>
#include <utility>

namespace quarvel {

void ProbabilityChartStyle::report(std::string_view eventName) const {
    if (logEvent) {
        logEvent(eventName);
    } else {
        platform::Analytics::shared().logEvent(eventName);
    }
}

ParsedProbabilityInputs parseProbabilityInputs(const std::vector<std::optional<std::string>>& texts,
                                               const std::vector<std::string>& ids,
                                               const std::string& inputTemplate,
                                               std::int64_t minimumFilled,
                                               KivoMathOperation& operation,
                                               KivoStringOutput& output) {
    ParseInputsArguments arguments;
    for (const auto& text : texts) {
        arguments.texts.push_back(text.value_or(std::string()));
    }
    arguments.ids = ids;
    arguments.inputFormat = {inputTemplate};
    arguments.showInputSteps = true;
    arguments.isAllFractionIfOccuredOnce = false;
    arguments.isDecimalEliminationForced = false;
    arguments.formatMode = FormatMode::formula;
    arguments.minimumFilled = minimumFilled;

    KivoInputManager inputManager(output, operation, KivoFormulaSymbol::shared(),
                                  KivoFormulaUnit::shared());
    const auto parsed = inputManager.parseInputs(arguments);
    ParsedProbabilityInputs result;
    if (!parsed) {
        result.failure = ProbabilityResult::failure(std::string(parsed.error().identifier()),
                                                    parsed.error().ids());
        return result;
    }
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const bool present = index < parsed->inputs.size() && parsed->inputs[index];
        result.inputs.push_back(present ? *parsed->inputs[index] : Digit(std::nullopt, 1.0));
    }
    return result;
}

bool isWhole(double value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

bool outsideUnitInterval(const Digit& digit) {
    const auto outside = [](std::optional<double> value) {
        return value && !(*value >= 0 && *value <= 1);
    };
    return outside(digit.z) || outside(digit.value());
}

std::optional<ProbabilityResult> checkBinomialInputs(const Digit& k, const Digit& n, const Digit& p,
                                                     const std::vector<std::string>& ids,
                                                     KivoMathOperation& operation) {
    const std::string& kId = ids.at(0);
    const std::string& nId = ids.at(1);
    const std::string& pId = ids.at(2);
    if (k.z && *k.z > 200) {
        return ProbabilityResult::failure("mustBeLessThanX§200", {kId});
    }
    if (n.z && *n.z > 200) {
        return ProbabilityResult::failure("mustBeLessThanX§200", {nId});
    }
    operation.setWithFraction(false);
    if (n.z && *n.z <= 0) {
        return ProbabilityResult::failure("mustBeGreatherThanX§0", {nId});
    }
    if (k.z && n.z && *n.z < *k.z) {
        return ProbabilityResult::failure("binomialCoefficientKBiggerThanN", {kId, nId});
    }
    if (outsideUnitInterval(p)) {
        return ProbabilityResult::failure("mustBeBiggerThanXAndLessThanY§0§1", {pId});
    }
    // The steps count from 0 to k and from 0 to n, with every input present.
    for (const auto& [digit, id] : {std::pair{&k, &kId}, {&n, &nId}, {&p, &pId}}) {
        if (!digit->value()) {
            return ProbabilityResult::failure(
                std::string(rawValue(InputError::notEnoughInputValues)), {*id});
        }
    }
    if (*k.value() < 0 || *k.z < 0) {
        return ProbabilityResult::failure("mustNotBeNegative", {kId});
    }
    if (!isWhole(*k.value())) {
        return ProbabilityResult::failure("mustBeWholeNumber", {kId});
    }
    if (!isWhole(*n.value())) {
        return ProbabilityResult::failure("mustBeWholeNumber", {nId});
    }
    return std::nullopt;
}

std::optional<double> presentValue(const std::vector<Digit>& inputs, std::size_t index) {
    if (index >= inputs.size() || !inputs[index].z) {
        return std::nullopt;
    }
    return inputs[index].value();
}

int wholeCount(const Digit& digit) {
    const double value = digit.value().value_or(0.0);
    // Checked counts lie in 0 ... 200; anything else is clamped rather than overflowing.
    if (!(value > -1e6 && value < 1e6)) {
        return 0;
    }
    return static_cast<int>(std::trunc(value));
}

ChartPoints binomialTermPoints(int n, double p) {
    ChartPoints points;
    points.reserve(static_cast<std::size_t>(std::max(n, 0)) + 1);
    const BinomialTable table(n, p);
    for (int i = 0; i <= n; ++i) {
        points.push_back({static_cast<double>(i), roundedProbability(table.term(i))});
    }
    return points;
}

std::shared_ptr<HistogramChartData> emptyHistogram(std::string dataName) {
    auto chart = std::make_shared<HistogramChartData>();
    chart->chartTitle = LocalizedString::histogram();
    chart->dataName = std::move(dataName);
    chart->xAxisName = "k";
    return chart;
}

std::shared_ptr<DistributionFunctionChartData> emptyDistributionFunction(std::string dataName,
                                                                         std::string colorHex) {
    auto chart = std::make_shared<DistributionFunctionChartData>();
    chart->chartTitle = LocalizedString::distributionFunction();
    chart->dataName = std::move(dataName);
    chart->xAxisName = "x";
    chart->chartColorHexCode = std::move(colorHex);
    return chart;
}

ProbabilityResult finishedResult(const KivoStringOutput& output,
                                 std::vector<std::optional<ChartRow>> rows) {
    ProbabilityResult result;
    result.solutionSteps = output.solutionSteps;
    result.latexString = inputStepLatex(output);
    for (auto& row : rows) {
        if (row) {
            result.chartSteps.push_back(std::move(*row));
        }
    }
    return result;
}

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
