#include "calculators/probability/KivoBernoulliExperiment.h"

#include "calculators/probability/ProbabilityModelSupport.h"
#include "core/CalculationContext.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumericRoutines.h"

#include <utility>

namespace quarvel {

namespace {

constexpr int kPlaces = 3;

const Digit& one() {
    static const Digit digit(1.0, 1.0);
    return digit;
}

const Digit& hundred() {
    static const Digit digit(100.0, 1.0);
    return digit;
}

} // namespace

KivoBernoulliExperiment::KivoBernoulliExperiment(CalculationContext& context,
                                                 ProbabilityChartStyle chartStyle)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager),
      chartStyle_(std::move(chartStyle)) {}

std::string KivoBernoulliExperiment::bernoulliInputFormat(std::int64_t mode,
                                                          const std::vector<std::string>& texts) {
    const auto isEmpty = [&texts](std::size_t index) {
        return index >= texts.size() || texts[index].empty();
    };
    if (mode == countsMode) {
        return LocalizedString::success() + " = %0 \\quad " + LocalizedString::failure() + " = %1";
    }
    if (mode == probabilityMode) {
        if (!isEmpty(0)) {
            return "p = %0";
        }
        if (!isEmpty(1)) {
            return "q = %1";
        }
    }
    return {};
}

CalculationResult KivoBernoulliExperiment::calculate(const std::optional<std::string>& pText,
                                                     const std::string& pId,
                                                     const std::optional<std::string>& qText,
                                                     const std::string& qId, std::int64_t mode) {
    const std::vector<std::string> texts{pText.value_or(std::string()),
                                         qText.value_or(std::string())};
    const std::vector<std::string> ids{pId, qId};
    auto parsed =
        parseProbabilityInputs({texts[0], texts[1]}, ids, bernoulliInputFormat(mode, texts),
                               mode == countsMode ? 2 : 1, inputManager_);
    if (!parsed) {
        return parsed.error();
    }
    allInputs_ = std::move(parsed).value();
    const Digit& first = allInputs_[0];
    const Digit& second = allInputs_[1];

    if (mode == countsMode) {
        if (first.z && second.z && *first.z == 0 && *second.z == 0) {
            return InputFailure::greaterThan(0, {fieldWithId(pId), fieldWithId(qId)});
        }
        // A negative count would give a probability outside 0 ... 1 and a negative variance.
        for (std::size_t index = 0; index < 2; ++index) {
            const Digit& count = allInputs_[index];
            if ((count.z && *count.z < 0) || count.value().value_or(0.0) < 0) {
                return InputFailure::withIds(InputError::mustNotBeNegative, {ids[index]});
            }
        }
        // Counts with letters do not add up; a sum of zero has no share.
        const auto sum = operation_.add(second, first).result;
        if (!sum || !sum->z || *sum->z == 0) {
            return InputFailure::withIds(InputError::inputParameterError, {pId, qId});
        }
        operation_.setWithFraction(false);
        calculateFromCounts();
    } else if (mode == probabilityMode) {
        // Only the fields holding a value outside 0 ... 1 are at fault, not an empty one.
        std::vector<InputField> outside;
        for (std::size_t index = 0; index < 2; ++index) {
            if (outsideUnitInterval(allInputs_[index])) {
                outside.push_back(fieldWithId(ids[index]));
            }
        }
        if (!outside.empty()) {
            return InputFailure::betweenInclusive(0, 1, std::move(outside));
        }
        operation_.setWithFraction(false);
        calculateFromProbability();
    }

    std::vector<std::optional<ChartRow>> rows{histogramChart()};
    if (auto distribution = distributionFunctionCharts()) {
        rows.insert(rows.end(), distribution->begin(), distribution->end());
    }
    return finishedSolution(output_, std::move(rows));
}

void KivoBernoulliExperiment::addStep(std::string title, std::string latexString) {
    output_.addStep(std::move(title), std::move(latexString));
}

Digit KivoBernoulliExperiment::orEmpty(const std::optional<Digit>& digit) {
    return digit.value_or(Digit(std::nullopt, 1.0));
}

void KivoBernoulliExperiment::calculateFromCounts() {
    const Digit successes = allInputs_.at(0);
    const Digit failures = allInputs_.at(1);
    const Digit sum = orEmpty(operation_.add(failures, successes).result);
    const std::string success = LocalizedString::success();
    const std::string failure = LocalizedString::failure();
    addStep(LocalizedString::probabilityOfSuccess(),
            "p = \\frac{" + success + "}{" + failure + " + " + success + "}");
    addStep({}, "= \\frac{" + digitLatex(successes) + "}{" + digitLatex(failures) + " + " +
                    digitLatex(successes) + "}");
    addStep({}, "= \\frac{" + digitLatex(successes) + "}{" + digitLatex(sum) + "}");
    const Digit share = orEmpty(operation_.divide(successes, sum).result);
    const RoundedValue p = roundToDecimalPlaces(kPlaces, share.value().value_or(0.0));
    addStep({}, "p " + approximationSign(p.isApproximate) + " " + numberLatex(p.rounded));

    // From here on the rounded p counts as typed.
    allInputs_ = {Digit(p.rounded, 1.0), Digit(std::nullopt, 1.0)};
    calculateFromProbability();
}

