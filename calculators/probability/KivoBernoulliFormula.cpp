/*
 * Turns k, n and p into the worked Bernoulli formula and its charts. The calculation parses and
 * checks the three texts, keeps them in the object and then writes the steps from there, while the
 * chart methods read the same stored values and not the steps. Digits and typed text supply what
 * the lines show; extended-precision numbers decide what counts as tiny or rounded, and the final
 * probability comes from a binomial table instead of the displayed factors. The values must
 * therefore be stored and checked before steps are written.
 */
#include "calculators/probability/KivoBernoulliFormula.h"

#include "calculators/combinatorics/CountingSupport.h"
#include "calculators/probability/BinomialTable.h"
#include "calculators/probability/ProbabilityModelSupport.h"
#include "core/CalculationContext.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace quarvel {

namespace {

// Places for the probability and both charts. The percentage uses two fewer, because multiplying
// by 100 moves the decimal point by two.
constexpr int kPlaces = 5;
// The limit is inclusive: 10 trials still give a tree, 11 give none.
constexpr int kMaxTreeTrials = 10;

using counting::bold;
using counting::coloured;
using counting::kGreen;
using counting::kRed;

// Folds two cases into 0.0: no Digit at all, and a Digit that holds no numeric value.
double valueOf(const std::optional<Digit>& digit) {
    return digit ? digit->value().value_or(0.0) : 0.0;
}

} // namespace

// The three helpers are held by reference, so they must outlive this object. The steps go to the
// caller's collector.
KivoBernoulliFormula::KivoBernoulliFormula(CalculationContext& context,
                                           ProbabilityChartStyle chartStyle)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager),
      chartStyle_(std::move(chartStyle)) {}

// The order k, n, p is shared by the texts, the ids, the stored inputs and the template's %0, %1,
// %2, though the template shows p first. Changing it in one place mixes up the inputs. A parse
// error returns before the object's fields are changed.
CalculationResult
KivoBernoulliFormula::calculate(const std::optional<std::string>& kText, const std::string& kId,
                                const std::optional<std::string>& nText, const std::string& nId,
                                const std::optional<std::string>& pText, const std::string& pId) {
    const std::vector<std::string> ids{kId, nId, pId};
    auto parsed =
        parseProbabilityInputs({kText, nText, pText}, ids, inputTemplate, 3, inputManager_);
    if (!parsed) {
        return parsed.error();
    }
    allInputs_ = std::move(parsed).value();
    typedP_ = pText.value_or("");
    // Must come before the steps, which convert k and n to whole numbers and use n - k as an
    // exponent.
    if (auto failure =
            checkBinomialInputs(allInputs_[0], allInputs_[1], allInputs_[2], ids, operation_)) {
        return *failure;
    }
    writeSolutionSteps();

    // The charts depend only on the stored inputs, the typed p and the style, so their order here
    // decides just their position. One that cannot be drawn is passed on as an empty optional.
    return finishedSolution(
        output_, {histogramChart(), distributionFunctionChart(), probabilityTreeChart()});
}

void KivoBernoulliFormula::addStep(std::string title, std::string latexString) {
    output_.addStep(std::move(title), std::move(latexString));
}

std::optional<double> KivoBernoulliFormula::inputValue(std::size_t index) const {
    return presentValue(allInputs_, index);
}

