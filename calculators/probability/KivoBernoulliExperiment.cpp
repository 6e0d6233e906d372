/*
 * Solves a Bernoulli experiment, given either as two counts or as a typed probability, and returns
 * worked steps with a histogram and two distribution function charts. calculate parses and checks
 * the texts, then one of two branches works out p, q, variance and σ and packs each as a text with
 * its "=" or "≈". writeValueSteps turns these into lines without calculating anything. Each branch
 * ends by replacing allInputs_ with p at index 0 and q at index 1, and the chart methods read them
 * there, so the charts have to be built after the branch.
 */
#include "calculators/probability/KivoBernoulliExperiment.h"

#include "calculators/probability/BinomialTable.h"
#include "calculators/probability/ProbabilityModelSupport.h"
#include "core/CalculationContext.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "platform/foundation/NumberText.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace quarvel {

namespace {

// The places of the values worked out from counts, of σ in both modes and of the charts; typed
// probabilities go through typedValue, which writes up to ten.
constexpr int kPlaces = 3;

const Digit& one() {
    static const Digit digit(1.0, 1.0);
    return digit;
}

const Digit& hundred() {
    static const Digit digit(100.0, 1.0);
    return digit;
}

// A value as a line shows it: its relation and its text rounded to `places`; a value that is
// not 0 but rounds to 0 is written a \cdot 10^{n}.
KivoBernoulliExperiment::ShownValue shownValue(double value, int places, bool isExact) {
    // The tiny form comes first, as rounding would leave nothing to read: 0.0000123 with three
    // places becomes "≈ 1.23 \cdot 10^{-5}". For other values isExact picks the sign, so 1/16 =
    // 0.0625, passed as not exact, reads "≈ 0.063".
    if (const auto tiny = tinyNumberLatex(value, places)) {
        return {"\\approx", *tiny};
    }
    return {isExact ? "=" : "\\approx", placedNumber(value, places).latex};
}

// A value of typed numbers as digitLatex writes it, "=" unless its ten places round it; where
// they do, a typed decimal stands as typed (p = 0.999999999999 is no 1).
KivoBernoulliExperiment::ShownValue typedValue(const Digit& digit, std::string_view text = {}) {
    // `text` is what the user typed and comes only with a given p or q. For a worked-out value it
    // is empty, so rounding can't be hidden behind a typed text.
    const double value = digit.value().value_or(0.0);
    const auto typed = text.empty() ? std::nullopt : typedNumberLatex(text);
    if (const auto tiny = tinyNumberLatex(value)) {
        if (typed) {
            return {"=", *typed};
        }
        return {holdsRoundedNumber(*tiny) ? "\\approx" : "=", *tiny};
    }
    std::string latex = digitLatex(digit);
    // The typed text steps in only where digitLatex had to round; otherwise its own writing stays.
    if (typed && holdsRoundedNumber(latex)) {
        return {"=", *typed};
    }
    constexpr int writtenPlaces = 10;
    return {approximationSign(roundToDecimalPlaces(writtenPlaces, value).isApproximate),
            std::move(latex)};
}

// The counts as whole numbers, when they are: shares of them are decided on integers.
class CountShares {
public:
    // 64 bits are too few here: with counts up to 2^53 the total reaches 2^54 and its square
    // 2^108. The long division multiplies a remainder below that by 10, which still fits in 128
    // bits.
    __extension__ typedef __int128 Wide;

    CountShares(double successes, double failures) {
        // Above 2^53 a double no longer holds every whole number, so a cast could yield a
        // different count than the one meant.
        constexpr double largestExact = 9007199254740992.0; // 2^53
        isWhole_ = isWhole(successes) && isWhole(failures) && successes >= 0 && failures >= 0 &&
                   successes <= largestExact && failures <= largestExact;
        if (isWhole_) {
            s = static_cast<Wide>(successes);
            f = static_cast<Wide>(failures);
            total = s + f;
        }
    }

