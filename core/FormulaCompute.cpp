/*
 * Evaluates a formula for given numbers, estimates how far the result may be off and turns it into
 * a shown number. The plain evaluations drop a missing or non-finite result; the uncertain ones
 * run them again with each given input moved a little. shownComputedNumber takes an uncertainty
 * and keeps only the digits it leaves standing, while compute goes from evaluate straight to
 * shownNumber. Nothing is kept between calls.
 */
#include "core/Formula.h"
#include "core/KivoFormulaCalculation.h"
#include "core/NumberRule.h"
#include "core/ShownNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace quarvel {

// A key whose entry has no precise value is left out, so the evaluation meets a missing number and
// not a zero.
SymbolNumbers symbolNumbers(const SymbolValues& values) {
    SymbolNumbers numbers;
    for (const auto& [key, digit] : values) {
        if (const auto value = digit.preciseValue()) {
            numbers.emplace(key, *value);
        }
    }
    return numbers;
}

std::optional<long double> Formula::evaluate(const SymbolNumbers& numbers) const {
    // A fresh evaluator per call: evaluation must not depend on anything a caller did before.
    const KivoFormulaCalculation calculation;
    const auto result = calculation.evaluate(*this, numbers);
    if (!result || !std::isfinite(*result)) {
        return std::nullopt;
    }
    return result;
}

std::optional<double> Formula::evaluate(const SymbolValues& values) const {
    const auto result = evaluate(symbolNumbers(values));
    if (!result) {
        return std::nullopt;
    }
    return static_cast<double>(*result);
}

// One rounding step relative to the value's size; it is 0 for a value of 0.
long double ownUncertainty(long double value) {
    return std::fabs(value) * std::numeric_limits<long double>::epsilon();
}

namespace {

// A formula of a few operations, each rounding once.
constexpr int kOwnOperations = 8;

} // namespace

long double ownRounding(long double value) {
    return kOwnOperations * ownUncertainty(value);
}

namespace {

// The most significant digits shownNumber keeps.
constexpr int kMostHeld = 17;

// The value as the tables write one known to be rounded: with its zeros to the last place
// ("90.00"); a mantissa a \cdot 10^{n} with no more digits than the value holds.
ShownNumber shownRounded(long double value, int places, int held) {
    auto style = NumberStyle::tables(places);
    style.rounded = true;
    // Keeps held - 1 from going negative in the next line.
    held = std::max(held, 1);
    // The first held digit stands before the point of a mantissa, so three held digits leave at
    // most two places after it.
    style.tinyPlaces = std::min(style.tinyPlaces, held - 1);
    constexpr long double kLeastScientific = 1e12L;
    if (std::fabs(value) >= kLeastScientific) {
        style.shownDigits = std::min(style.shownDigits, held);
    }
    return writtenNumber(value, style);
}

ShownNumber shownHeldNumber(long double value, long double uncertainty, int places) {
    const long double magnitude = std::fabs(value);
    if (magnitude == 0 && uncertainty > 0) {
        // Only rounding made it 0: arccos(1) of a ratio whose last digits were lost.
        return {"0", 0.0, false};
    }
    // The negated comparison also catches a NaN uncertainty; without a usable uncertainty there is
    // nothing to cut the digits by.
    if (!(uncertainty > 0) || !std::isfinite(value) || magnitude == 0) {
        return shownNumber(value, places);
    }
    // The significant digits the value holds: at least one, at most kMostHeld.
    const long double ratio = magnitude / uncertainty;
    // 12.5 with an uncertainty of 0.001 gives the ratio 12500, whose log10 is about 4.1, so 4
    // digits are held. The first test comes before the cast because an infinite ratio has no int
    // value.
    const int held = !std::isfinite(ratio) || ratio >= 1e17L
                         ? kMostHeld
                         : std::max(1, static_cast<int>(std::floor(std::log10(ratio))));
    if (held >= kMostHeld) {
        return shownNumber(value, places);
    }
    std::array<char, 64> buffer{};
    // Scientific notation with held - 1 places has exactly held significant digits: 12.5 with 4
    // held becomes "1.250e+01", which is then read back as a number. If writing fails, the value
    // stays unrounded.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::scientific, held - 1);
    long double rounded = value;
    if (error == std::errc()) {
        std::from_chars(buffer.data(), end, rounded);
    }
    auto shown = shownNumber(rounded, places);
    // "=" needs a double's digits: a value that holds fewer (arcsin(1) from a lateral edge that
    // lost its last digits to a far longer side) may lie anywhere within them.
    constexpr int kExactDigits = 15;
    // Exactness found for the rounded number says nothing about the value itself when rounding
    // changed it or too few digits are held, so such a number is written as rounded.
    if (shown.isExact && (rounded != value || held < kExactDigits)) {
        return shownRounded(rounded, places, held);
    }
    return shown;
}

} // namespace

// Even a value with all its digits can look exact by chance, so unless the caller passes
// heldExactly, an exact outcome is written again as a rounded one.
ShownNumber shownComputedNumber(long double value, long double uncertainty, int places,
                                bool heldExactly) {
    auto shown = shownHeldNumber(value, uncertainty, places);
    if (!heldExactly && shown.isExact) {
        return shownRounded(value, places, kMostHeld);
    }
    return shown;
}