// Works in two phases: first all texts, factors and signs, then the lines in reading order. The
// signs need this, since a rounding found in a late factor already changes earlier lines.
void KivoBernoulliFormula::writeSolutionSteps() {
    const Digit& k = allInputs_.at(0);
    const Digit& n = allInputs_.at(1);
    const Digit& p = allInputs_.at(2);
    const int wholeK = wholeCount(k);
    const int wholeN = wholeCount(n);

    const std::string K = digitLatex(k);
    const std::string N = digitLatex(n);
    // Goes through the typed text as well as the digits, so the lines can show p the way it was
    // entered.
    const std::string P = typedInputLatex(digitLatex(p), typedP_);
    const auto nMinusK = operation_.subtract(n, k).result;
    // q from p's digits: 1 - 0.999999999999 is 10^-12, not the distance of p's double from 1.
    auto oneMinusP = p.exactComplement();
    if (!oneMinusP) {
        oneMinusP = operation_.subtract(Digit(1.0, 1.0), p).result;
    }
    const std::string NK = nMinusK ? digitLatex(*nMinusK) : std::string(missingNumberLatex);
    const std::string Q = oneMinusP ? digitLatex(*oneMinusP) : std::string(missingNumberLatex);

    // The text is what the lines show. The number feeds only the product C · p^k, where infinity
    // stands in for a coefficient without a value; the final probability does not use it.
    const BinomialCoefficient coefficient = binomialCoefficient(wholeK, wholeN);
    const std::string C = coefficient.text;
    const double c =
        coefficient.value ? coefficient.value->toDouble() : std::numeric_limits<double>::infinity();
    // These Digit powers supply the text of the two factors, while the extended powers further
    // down judge their size and rounding.
    const Digit pPower = raiseDigitToPower(p, k.value().value_or(0.0));
    const Digit qPower =
        oneMinusP ? raiseDigitToPower(*oneMinusP, valueOf(nMinusK)) : Digit(std::nullopt, 1.0);
    // A factor written with its ten places rounded, or too small for them, makes its lines
    // approximate; a tiny one is written a \\cdot 10^{n}, never as 0, its size worked out in
    // extended precision (0.001^200 lies below a double's range).
    bool factorRounded = false;
    // Returns the given text unless the value is tiny, and sets the flag if either case loses
    // digits. The flag is never cleared, so the sign F may be formed only after all three factors
    // have passed through here.
    const auto factorText = [&factorRounded](long double value, std::string exact) {
        // Asked first, since a tiny value would otherwise read 0. With p = 0.001 and k = 4 the
        // factor is 10^-12, too small for ten places.
        if (const auto tiny = tinyExtendedLatex(value, 10)) {
            factorRounded = true;
            return *tiny;
        }
        factorRounded =
            factorRounded || roundToDecimalPlaces(10, static_cast<double>(value)).isApproximate;
        return exact;
    };
    // q keeps its own precise value where it has one; 1 - p in floating point is the fallback, as
    // it loses digits when p is close to 1.
    const long double pValue = p.preciseValue().value_or(0.0L);
    const long double qValue =
        oneMinusP ? oneMinusP->preciseValue().value_or(1 - pValue) : 1 - pValue;
    // A zero exponent gives 1 even for base 0, so p = 0 with k = 0 leaves the factor p^k at 1.
    const long double extendedPk = std::pow(pValue, static_cast<long double>(wholeK));
    const long double extendedQk = std::pow(qValue, static_cast<long double>(wholeN - wholeK));
    const std::string PK = factorText(extendedPk, digitLatex(pPower));
    const std::string QK = factorText(extendedQk, digitLatex(qPower));
    // The size test uses the extended product, because p^k may already be 0 as a double while this
    // value is not.
    const long double cTimesPk = static_cast<long double>(c) * extendedPk;
    const std::string CP =
        factorText(cTimesPk, numberLatex(static_cast<double>(c) * valueOf(pPower)));
    const std::string F = approximationSign(factorRounded);

    // The probability itself from the distribution in extended precision, by the value of p (a
    // typed 1/3 is a third), rounded once.
    const BinomialTable table(wholeN, pValue, qValue);
    // The second argument is the probability of all other outcomes, which tells a true 1 from a
    // rounded one. For n = 3, k = 1, p = 0.5 the term is 0.375 and the rest is 0.125 + 0.5 =
    // 0.625. For k = 0 the lower part is asked for at -1.
    const ShownProbability shown = shownProbability(
        table.extendedTerm(wholeK),
        table.extendedAtMost(wholeK - 1) + table.extendedMoreThan(wholeK), kPlaces);
    // A probability too small for the places is written a \\cdot 10^{n}, never as 0; it is exact
    // when its six digits are all of it (66 · 0.1^10 · 0.81).
    const bool tiny =
        shown.value != 0 && roundedProbability(static_cast<double>(shown.value), kPlaces) == 0;
    const double r = static_cast<double>(shown.value);
    // Tested on the percentage itself at 3 places: 0.000004 is 0.0004 %, which would read 0 there
    // and so gets a power of ten.
    const auto tinyPercent = tinyExtendedLatex(100 * shown.value, kPlaces - 2);
    const std::string R = tiny ? shown.latex : shortestNumberLatex(r);
    const std::string RL = shown.latex;
    const std::string RP = tinyPercent.value_or(numberLatex(r * 100)) + " \\%";
    const std::string S = approximationSign(shown.isApproximate);

    const std::string binom = "\\binom{" + N + "}{" + K + "}";
    // A base in scientific form or a fraction is bracketed, so that its exponent reads as its.
    const std::string QB = powerBase(Q);
    const std::string pToK = powerBase(P) + "^{" + K + "}";
    const std::string event = "P(" + N + ", " + P + ", X=" + K + ")";
    const std::string percentEvent = "P\\%(" + N + ", " + P + ", X=" + K + ")";

    addStep(bold(LocalizedString::quickSolution()),
            "P(" + N + ", " + P + ",  X=" + K + ") " + S + " " + RL + " \\; \\hat{=} \\; " + RP);
    // A step with neither title nor formula separates two blocks.
    addStep({}, {});
    addStep(bold(LocalizedString::fullSolution()),
            "P(n, p, X=k) = \\binom{n}{k} \\cdot p^k \\cdot (1-p)^{n-k}");
    addStep(LocalizedString::insert(), event + " = " + binom + " \\cdot " + pToK + " \\cdot (1-" +
                                           P + ")^{" + N + "-" + K + "}");
    // From here red marks the part worked on next and green the value that has replaced it. Each
    // pair of lines must differ in that part alone, or the reader loses the thread.
    addStep(LocalizedString::calculateVerb(), "= " + binom + " \\cdot " + pToK + " \\cdot (1-" + P +
                                                  ")^{" + coloured(kRed, N + "-" + K) + "}");
    addStep({}, "= " + binom + " \\cdot " + pToK + " \\cdot (1-" + P + ")^{" +
                    coloured(kGreen, NK) + "}");
    addStep({}, "= " + binom + " \\cdot " + pToK + " \\cdot " + coloured(kRed, "(1-" + P + ")") +
                    "^{" + NK + "}");
    addStep({}, "= " + binom + " \\cdot " + pToK + " \\cdot " + coloured(kRed, "(" + Q + ")") +
                    "^{" + NK + "}");
    addStep({},
            "= " + binom + " \\cdot " + pToK + " \\cdot " + coloured(kGreen, QB) + "^{" + NK + "}");
    addStep({},
            "= " + coloured(kRed, binom) + " \\cdot " + pToK + " \\cdot " + QB + "^{" + NK + "}");
    addStep({}, "= " + coloured(kGreen, C) + " \\cdot " + pToK + " \\cdot " + QB + "^{" + NK + "}");
    addStep({}, "= " + C + " \\cdot " + coloured(kRed, pToK) + " \\cdot " + QB + "^{" + NK + "}");
    // The first line with a computed power, so "=" gives way to F. F covers all three factors, so
    // a rounding in q^(n-k) alone already marks this line as approximate.
    addStep({},
            F + " " + C + " \\cdot " + coloured(kGreen, PK) + " \\cdot " + QB + "^{" + NK + "}");
    addStep({}, F + " " + C + " \\cdot " + PK + " \\cdot " + coloured(kRed, QB + "^{" + NK + "}"));
    addStep({}, F + " " + C + " \\cdot " + PK + " \\cdot " + coloured(kGreen, QK));
    addStep({}, F + " " + coloured(kRed, C + " \\cdot " + PK) + " \\cdot " + QK);
    // For n = 3, k = 1, p = 0.5 the lines run 3 · 0.5 · 0.25, then 1.5 · 0.25, then 0.375.
    addStep({}, F + " " + coloured(kGreen, CP) + " \\cdot " + QK);
    addStep({}, F + " " + coloured(kRed, CP + " \\cdot " + QK));
    // The sign changes from F to S, because this value is rounded once from the table and may be
    // exact although a factor was rounded.
    addStep({}, S + " " + coloured(kGreen, R));
    addStep(LocalizedString::result(), event + " " + S + " " + R);
    addStep({}, {});
    addStep(LocalizedString::choosenFormula(), "P\\%(n, p, X=k) = P(n, p, X=k) \\cdot 100\\%");
    addStep(LocalizedString::insert(), percentEvent + " = " + event + " \\cdot 100\\%");
    addStep({}, percentEvent + " " + S + " " + RL + " \\cdot 100\\%");
    addStep(LocalizedString::result(), percentEvent + " " + S + " " + RP);
    addStep({}, {});
}