    // Whether a / b, whose value is `value`, ends within `places` decimal places; without whole
    // counts, whether rounding changes the value by more than binary noise.
    bool endsWithin(Wide a, Wide b, int places, double value) const {
        // Without whole counts a and b are built from zeros and say nothing, so the double decides
        // instead.
        if (!isWhole_ || b <= 0) {
            return !roundToDecimalPlaces(places, value).isApproximate;
        }
        // Long division that keeps only the remainder, one decimal place per turn. For 1/8 and
        // three places it runs 1, 2, 4, 0, so the value ends and gets "=". For 1/3 it stays at 1,
        // and for 1/16 it is 8 after three turns, so both get "≈".
        Wide rest = a % b;
        for (int i = 0; i < places && rest != 0; ++i) {
            rest = rest * 10 % b;
        }
        return rest == 0;
    }

    // Whether sigma = sqrt(s·f) / (s + f) ends within `places` decimal places.
    bool rootEndsWithin(int places, double sigma) const {
        if (!isWhole_ || total <= 0) {
            return !roundToDecimalPlaces(places, sigma).isApproximate;
        }
        const Wide product = s * f;
        // The product can have more digits than a long double holds, so its root may be slightly
        // off. The two loops move it to the largest whole number whose square does not exceed the
        // product.
        auto root = static_cast<Wide>(std::llround(std::sqrt(static_cast<long double>(product))));
        while (root * root > product) {
            --root;
        }
        while ((root + 1) * (root + 1) <= product) {
            ++root;
        }
        // The root of a whole number is either whole or irrational, so a product that is no square
        // never ends. Counts 2 and 8 give 16, root 4 and 4/10, which ends; counts 1 and 2 give 2,
        // which has no whole root.
        return root * root == product && endsWithin(root, total, places, sigma);
    }

    // These stay 0 unless both counts are whole, not negative and at most 2^53. Callers may still
    // multiply them into a and b, since endsWithin then ignores both.
    Wide s = 0;
    Wide f = 0;
    Wide total = 0;

private:
    bool isWhole_ = false;
};

} // namespace

KivoBernoulliExperiment::KivoBernoulliExperiment(CalculationContext& context,
                                                 ProbabilityChartStyle chartStyle)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager),
      chartStyle_(std::move(chartStyle)) {}

// The template has to match the order of `texts`: %0 is the first text and %1 the second. In
// probability mode p wins if both are filled, and with neither filled the template is empty.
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

