#include "core/NumericRoutines.h"

#include "core/LatexNumberText.h"
#include "core/NumberRule.h"
#include "core/ShownNumber.h"
#include "core/StepFormulaBuilders.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace quarvel {
namespace {

// The cancelled factor lists of n over k, as ascending ranges: the numerator holds the whole
// numbers of k+1 ... n that are not in 1 ... n−k, the denominator those of 1 ... n−k that are not
// in k+1 ... n (1 ... k and 1 ... n−k count as the single number 1 when below 1).
struct FactorRanges {
    long long numeratorFirst = 1;
    long long numeratorLast = 0;
    long long denominatorLast = 0; // the denominator runs from 1
};

FactorRanges factorRanges(int k, int n) {
    const long long kept = std::max<long long>(k, 1);
    const long long rest = std::max<long long>(static_cast<long long>(n) - k, 1);
    FactorRanges ranges;
    ranges.numeratorFirst = std::max(kept, rest) + 1;
    ranges.numeratorLast = n;
    ranges.denominatorLast = std::min(rest, kept);
    return ranges;
}

ProbabilityRecord probabilityRecord(double probability, int decimalPlaces) {
    const auto [isApproximate, rounded] = roundToDecimalPlaces(decimalPlaces, probability);
    ProbabilityRecord record;
    record.value = rounded;
    record.text = numberLatex(rounded);
    record.percent = rounded * 100.0;
    record.percentText = numberLatex(record.percent, "\\%");
    record.isApproximate = isApproximate;
    return record;
}

// The unrounded P(X = k); 0 outside 0 <= k <= n.
double binomialProbabilityValue(int k, int n, double p) {
    if (k < 0 || k > n) {
        return 0.0;
    }
    const auto ranges = factorRanges(k, n);
    long long nextNumerator = ranges.numeratorFirst;
    long long nextDenominator = 1;
    long long pFactors = k;
    long long qFactors = static_cast<long long>(n) - k;
    const double q = 1.0 - p;
    double x = 1.0;
    bool tookFactor = true;
    while (tookFactor) {
        tookFactor = false;
        if (nextNumerator <= ranges.numeratorLast) {
            x *= static_cast<double>(nextNumerator++);
            tookFactor = true;
        }
        if (nextDenominator <= ranges.denominatorLast) {
            x /= static_cast<double>(nextDenominator++);
            tookFactor = true;
        }
        if (pFactors > 0) {
            x *= p;
            --pFactors;
            tookFactor = true;
        }
        if (qFactors > 0) {
            x *= q;
            --qFactors;
            tookFactor = true;
        }
        // Every factor left is finite, so a product of 0 stays 0 (and NaN stays NaN).
        if (x == 0.0 || std::isnan(x)) {
            break;
        }
    }
    return x;
}

// A whole number with an optional sign, within the signed 64-bit range.
bool readsAsWholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// The characters after the last "." of a text, with empty pieces dropped; empty without ".".
std::string_view lastPieceAfterPoint(std::string_view text) {
    if (text.find('.') == std::string_view::npos) {
        return {};
    }
    while (!text.empty() && text.back() == '.') {
        text.remove_suffix(1);
    }
    const auto point = text.rfind('.');
    return point == std::string_view::npos ? text : text.substr(point + 1);
}

// The value of a positional number text with its point moved `places` to the right; the text
// has at most `places` fraction digits, so the result is a whole number read exactly.
std::optional<double> shiftedWholeNumber(const std::string& text, int places) {
    std::string digits = text;
    int fractionDigits = 0;
    if (const auto point = digits.find('.'); point != std::string::npos) {
        fractionDigits = static_cast<int>(digits.size() - point - 1);
        digits.erase(point, 1);
    }
    digits.append(static_cast<std::size_t>(std::max(places - fractionDigits, 0)), '0');
    const auto value = platform::strictStrtod(digits);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

// The digits a double holds through a few operations; those beyond are the noise of binary
// arithmetic (0.1 + 0.2 is 0.3), while digits a value really has, as the 1 of 0.1234000001,
// a third's at any size or a tiny value next to 0, make it approximate.
constexpr int kDoubleDigits = 15;

} // namespace

RoundedValue roundToDecimalPlaces(int places, double value) {
    places = std::max(places, 0);
    const double scale = std::pow(10.0, places);
    const double scaled = value * scale;
    // A whole number has nothing to round; scaling a huge one would change its last bits.
    if (!std::isfinite(value) || !std::isfinite(scaled) || std::trunc(value) == value) {
        return {false, value};
    }
    const double rounded = std::round(scaled) / scale;
    // Digits up to the last one a double holds go on beyond it: 10^12 / 21 is no 47619047619.0476.
    const auto held = digitsHeld(value, kDoubleDigits);
    return {held.places > places || held.goesOn, rounded};
}

RoundedValue roundToSignificantDigits(double value, int digits) {
    digits = std::clamp(digits, 1, 17);
    if (!std::isfinite(value) || value == 0.0) {
        return {false, value};
    }
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::scientific, digits - 1);
    const auto rounded = error == std::errc()
                             ? platform::strictStrtod(std::string_view(buffer.data(), end))
                             : std::nullopt;
    if (!rounded) {
        return {false, value};
    }
    const auto held = digitsHeld(value, kDoubleDigits);
    return {held.significant > digits || held.goesOn, *rounded};
}