namespace {

// evaluateUncertain in the digits of Real, whose own rounding is `epsilon` of a value.
template <class Real, class LastDigit, class Evaluate>
std::optional<std::array<Real, 3>>
uncertainEvaluation(const std::vector<std::string>& given,
                    const std::map<std::string, Real>& numbers,
                    const std::map<std::string, Real>& uncertainties, Real epsilon,
                    LastDigit lastDigitOf, Evaluate evaluate) {
    // The result for the unmoved numbers, against which each shift below is measured; without it
    // there is no estimate.
    const auto value = evaluate(numbers);
    if (!value) {
        return std::nullopt;
    }
    const auto magnitude = [](Real x) { return x < 0 ? -x : x; };
    Real inherited = 0;
    // Inputs are moved one at a time and their largest effects added, which lets no two errors
    // cancel. For a product of 3 ± 0.01 and 4 ± 0.02 the effects are 0.04 and 0.06, so 0.10 is
    // inherited. A key listed twice in given counts twice.
    for (const auto& key : given) {
        const auto number = numbers.find(key);
        if (number == numbers.end()) {
            continue;
        }
        const Real x = number->second;
        const auto known = uncertainties.find(key);
        // A stated uncertainty of 0 differs from a missing one, which falls back to one epsilon of
        // the value below.
        if (known != uncertainties.end() && known->second == 0) {
            continue; // a value taken as it stands
        }
        const Real lastDigit = lastDigitOf(x);
        // The move is never less than the last digit, as a smaller one could vanish in x + move;
        // for x = 0 the epsilon share is 0 and the last digit alone counts.
        const Real move = std::max(
            known != uncertainties.end() ? known->second : magnitude(x) * epsilon, lastDigit);
        Real largest = 0;
        bool anyNumber = false;
        for (const Real moved : {x + move, x - move}) {
            auto shifted = numbers;
            shifted[key] = moved;
            // One side may have no result, such as an arcsin argument pushed just above 1; the
            // other side then decides alone.
            if (const auto result = evaluate(shifted)) {
                anyNumber = true;
                largest = std::max(largest, magnitude(*result - *value));
            }
        }
        // With no result on either side the effect cannot be bounded, so it counts as infinite.
        inherited += anyNumber ? largest : Real(std::numeric_limits<long double>::infinity());
    }
    // The order is value, whole uncertainty, inherited part; the whole adds the formula's own
    // rounding of kOwnOperations epsilons. Both callers unpack by these positions.
    return std::array<Real, 3>{*value, inherited + kOwnOperations * magnitude(*value) * epsilon,
                               inherited};
}

} // namespace

std::optional<UncertainValue>
Formula::evaluateUncertain(const SymbolNumbers& numbers,
                           const SymbolUncertainties& uncertainties) const {
    const auto result = uncertainEvaluation<long double>(
        given, numbers, uncertainties, std::numeric_limits<long double>::epsilon(),
        [](long double x) {
            // The gap from x to the next larger long double.
            return std::fabs(std::nextafter(x, std::numeric_limits<long double>::infinity()) - x);
        },
        [this](const SymbolNumbers& values) { return evaluate(values); });
    if (!result) {
        return std::nullopt;
    }
    return UncertainValue{(*result)[0], (*result)[1], (*result)[2]};
}

std::optional<WideReal> Formula::evaluateWide(const WideSymbolNumbers& numbers) const {
    const KivoFormulaCalculation calculation;
    // The same rule as in evaluate: an infinite or NaN result counts as none, so a shifted input
    // that leads there is no number to the uncertainty estimate either.
    const auto result = calculation.evaluateWide(FormulaFields{type, given, latex}, numbers);
    if (!result || !wideIsFinite(*result)) {
        return std::nullopt;
    }
    return result;
}

// The estimate of evaluateUncertain in WideReal digits. The epsilon's divisor 2^112 is built from
// two factors of 2^56 because it does not fit in a std::uint64_t.
std::optional<WideUncertainValue>
Formula::evaluateUncertainWide(const WideSymbolNumbers& numbers,
                               const WideSymbolNumbers& uncertainties) const {
    // 2^-112, the last digit of a WideReal.
    const WideReal epsilon =
        WideReal(1) / (WideReal(std::uint64_t{1} << 56) * WideReal(std::uint64_t{1} << 56));
    const auto result = uncertainEvaluation<WideReal>(
        given, numbers, uncertainties, epsilon, wideLastDigit,
        [this](const WideSymbolNumbers& values) { return evaluateWide(values); });
    if (!result) {
        return std::nullopt;
    }
    return WideUncertainValue{(*result)[0], (*result)[1], (*result)[2]};
}

std::optional<FormulaValue> Formula::compute(const SymbolNumbers& numbers, int decimalPlaces,
                                             bool noRounding) const {
    const auto evaluated = evaluate(numbers);
    if (!evaluated) {
        return std::nullopt;
    }
    const auto shown = shownNumber(*evaluated, shownPlaces(decimalPlaces, noRounding));
    // The flag is the reverse of isExact: true means the shown value was rounded.
    return FormulaValue{!shown.isExact, shown.value};
}

std::optional<FormulaValue> Formula::compute(const SymbolValues& values, int decimalPlaces,
                                             bool noRounding) const {
    return compute(symbolNumbers(values), decimalPlaces, noRounding);
}

} // namespace quarvel