// In counts mode the two texts are the successes and the failures, in probability mode p and q.
// The checks run before any step is added, and the first one that fails ends the calculation.
CalculationResult KivoBernoulliExperiment::calculate(const std::optional<std::string>& pText,
                                                     const std::string& pId,
                                                     const std::optional<std::string>& qText,
                                                     const std::string& qId, std::int64_t mode) {
    const std::vector<std::string> texts{pText.value_or(std::string()),
                                         qText.value_or(std::string())};
    const std::vector<std::string> ids{pId, qId};
    // Counts need both fields, a probability only one of them.
    auto parsed =
        parseProbabilityInputs({texts[0], texts[1]}, ids, bernoulliInputFormat(mode, texts),
                               mode == countsMode ? 2 : 1, inputManager_);
    if (!parsed) {
        return parsed.error();
    }
    allInputs_ = std::move(parsed).value();
    // Kept in the order of allInputs_, so that typedValue can show a given number as it was typed.
    typedTexts_ = texts;
    const Digit& first = allInputs_[0];
    const Digit& second = allInputs_[1];

    if (mode == countsMode) {
        // Two zeros would make p = 0/0. Both fields are named, because raising either one is
        // enough.
        if (first.z && second.z && *first.z == 0 && *second.z == 0) {
            return InputFailure::greaterThan(0, {fieldWithId(pId), fieldWithId(qId)});
        }
        // A negative count would give a probability outside 0 ... 1 and a negative variance.
        for (std::size_t index = 0; index < 2; ++index) {
            const Digit& count = allInputs_[index];
            // Both tests are needed: z alone is just the numerator, and value() can be absent, in
            // which case it counts as 0 here.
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

    // A histogram that could not be built goes on as an empty entry, whereas missing distribution
    // charts add no entry at all.
    std::vector<std::optional<ChartRow>> rows{histogramChart()};
    if (auto distribution = distributionFunctionCharts()) {
        rows.insert(rows.end(), distribution->begin(), distribution->end());
    }
    return finishedSolution(output_, std::move(rows));
}

void KivoBernoulliExperiment::addStep(std::string title, std::string latexString) {
    output_.addStep(std::move(title), std::move(latexString));
}

// Lets a chain of operations go on after one has no result: the Digit returned has no z, which
// later code can test for.
Digit KivoBernoulliExperiment::orEmpty(const std::optional<Digit>& digit) {
    return digit.value_or(Digit(std::nullopt, 1.0));
}

void KivoBernoulliExperiment::calculateFromCounts() {
    // Copies, because allInputs_ is overwritten at the end of this method.
    const Digit successes = allInputs_.at(0);
    const Digit failures = allInputs_.at(1);
    const Digit sum = orEmpty(operation_.add(failures, successes).result);
    const std::string success = LocalizedString::success();
    const std::string failure = LocalizedString::failure();
    addStep(LocalizedString::probabilityOfSuccess(),
            "p = \\frac{" + success + "}{" + failure + " + " + success + "}");
    addStep({}, "= \\frac{" + digitLatex(successes) + "}{" + digitLatex(failures) + " + " +
                    digitLatex(successes) + "}");
    // A whole sum is written with every digit: 10^15 + 1 is no 10^15.
    const auto sumValue = sum.value();
    // The 2^53 limit keeps the printed digits true, and a sum that carries constants or a variable
    // is left to digitLatex, as its number alone would drop them.
    const bool wholeSum = sum.z && sumValue && isWhole(*sumValue) &&
                          std::fabs(*sumValue) <= 9007199254740992.0 && sum.zConstants.empty() &&
                          sum.zVariable.empty();
    addStep({}, "= \\frac{" + digitLatex(successes) + "}{" +
                    (wholeSum ? platform::shortestPlain(*sumValue) : digitLatex(sum)) + "}");

    // Every value from here on is worked out from the counts, not from the rounded p, and with
    // whole counts its rounding is judged on whole numbers: 10^15 : 1 gives no p = 1.
    const double s = successes.value().value_or(0.0);
    const double f = failures.value().value_or(0.0);
    const CountShares shares(s, f);
    // Relies on calculate having turned away a zero sum, which would make the divisions below 0/0.
    const double total = s + f;
    // The double gives the digits and the whole numbers give the sign. For 10^15 successes and 1
    // failure p rounds to 1, but the division of 10^15 by 10^15 + 1 leaves a remainder, so the
    // line reads "≈".
    const auto shown = [&](double value, int places, CountShares::Wide a, CountShares::Wide b) {
        return shownValue(value, places, shares.endsWithin(a, b, places, value));
    };
    ShownValues values;
    values.p = shown(s / total, kPlaces, shares.s, shares.total);
    values.q = shown(f / total, kPlaces, shares.f, shares.total);
    // The percentages keep the places of p and q that are left once the point moved by two.
    values.pPercent = shown(100 * s / total, kPlaces - 2, 100 * shares.s, shares.total);
    values.qPercent = shown(100 * f / total, kPlaces - 2, 100 * shares.f, shares.total);
    // The variance is the single fraction s·f / total². Counts 1 and 3 give 3/16 = 0.1875, which
    // does not end within three places and is shown as "≈ 0.188".
    values.variance =
        shown(s / total * (f / total), kPlaces, shares.s * shares.f, shares.total * shares.total);
    // Equal to √(p·q) with the total taken out of the root, which is the form rootEndsWithin
    // judges.
    const double sigma = std::sqrt(s * f) / total;
    values.sigma = shownValue(sigma, kPlaces, shares.rootEndsWithin(kPlaces, sigma));
    addStep({}, "p " + values.p.relation + " " + values.p.text);
    // Both flags are false, as p has just been derived from the counts; the steps go straight on
    // to the expected value.
    writeValueSteps(values, true, false);
    // Stored unrounded; chartValue does the rounding where a chart needs it.
    allInputs_ = {Digit(s / total, 1.0), Digit(f / total, 1.0)};
}

void KivoBernoulliExperiment::calculateFromProbability() {
    const Digit given0 = allInputs_.at(0);
    const Digit given1 = allInputs_.at(1);
    // A field left empty has no z, which is how the typed side is told from the one to work out.
    const bool pGiven = given0.z.has_value();
    const bool qGiven = given1.z.has_value();
    // The complement from the typed digits: 1 - 0.999999999999 is 10^-12.
    const auto complementOf = [this](const Digit& given) {
        if (auto exact = given.exactComplement()) {
            return *exact;
        }
        return orEmpty(operation_.subtract(one(), given).result);
    };
    // The typed side is kept as it is and only the other one is derived. With q alone given, p = 1
    // − q, and q is not worked back from that p.
    const Digit p = pGiven ? given0 : complementOf(given1);
    const Digit pPercent = orEmpty(operation_.multiply(p, hundred()).result);
    const Digit q = qGiven ? given1 : complementOf(p);
    const Digit qPercent = orEmpty(operation_.multiply(q, hundred()).result);
    Digit variance = orEmpty(operation_.multiply(p, q).result);
    // The root changes the Digit it is given: write the variance first.
    const ShownValue varianceShown = typedValue(variance);
    if (variance.z) {
        // From here on `variance` holds σ, and the guard skips a product that has no number. For p
        // = 0.2 it goes from 0.16 to 0.4.
        operation_.squareRoot(variance);
    }
    const double sigma = variance.value().value_or(0.0);

    ShownValues values;
    // The view points into typedTexts_, which has to stay unchanged while it is in use. A side
    // that was not given yields an empty view.
    const auto typedText = [this](std::size_t index, bool given) {
        return given && index < typedTexts_.size() ? std::string_view(typedTexts_[index])
                                                   : std::string_view();
    };
    values.p = typedValue(p, typedText(0, pGiven));
    values.q = typedValue(q, typedText(1, qGiven));
    values.pPercent = typedValue(pPercent);
    values.qPercent = typedValue(qPercent);
    values.variance = varianceShown;
    // σ is mostly irrational, so it gets three places rather than ten: p = 0.3 gives √0.21 and
    // reads "≈ 0.458".
    values.sigma = shownValue(sigma, kPlaces, !roundToDecimalPlaces(kPlaces, sigma).isApproximate);
    writeValueSteps(values, pGiven, qGiven);
    allInputs_ = {p, q};
}

// The flags choose the derivation at the start; everything from the expected value on is written
// for each kind of input. The relations have to be settled by the caller, since the texts no
// longer tell whether they were rounded.
void KivoBernoulliExperiment::writeValueSteps(const ShownValues& v, bool pGiven, bool qGiven) {
    const std::string& P = v.p.text;
    const std::string& Q = v.q.text;
    // A line that works with a rounded number says so.
    const auto with = [](const ShownValue& a) { return a.relation; };
    // "=" only if both factors are exact, so one rounded factor is enough to mark the product.
    const auto withBoth = [](const ShownValue& a, const ShownValue& b) {
        return a.relation == "=" ? b.relation : a.relation;
    };
    if (pGiven) {
        addStep(LocalizedString::probabilityOfSuccessInPercent(), "p\\% = p \\cdot 100\\%");
        addStep({}, with(v.p) + " " + P + " \\cdot 100\\% ");
        addStep({}, "p\\% " + v.pPercent.relation + " " + v.pPercent.text + "\\% ");
        addStep(LocalizedString::probabilityOfFailure(), "q = 1 - p");
        addStep({}, with(v.p) + " 1 - " + P);
        addStep({}, "q " + v.q.relation + " " + Q);
        addStep(LocalizedString::probabilityOfFailureInPercent(), "q\\% = q \\cdot 100\\% ");
        addStep({}, with(v.q) + " " + Q + " \\cdot 100\\% ");
        addStep({}, "q\\% " + v.qPercent.relation + " " + v.qPercent.text + "\\% ");
    }
    // Starts from q, so its percentage comes first and p follows by rearranging q = 1 − p.
    if (qGiven) {
        addStep(LocalizedString::probabilityOfFailureInPercent(), "q\\% = q \\cdot 100\\%");
        addStep({}, with(v.q) + " " + Q + " \\cdot 100\\%");
        addStep({}, "q\\% " + v.qPercent.relation + " " + v.qPercent.text + "\\% ");
        addStep(LocalizedString::probabilityOfSuccess(), "q = 1 - p \\quad \\quad | + p");
        addStep({}, "q + p = 1 - p + p");
        addStep({}, "q + p = 1 \\quad \\quad | - q");
        addStep({}, "q + p - q = 1 - q");
        addStep({}, "p = 1 - q");
        // The sign is q's, because q is the number put in on this line; the next line shows the
        // result and takes p's own.
        addStep({}, "p " + with(v.q) + " 1 - " + Q);
        addStep({}, "p " + v.p.relation + " " + P);
        addStep(LocalizedString::probabilityOfSuccessInPercent(), "p\\% = p \\cdot 100\\%");
        addStep({}, with(v.p) + " " + P + " \\cdot 100\\%");
        addStep({}, "p\\% " + v.pPercent.relation + " " + v.pPercent.text + "\\% ");
    }

    addStep(LocalizedString::expectedValue(), "E(X) = p");
    addStep({}, "E(X) " + v.p.relation + " " + P);
    addStep(LocalizedString::variance(), "Var(X) = p \\cdot (1 - p)");
    addStep({}, "= p \\cdot q");
    addStep({}, withBoth(v.p, v.q) + " " + P + " \\cdot " + Q);
    addStep({}, "Var(X)" + v.variance.relation + " " + v.variance.text);
    addStep(LocalizedString::standardDeviation(), "\\sigma = \\sqrt{Var(X)}");
    // The line shows the rounded variance, but σ was worked out from the unrounded one. For counts
    // 1 and 3 it reads √0.188, which would give 0.434, while σ is shown as 0.433.
    addStep({}, with(v.variance) + " \\sqrt{" + v.variance.text + "}");
    addStep({}, "\\sigma " + v.sigma.relation + " " + v.sigma.text);
    addStep(LocalizedString::bernoulliDistribution(),
            "X = 0 \\quad \\hat{=} \\; \\text{" + LocalizedString::failureAsOutcome() + "}");
    addStep({}, "P(X = 0) = q");
    addStep({}, "P(X = 0) " + v.q.relation + " " + Q);
    addStep({}, "X = 1 \\quad \\hat{=} \\; \\text{" + LocalizedString::successAsOutcome() + "}");
    addStep({}, "P(X = 1) = p");
    addStep({}, "P(X = 1) " + v.p.relation + " " + P);
}

// Empty when the value is missing, which the chart methods take as their signal to report and give
// up.
std::optional<double> KivoBernoulliExperiment::chartValue(std::size_t index) const {
    // By value: a typed 1/3 is a third, not its numerator 1.
    const auto value = presentValue(allInputs_, index);
    return value ? std::optional(roundedProbability(*value, kPlaces)) : std::nullopt;
}

std::optional<ChartRow> KivoBernoulliExperiment::histogramChart() const {
    const auto p = chartValue(0);
    const auto q = chartValue(1);
    if (!p) {
        chartStyle_.report("be_histogramFailedForP");
        return std::nullopt;
    }
    if (!q) {
        chartStyle_.report("be_histogramFailedForQ");
        return std::nullopt;
    }
    auto chart = emptyHistogram("P(X=k)", kPlaces);
    // Failure is the bar at 0 and success the bar at 1, so q comes before p although allInputs_
    // holds them the other way round.
    chart->dataSetWithColorTheme.push_back({chartStyle_.accentHex, {{0.0, *q}, {1.0, *p}}});
    return ChartRow{chart};
}

// Needs q alone: F(X) is q from 0 up to 1, and 1 from there on.
std::optional<ChartRows> KivoBernoulliExperiment::distributionFunctionCharts() const {
    const auto q = chartValue(1);
    if (!q) {
        chartStyle_.report("be_distributionFunctionFailedForQ");
        return std::nullopt;
    }
    ChartRows rows;
    // The order counts for whoever reads the rows: first the plain chart, then the presentation
    // view, which has a frame ratio of 5 instead of 1.
    for (const bool presentation : {false, true}) {
        auto chart = emptyDistributionFunction("F(X)", chartStyle_.accentHex, kPlaces);
        chart->frameRatio = presentation ? 5.0 : 1.0;
        // The typeset function writes q itself, and says when it rounds it.
        const double value = presentation ? presentValue(allInputs_, 1).value_or(*q) : *q;
        chart->dataSet = {{0.0, value}, {1.0, 1.0}};
        chart->isPresentationView = presentation;
        rows.push_back(ChartRow{chart});
    }
    return rows;
}

} // namespace quarvel