std::string relationAndValueLatex(double value, int maxFractionDigits) {
    return relationAndNumber(writtenNumber(value, NumberStyle::steps(maxFractionDigits)));
}

BinomialCoefficient binomialCoefficient(int k, int n) {
    double x = 0.0;
    if (k >= 0 && k <= n) {
        const auto ranges = factorRanges(k, n);
        long long nextNumerator = ranges.numeratorFirst;
        long long nextDenominator = 1;
        x = 1.0;
        while (
            (nextNumerator <= ranges.numeratorLast || nextDenominator <= ranges.denominatorLast) &&
            std::isfinite(x)) {
            if (nextNumerator <= ranges.numeratorLast) {
                x *= static_cast<double>(nextNumerator++);
            }
            if (nextDenominator <= ranges.denominatorLast) {
                x /= static_cast<double>(nextDenominator++);
            }
        }
    }
    BinomialCoefficient coefficient;
    if (std::isfinite(x)) {
        coefficient.value = platform::Decimal::fromText(platform::shortestPlain(x));
    }
    coefficient.text = numberLatex(x);
    return coefficient;
}

ProbabilityRecord binomialProbability(int k, int n, int decimalPlaces, double p) {
    return probabilityRecord(binomialProbabilityValue(k, n, p), decimalPlaces);
}

ProbabilityRecord cumulativeBinomialProbability(int k, int n, int decimalPlaces, double p) {
    // Beyond n there is nothing left to add: P(X <= k) = P(X <= n) for every k >= n.
    const int last = std::min(k, n);
    double sum = 0.0;
    for (int i = 0; i <= last; ++i) {
        sum += roundToDecimalPlaces(10, binomialProbabilityValue(i, n, p)).rounded;
    }
    return probabilityRecord(sum, decimalPlaces);
}

std::optional<platform::Decimal> factorial(int n) {
    platform::Decimal product(1);
    for (int factor = 2; factor <= n; ++factor) {
        const auto next = product.multipliedBy(platform::Decimal(factor));
        if (!next) {
            return std::nullopt;
        }
        product = *next;
    }
    return product;
}

Digit raiseDigitToPower(const Digit& digit, double exponent) {
    Digit power = digit;
    if (power.z) {
        power.z = std::pow(*power.z, exponent);
        power.n = std::pow(power.n, exponent);
    }
    return power;
}

double maxDecimalPlaces(std::string_view text1, std::string_view text2) {
    std::size_t places = 0;
    for (const auto text : {text1, text2}) {
        const auto piece = lastPieceAfterPoint(text);
        if (readsAsWholeNumber(piece)) {
            places = std::max(places, piece.size());
        }
    }
    return static_cast<double>(places);
}

std::optional<std::string> eliminateDecimals(Digit& digit) {
    if (!digit.z) {
        return std::nullopt;
    }
    // The shortest exact texts, so that no digit of the value is lost on the way.
    const std::string zText = platform::shortestPlain(*digit.z);
    const std::string nText = platform::shortestPlain(digit.n);
    const double places = maxDecimalPlaces(zText, nText);
    if (places <= 0.0) {
        return std::nullopt;
    }
    const int d = static_cast<int>(places);
    const auto z = shiftedWholeNumber(zText, d);
    const auto n = shiftedWholeNumber(nText, d);
    const double k = std::pow(10.0, d);
    if (!z || !n || !std::isfinite(k)) {
        return std::nullopt;
    }
    std::string step = expansionLatex(digit, k);
    digit.z = *z;
    digit.n = *n;
    step += " = " + digitLatex(digit, {}, BracketMode::ifNegative);
    return step;
}

} // namespace quarvel
