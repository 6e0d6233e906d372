#include "core/Formula.h"
#include "core/KivoFormulaCalculation.h"
#include "core/ShownNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace quarvel {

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

long double ownUncertainty(long double value) {
    return std::fabs(value) * std::numeric_limits<long double>::epsilon();
}

namespace {

// A rounded value keeps its zeros to the last place ("90.00"), within the tables' 12 digits.
std::string withRoundingZeros(std::string latex, int places) {
    constexpr std::size_t kMostDigits = 12;
    const auto digits = std::ranges::count_if(latex, [](char c) { return c >= '0' && c <= '9'; });
    if (places <= 0 || latex.find_first_not_of("-0123456789") != std::string::npos ||
        static_cast<std::size_t>(digits) + static_cast<std::size_t>(places) > kMostDigits) {
        return latex;
    }
    return latex + "." + std::string(static_cast<std::size_t>(places), '0');
}

} // namespace

ShownNumber shownComputedNumber(long double value, long double uncertainty, int places) {
    const long double magnitude = std::fabs(value);
    if (magnitude == 0 && uncertainty > 0) {
        // Only rounding made it 0: arccos(1) of a ratio whose last digits were lost.
        return {"0", 0.0, false};
    }
    if (!(uncertainty > 0) || !std::isfinite(value) || magnitude == 0) {
        return shownNumber(value, places);
    }
    // The significant digits the value holds: at least one, at most what shownNumber keeps.
    constexpr int kMostHeld = 17;
    const long double ratio = magnitude / uncertainty;
    const int held = !std::isfinite(ratio) || ratio >= 1e17L
                         ? kMostHeld
                         : std::max(1, static_cast<int>(std::floor(std::log10(ratio))));
    if (held >= kMostHeld) {
        return shownNumber(value, places);
    }
    std::array<char, 64> buffer{};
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
    if (shown.isExact && (rounded != value || held < kExactDigits)) {
        shown.isExact = false;
        shown.latex = withRoundingZeros(std::move(shown.latex), places);
    }
    return shown;
}

std::optional<UncertainValue>
Formula::evaluateUncertain(const SymbolNumbers& numbers,
                           const SymbolUncertainties& uncertainties) const {
    const auto value = evaluate(numbers);
    if (!value) {
        return std::nullopt;
    }
    long double inherited = 0;
    for (const auto& key : given) {
        const auto number = numbers.find(key);
        if (number == numbers.end()) {
            continue;
        }
        const long double x = number->second;
        const auto known = uncertainties.find(key);
        if (known != uncertainties.end() && known->second == 0) {
            continue; // a value taken as it stands
        }
        const long double lastDigit =
            std::fabs(std::nextafter(x, std::numeric_limits<long double>::infinity()) - x);
        const long double move =
            std::max(known != uncertainties.end() ? known->second : ownUncertainty(x), lastDigit);
        long double largest = 0;
        bool anyNumber = false;
        for (const long double moved : {x + move, x - move}) {
            auto shifted = numbers;
            shifted[key] = moved;
            if (const auto result = evaluate(shifted)) {
                anyNumber = true;
                largest = std::max(largest, std::fabs(*result - *value));
            }
        }
        inherited += anyNumber ? largest : std::numeric_limits<long double>::infinity();
    }
    // A formula of a few operations, each rounding once.
    constexpr long double kOwnOperations = 8;
    return UncertainValue{*value, inherited + kOwnOperations * ownUncertainty(*value), inherited};
}

std::optional<FormulaValue> Formula::compute(const SymbolNumbers& numbers, int decimalPlaces,
                                             bool noRounding) const {
    const auto evaluated = evaluate(numbers);
    if (!evaluated) {
        return std::nullopt;
    }
    const auto shown = shownNumber(*evaluated, shownPlaces(decimalPlaces, noRounding));
    return FormulaValue{!shown.isExact, shown.value};
}

std::optional<FormulaValue> Formula::compute(const SymbolValues& values, int decimalPlaces,
                                             bool noRounding) const {
    return compute(symbolNumbers(values), decimalPlaces, noRounding);
}

} // namespace quarvel