void KivoBernoulliExperiment::calculateFromProbability() {
    const Digit given0 = allInputs_.at(0);
    const Digit given1 = allInputs_.at(1);
    const bool pGiven = given0.z.has_value();
    const bool qGiven = given1.z.has_value();
    const Digit p = pGiven ? given0 : orEmpty(operation_.subtract(one(), given1).result);
    const Digit pPercent = orEmpty(operation_.multiply(p, hundred()).result);
    const Digit q = qGiven ? given1 : orEmpty(operation_.subtract(one(), p).result);
    const Digit qPercent = orEmpty(operation_.multiply(q, hundred()).result);
    const std::string pText = digitLatex(p);
    const std::string qText = digitLatex(q);

    if (pGiven) {
        addStep(LocalizedString::probabilityOfSuccessInPercent(), "p\\% = p \\cdot 100\\%");
        addStep({}, "= " + pText + " \\cdot 100\\% ");
        addStep({}, "p\\% = " + digitLatex(pPercent) + "\\% ");
        addStep(LocalizedString::probabilityOfFailure(), "q = 1 - p");
        addStep({}, "= 1 - " + pText);
        addStep({}, "q = " + qText);
        addStep(LocalizedString::probabilityOfFailureInPercent(), "q\\% = q \\cdot 100\\% ");
        addStep({}, "= " + qText + " \\cdot 100\\% ");
        addStep({}, "q\\% = " + digitLatex(qPercent) + "\\% ");
    }
    if (qGiven) {
        addStep(LocalizedString::probabilityOfFailureInPercent(), "q\\% = q \\cdot 100\\%");
        addStep({}, "= " + qText + " \\cdot 100\\%");
        addStep({}, "q\\% = " + digitLatex(qPercent) + "\\% ");
        addStep(LocalizedString::probabilityOfSuccess(), "q = 1 - p \\quad \\quad | + p");
        addStep({}, "q + p = 1 - p + p");
        addStep({}, "q + p = 1 \\quad \\quad | - q");
        addStep({}, "q + p - q = 1 - q");
        addStep({}, "p = 1 - q");
        addStep({}, "p = 1 - " + qText);
        addStep({}, "p = " + pText);
        addStep(LocalizedString::probabilityOfSuccessInPercent(), "p\\% = p \\cdot 100\\%");
        addStep({}, "= " + pText + " \\cdot 100\\%");
        addStep({}, "p\\% = " + digitLatex(pPercent) + "\\% ");
    }

    Digit variance = orEmpty(operation_.multiply(p, q).result);
    // The root changes the Digit it is given: write the variance first.
    const std::string varianceText = digitLatex(variance);
    if (variance.z) {
        operation_.squareRoot(variance);
    }
    const RoundedValue sigma = roundToDecimalPlaces(kPlaces, variance.value().value_or(0.0));

    addStep(LocalizedString::expectedValue(), "E(X) = p");
    addStep({}, "E(X) = " + pText);
    addStep(LocalizedString::variance(), "Var(X) = p \\cdot (1 - p)");
    addStep({}, "= p \\cdot q");
    addStep({}, "= " + pText + " \\cdot " + qText);
    addStep({}, "Var(X)= " + varianceText);
    addStep(LocalizedString::standardDeviation(), "\\sigma = \\sqrt{Var(X)}");
    addStep({}, "= \\sqrt{" + varianceText + "}");
    addStep({},
            "\\sigma " + approximationSign(sigma.isApproximate) + " " + numberLatex(sigma.rounded));
    addStep(LocalizedString::bernoulliDistribution(),
            "X = 0 \\quad \\hat{=} \\; \\text{" + LocalizedString::failureAsOutcome() + "}");
    addStep({}, "P(X = 0) = q");
    addStep({}, "P(X = 0) = " + qText);
    addStep({}, "X = 1 \\quad \\hat{=} \\; \\text{" + LocalizedString::successAsOutcome() + "}");
    addStep({}, "P(X = 1) = p");
    addStep({}, "P(X = 1) = " + pText);

    allInputs_ = {p, q};
}

std::optional<ChartRow> KivoBernoulliExperiment::histogramChart() const {
    const auto p = allInputs_.size() > 0 ? allInputs_[0].z : std::nullopt;
    const auto q = allInputs_.size() > 1 ? allInputs_[1].z : std::nullopt;
    if (!p) {
        chartStyle_.report("be_histogramFailedForP");
        return std::nullopt;
    }
    if (!q) {
        chartStyle_.report("be_histogramFailedForQ");
        return std::nullopt;
    }
    auto chart = emptyHistogram("P(X=k)");
    chart->dataSetWithColorTheme.push_back({chartStyle_.accentHex,
                                            {{0.0, roundToDecimalPlaces(kPlaces, *q).rounded},
                                             {1.0, roundToDecimalPlaces(kPlaces, *p).rounded}}});
    return ChartRow{chart};
}

std::optional<ChartRows> KivoBernoulliExperiment::distributionFunctionCharts() const {
    const auto q = allInputs_.size() > 1 ? allInputs_[1].z : std::nullopt;
    if (!q) {
        chartStyle_.report("be_distributionFunctionFailedForQ");
        return std::nullopt;
    }
    ChartRows rows;
    for (const bool presentation : {false, true}) {
        auto chart = emptyDistributionFunction("F(X)", chartStyle_.accentHex);
        chart->frameRatio = presentation ? 5.0 : 1.0;
        chart->dataSet = {{0.0, roundToDecimalPlaces(kPlaces, *q).rounded}, {1.0, 1.0}};
        chart->isPresentationView = presentation;
        rows.push_back(ChartRow{chart});
    }
    return rows;
}

} // namespace quarvel