// n is tested before p, so only the first missing value is reported.
std::optional<ChartRow> KivoBernoulliFormula::histogramChart() const {
    const auto n = inputValue(1);
    const auto p = inputValue(2);
    if (!n) {
        chartStyle_.report("bef_histogramFailedForN");
        return std::nullopt;
    }
    if (!p) {
        chartStyle_.report("bef_histogramFailedForP");
        return std::nullopt;
    }
    auto chart = emptyHistogram("P(" + numberLatex(*n) + "; " +
                                    typedInputLatex(numberLatex(*p), typedP_) + "; X=k)",
                                kPlaces);
    chart->dataSetWithColorTheme.push_back(
        {chartStyle_.accentHex, binomialTermPoints(wholeCount(allInputs_[1]), *p)});
    return ChartRow{chart};
}

std::optional<ChartRow> KivoBernoulliFormula::distributionFunctionChart() const {
    const auto n = inputValue(1);
    const auto p = inputValue(2);
    if (!n) {
        chartStyle_.report("bef_distributionFunctionFailedForN");
        return std::nullopt;
    }
    if (!p) {
        chartStyle_.report("bef_distributionFunctionFailedForP");
        return std::nullopt;
    }
    auto chart = emptyDistributionFunction("F(" + numberLatex(*n) + "; " +
                                               typedInputLatex(numberLatex(*p), typedP_) + "; X)",
                                           chartStyle_.accentHex, kPlaces);
    // The false asks for the rising values P(X ≤ x) and not for P(X > x).
    chart->dataSet = cumulativePoints(wholeCount(allInputs_[1]), *p, false, kPlaces);
    return ChartRow{chart};
}

// Hands over just p, k and n; no path probabilities are worked out here.
std::optional<ChartRow> KivoBernoulliFormula::probabilityTreeChart() const {
    const auto k = inputValue(0);
    const auto n = inputValue(1);
    const auto p = inputValue(2);
    if (!k) {
        chartStyle_.report("bef_treeChartFailedForK");
        return std::nullopt;
    }
    if (!n) {
        chartStyle_.report("bef_treeChartFailedForN");
        return std::nullopt;
    }
    if (!p) {
        chartStyle_.report("bef_treeChartFailedForP");
        return std::nullopt;
    }
    // Too many trials are a normal case, so no event is reported, unlike for a missing input.
    if (*n > kMaxTreeTrials) {
        return std::nullopt;
    }
    auto chart = std::make_shared<BernoulliDistributionTreeChartData>();
    chart->frameRatio = 1.0;
    chart->chartTitle = LocalizedString::probabilityTree();
    chart->chartColorHexCode = chartStyle_.accentHex;
    chart->probabilityOfSuccess = *p;
    chart->hits = wholeCount(allInputs_[0]);
    chart->trials = wholeCount(allInputs_[1]);
    return ChartRow{chart};
}

} // namespace quarvel
