#include "calculators/logarithms/KivoExponentialGrowthAndDecay.h"

#include "calculators/logarithms/FunctionSampling.h"
#include "calculators/logarithms/LogarithmInputs.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumericRoutines.h"
#include "platform/foundation/NumberText.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace quarvel {

using namespace logarithms;

namespace {

// The curve keeps at most this many points however long t is.
constexpr std::size_t kMaxChartPoints = 2000;

bool isWhole(double value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

// A check on the values that names every field at fault.
struct Refusal {
    InputError error;
    std::vector<KivoExponentialGrowthAndDecay::Entry> fields;
    bool fails;
};

} // namespace

KivoExponentialGrowthAndDecay::KivoExponentialGrowthAndDecay(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

std::string KivoExponentialGrowthAndDecay::inputTemplate(std::int64_t mode,
                                                         const std::vector<std::string>& texts) {
    if (mode < 0 || mode > 2 || texts.size() < 4) {
        return {};
    }
    static const std::array<std::array<const char*, 3>, 4> templates{{
        {"%2 = %1 \\cdot a^{%3}", "%2 = %1 \\cdot a^{%3} \\quad a = 1 + r",
         "%2 = %1 \\cdot a^{%3} \\quad a = 1 + \\frac{p}{100}"},
        {"%2 = N_0 \\cdot %0^{%3}", "%2 = N_0 \\cdot a^{%3} \\quad a = 1 + %0",
         "%2 = N_0 \\cdot a^{%3} \\quad a = 1 + \\frac{%0}{100}"},
        {"N(t) = %1 \\cdot %0^{%3}", "N(t) = %1 \\cdot a^{%3} \\quad a = 1 + %0",
         "N(t) = %1 \\cdot a^{%3} \\quad a = 1 + \\frac{%0}{100}"},
        {"%2 = %1 \\cdot %0^{t}", "%2 = %1 \\cdot a^{t} \\quad a = 1 + %0",
         "%2 = %1 \\cdot a^{t} \\quad a = 1 + \\frac{%0}{100}"},
    }};
    for (std::size_t row = 0; row < templates.size(); ++row) {
        if (texts[row].empty()) {
            return templates[row][static_cast<std::size_t>(mode)];
        }
    }
    return {};
}

CalculationResult KivoExponentialGrowthAndDecay::calculate(
    const std::optional<std::string>& arpText, const std::string& arpId,
    const std::optional<std::string>& n0Text, const std::string& n0Id,
    const std::optional<std::string>& nTText, const std::string& nTId,
    const std::optional<std::string>& tText, const std::string& tId, std::int64_t mode) {
    allInputs_.reset();
    if (mode < 0 || mode > 2) {
        return InputFailure{InputError::nothingToCalculate, {}};
    }
    const std::vector<std::string> texts{arpText.value_or(""), n0Text.value_or(""),
                                         nTText.value_or(""), tText.value_or("")};
    const std::vector<std::string> ids{arpId, n0Id, nTId, tId};
    auto parsed = parseFields(inputManager_, texts, ids, inputTemplate(mode, texts), 3);
    if (!parsed) {
        return parsed.error();
    }
    allInputs_ = std::move(parsed->digits);
    const auto missing = missingEntry();
    // With every value given there is nothing to solve for, and no field is at fault.
    if (!missing) {
        allInputs_.reset();
        return InputFailure{InputError::nothingToCalculate, {}};
    }
    if (auto refused = checkValues(mode, *missing, ids)) {
        allInputs_.reset();
        return std::move(*refused);
    }
    operation_.setWithFraction(true);
    solve(mode);
    auto result = finish(output_, parsed->inputLatex, texts, ids);
    if (result) {
        result->charts = makeChartSteps();
    }
    return result;
}

std::optional<KivoExponentialGrowthAndDecay::Entry>
KivoExponentialGrowthAndDecay::missingEntry() const {
    for (const Entry entry : {arp, n0, nT, t}) {
        if (!(*allInputs_)[entry].z) {
            return entry;
        }
    }
    return std::nullopt;
}

std::optional<InputFailure>
KivoExponentialGrowthAndDecay::checkValues(std::int64_t mode, Entry missing,
                                           const std::vector<std::string>& ids) const {
    const double typed = value(arp);
    const double factor = mode == 0 ? typed : mode == 1 ? 1 + typed : 1 + typed / 100;
    const double start = value(n0);
    const double time = value(t);
    const double quotient = value(nT) / start;
    const bool oddWholeRoot = std::fabs(std::fmod(time, 2.0)) == 1.0;
    const bool fractionalPowerOfNegative = factor < 0 && !isWhole(time);
    const std::vector<Refusal> checks{
        // a = (N(t) / N_0)^(1/t).
        {InputError::inputZeroInDenominator, {n0}, missing == arp && start == 0.0},
        {InputError::inputZeroInDenominator, {t}, missing == arp && time == 0.0},
        {InputError::noSolution, {nT, n0}, missing == arp && quotient < 0 && !oddWholeRoot},
        // N_0 = N(t) / a^t and N(t) = N_0 · a^t.
        {InputError::noSolution,
         {arp},
         (missing == n0 || missing == nT) && fractionalPowerOfNegative},
        {InputError::inputZeroInDenominator, {arp}, missing == n0 && std::pow(factor, time) == 0.0},
        // t = log_a (N(t) / N_0).
        {InputError::inputZeroInDenominator, {n0}, missing == t && start == 0.0},
        {InputError::logarithmBaseError, {arp}, missing == t && isBadBase(factor)},
        {InputError::logarithmArgumentError, {nT, n0}, missing == t && isBadArgument(quotient)},
    };
    for (const auto& check : checks) {
        if (check.fails) {
            std::vector<std::string> fieldIds;
            for (const Entry entry : check.fields) {
                fieldIds.push_back(ids[entry]);
            }
            return InputFailure::withIds(check.error, fieldIds);
        }
    }
    return std::nullopt;
}

void KivoExponentialGrowthAndDecay::solve(std::int64_t mode) {
    const auto missing = missingEntry();
    if (!missing) {
        return;
    }
    using Routine = void (KivoExponentialGrowthAndDecay::*)();
    using K = KivoExponentialGrowthAndDecay;
    static const std::array<std::array<Routine, 3>, 4> routines{{
        {&K::solveFactor, &K::solveRate, &K::solvePercentage},
        {&K::solveInitialValue, &K::solveInitialValueFromRate, &K::solveInitialValueFromPercentage},
        {&K::solveValueAtTime, &K::solveValueAtTimeFromRate, &K::solveValueAtTimeFromPercentage},
        {&K::solveTime, &K::solveTimeFromRate, &K::solveTimeFromPercentage},
    }};
    if (mode >= 0 && mode <= 2) {
        (this->*routines[*missing][static_cast<std::size_t>(mode)])();
    }
}

std::string KivoExponentialGrowthAndDecay::text(Entry entry) const {
    return latex((*allInputs_)[entry]);
}

double KivoExponentialGrowthAndDecay::value(Entry entry) const {
    return valueOf((*allInputs_)[entry]);
}

Digit KivoExponentialGrowthAndDecay::quotientOfValues() {
    return operation_.divide((*allInputs_)[nT], (*allInputs_)[n0], false)
        .result.value_or(Digit(std::nullopt, 1.0));
}

double KivoExponentialGrowthAndDecay::factorPower(double time) const {
    if (rate_ && *rate_ > -1) {
        return std::exp(time * std::log1p(*rate_));
    }
    return std::pow(value(arp), time);
}

Digit KivoExponentialGrowthAndDecay::powerOfFactor(double time) const {
    const Digit& factor = (*allInputs_)[arp];
    // A fraction is raised as numerator and denominator, exactly.
    if (!rate_ || factor.n != 1.0) {
        return raiseDigitToPower(factor, time);
    }
    return Digit(factorPower(time), 1.0);
}

bool KivoExponentialGrowthAndDecay::powerIsExact(double time, const Digit& start) const {
    if (!isWhole(time) || time < 0) {
        return false;
    }
    // A typed fraction is raised as numerator and denominator and stays exact.
    const Digit& factor = (*allInputs_)[arp];
    if (factor.n != 1.0) {
        return true;
    }
    constexpr int writtenPlaces = 10;
    const auto places = [](const Digit& number) {
        if (number.n != 1.0) {
            return 0.0; // written as the fraction it is
        }
        const std::string text = platform::shortestPlain(number.value().value_or(0.0));
        const auto point = text.find('.');
        return point == std::string::npos ? 0.0 : static_cast<double>(text.size() - point - 1);
    };
    return places(Digit(value(arp), 1.0)) * time + places(start) <= writtenPlaces;
}

void KivoExponentialGrowthAndDecay::addStep(std::string title, std::string latexString) {
    output_.addStep(std::move(title), std::move(latexString));
}

double KivoExponentialGrowthAndDecay::writeRootOfQuotient() {
    const std::string NT = text(nT);
    const std::string N0 = text(n0);
    const std::string T = text(t);
    const Digit Q = quotientOfValues();
    const std::string QT = latex(Q);
    const double q = valueOf(Q);
    const double u = value(t);
    // A negative quotient has a real root of odd whole order.
    const double root =
        q < 0 && std::fabs(std::fmod(u, 2.0)) == 1.0 ? -std::pow(-q, 1 / u) : std::pow(q, 1 / u);
    addStep(LocalizedString::division(), NT + " = " + N0 + " \\cdot a^{" + T + "} \\quad| :" + N0);
    addStep("",
            "\\frac{" + NT + "}{" + N0 + "} = \\frac{" + N0 + "}{" + N0 + "} \\cdot a^{" + T + "}");
    addStep("", QT + " = a^{" + T + "}");
    addStep(LocalizedString::extractARoot(), QT + " = a^{" + T + "} \\quad| \\sqrt[" + T + "]{}");
    addStep("", "\\sqrt[" + T + "]{" + QT + "} = \\sqrt[" + T + "]{a^{" + T + "}}");
    addStep("", "\\sqrt[" + T + "]{" + QT + "} = a");
    return root;
}

void KivoExponentialGrowthAndDecay::solveFactor() {
    const double root = writeRootOfQuotient();
    addStep(LocalizedString::result(), latex(root) + " = a");
    (*allInputs_)[arp] = Digit(root, 1.0);
}

void KivoExponentialGrowthAndDecay::solveRate() {
    const double root = writeRootOfQuotient();
    const std::string AV = latex(root);
    addStep("", AV + " = a");
    addStep(LocalizedString::choosenFormula(), "a = 1 + r");
    addStep(LocalizedString::subtraction(), AV + " = 1 + r \\quad |-1");
    addStep("", AV + " - 1 = 1 - 1 + r");
    addStep("", AV + " - 1 = r");
    addStep(LocalizedString::result(), latex(root - 1) + " = r");
    (*allInputs_)[arp] = Digit(root, 1.0);
}

void KivoExponentialGrowthAndDecay::solvePercentage() {
    const double root = writeRootOfQuotient();
    const std::string AV = latex(root);
    const std::string DV = latex(root - 1);
    addStep("", AV + " = a");
    addStep(LocalizedString::choosenFormula(), "a = 1 + \\frac{p}{100}");
    addStep(LocalizedString::subtraction(), AV + " = 1 + \\frac{p}{100} \\quad |-1");
    addStep("", AV + " - 1 = 1 - 1 + \\frac{p}{100}");
    addStep("", AV + " - 1 = \\frac{p}{100}");
    addStep(LocalizedString::multiplication(), DV + " = \\frac{p}{100} \\quad| \\cdot 100");
    addStep("", DV + " \\cdot 100 = \\frac{p \\cdot100}{100}");
    addStep("", DV + " \\cdot 100 = p \\cdot \\frac{100}{100}");
    addStep("", DV + " \\cdot 100 = p");
    addStep(LocalizedString::result(), latex((root - 1) * 100) + " = p");
    (*allInputs_)[arp] = Digit(root, 1.0);
}

void KivoExponentialGrowthAndDecay::solveInitialValue() {
    const std::string NT = text(nT);
    const std::string A = powerBase(text(arp));
    const std::string T = text(t);
    const Digit P = powerOfFactor(value(t));
    const std::string PT = latex(P);
    const double start = value(nT) / valueOf(P);
    const std::string powerRelation =
        powerIsExact(value(t), Digit(1.0, 1.0)) ? " = " : " \\approx ";
    addStep(LocalizedString::calculatePower(), NT + " = N_0 \\cdot " + A + "^{" + T + "}");
    addStep("", NT + powerRelation + "N_0 \\cdot " + PT);
    addStep(LocalizedString::division(), NT + " = N_0 \\cdot " + PT + " \\quad| :" + PT);
    addStep("", "\\frac{" + NT + "}{" + PT + "} = N_0 \\cdot \\frac{" + PT + "}{" + PT + "}");
    addStep("", "\\frac{" + NT + "}{" + PT + "} = N_0");
    const bool startRounded =
        !powerIsExact(value(t), Digit(1.0, 1.0)) || roundToDecimalPlaces(10, start).isApproximate;
    addStep(LocalizedString::result(), latex(start) + (startRounded ? " \\approx" : " =") + " N_0");
    (*allInputs_)[n0] = Digit(start, 1.0);
}

void KivoExponentialGrowthAndDecay::solveValueAtTime() {
    const std::string N0 = text(n0);
    const std::string A = powerBase(text(arp));
    const std::string T = text(t);
    const Digit P = powerOfFactor(value(t));
    const std::string PT = latex(P);
    const auto R = operation_.multiply((*allInputs_)[n0], P).result;
    const std::string RT = R ? latex(*R) : latex(value(n0) * valueOf(P));
    // A power shown with its ten places rounded, and what follows from it, says so.
    const std::string relation = powerIsExact(value(t), (*allInputs_)[n0]) ? " = " : " \\approx ";
    addStep(LocalizedString::calculatePower(),
            "N(" + T + ") = " + N0 + " \\cdot " + A + "^{" + T + "}");
    addStep(LocalizedString::multiplication(), "N(" + T + ")" + relation + N0 + " \\cdot " + PT);
    addStep(LocalizedString::result(), "N(" + T + ")" + relation + RT);
}

void KivoExponentialGrowthAndDecay::solveTime() {
    const std::string NT = text(nT);
    const std::string N0 = text(n0);
    const std::string A = text(arp);
    const Digit Q = quotientOfValues();
    const std::string QT = latex(Q);
    const double time = std::log(valueOf(Q)) / (rate_ ? std::log1p(*rate_) : std::log(value(arp)));
    const std::string logA = "log_{" + A + "}";
    const std::string power = powerBase(A) + "^t";
    addStep(LocalizedString::division(), NT + " = " + N0 + " \\cdot " + power + " \\quad| :" + N0);
    addStep("", "\\frac{" + NT + "}{" + N0 + "} = \\frac{" + N0 + "}{" + N0 + "} \\cdot " + power);
    addStep("", QT + " = " + power);
    addStep(LocalizedString::calculateLogarithm(), QT + " = " + power + " \\quad|" + logA);
    addStep("", logA + "(" + QT + ") = " + logA + "(" + power + ")");
    addStep("", logA + "(" + QT + ") = t \\cdot " + logA + "(" + A + ")");
    addStep("", logA + "(" + QT + ") = t");
    addStep(LocalizedString::result(), shortestNumberLatex(time) + " = t");
    (*allInputs_)[t] = Digit(time, 1.0);
}

void KivoExponentialGrowthAndDecay::convertRate() {
    const std::string A = text(arp);
    const auto S = operation_.add(Digit(1.0, 1.0), (*allInputs_)[arp]).result;
    const Digit factor = S.value_or(Digit(1.0 + value(arp), 1.0));
    rate_ = value(arp);
    addStep(LocalizedString::choosenFormula(), "a = 1 + r");
    addStep(LocalizedString::addition(), "a = 1 + " + A);
    addStep("", "a = " + latex(factor));
    addStep(LocalizedString::choosenFormula(), "N(t) = N_0 \\cdot a^t");
    (*allInputs_)[arp] = factor;
}

void KivoExponentialGrowthAndDecay::convertPercentage() {
    const std::string A = text(arp);
    const auto E = operation_.divide((*allInputs_)[arp], Digit(100.0, 1.0), false).result;
    const Digit share = E.value_or(Digit(value(arp) / 100, 1.0));
    rate_ = value(arp) / 100;
    const auto S = operation_.add(Digit(1.0, 1.0), share).result;
    const Digit factor = S.value_or(Digit(1.0 + valueOf(share), 1.0));
    addStep(LocalizedString::choosenFormula(), "a = 1 + \\frac{p}{100}");
    addStep(LocalizedString::division(), "a = 1 + \\frac{" + A + "}{100}");
    addStep(LocalizedString::addition(), "a = 1 + " + latex(share));
    addStep("", "a = " + latex(factor));
    addStep(LocalizedString::choosenFormula(), "N(t) = N_0 \\cdot a^t");
    (*allInputs_)[arp] = factor;
}

void KivoExponentialGrowthAndDecay::solveInitialValueFromRate() {
    convertRate();
    solveInitialValue();
}

void KivoExponentialGrowthAndDecay::solveValueAtTimeFromRate() {
    convertRate();
    solveValueAtTime();
}

void KivoExponentialGrowthAndDecay::solveTimeFromRate() {
    convertRate();
    solveTime();
}

void KivoExponentialGrowthAndDecay::solveInitialValueFromPercentage() {
    convertPercentage();
    solveInitialValue();
}

void KivoExponentialGrowthAndDecay::solveValueAtTimeFromPercentage() {
    // This path writes the conversion in decimals.
    const std::string A = text(arp);
    const double share = value(arp) / 100;
    rate_ = share;
    addStep(LocalizedString::choosenFormula(), "a = 1 + \\frac{p}{100}");
    addStep(LocalizedString::division(), "a = 1 + \\frac{" + A + "}{100}");
    addStep(LocalizedString::addition(), "a = 1 + " + latex(share));
    addStep("", "a = " + latex(share + 1));
    addStep(LocalizedString::choosenFormula(), "N(t) = N_0 \\cdot a^t");
    (*allInputs_)[arp] = Digit(share + 1, 1.0);
    solveValueAtTime();
}

void KivoExponentialGrowthAndDecay::solveTimeFromPercentage() {
    convertPercentage();
    solveTime();
}

ChartRows KivoExponentialGrowthAndDecay::makeChartSteps() const {
    if (!allInputs_ || allInputs_->size() < 4) {
        return {};
    }
    const double factor = value(arp);
    const double start = value(n0);
    const double time = value(t);
    if (!std::isfinite(time)) {
        return {};
    }
    ChartPoints points;
    bool overflows = false;
    forEachSample({0, time}, 0.1, kMaxChartPoints, [&](double x) {
        const double y = std::pow(factor, x) * start;
        if (std::isinf(y) && y > 0) {
            overflows = true;
            return false;
        }
        if (!std::isnan(y)) {
            points.push_back({x, y});
        }
        return true;
    });
    if (overflows) {
        return {};
    }
    auto chart = std::make_shared<CommonSplineChartData>();
    chart->frameRatio = 1.0;
    chart->dataName = LocalizedString::result();
    chart->chartColorHexCode = "#123456";
    chart->dataSet = std::move(points);
    chart->lengthOfGraph = 2 * time;
    return {{chart}};
}

} // namespace quarvel
