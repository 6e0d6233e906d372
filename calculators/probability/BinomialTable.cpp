#include "calculators/probability/BinomialTable.h"

#include "core/LatexNumberText.h"
#include "core/NumberRule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace quarvel {
namespace {

using Wide = long double;

std::size_t at(int k) {
    return static_cast<std::size_t>(k);
}

// P(X = m) as one product, the factors of C(n, m) taken in turn with those of p^m and q^(n−m) so
// that the running product stays far inside the wide type's range.
Wide termAt(int m, int n, Wide p, Wide q) {
    Wide x = 1;
    for (int i = 1; i <= std::max(m, n - m); ++i) {
        if (i <= m) {
            x *= static_cast<Wide>(n - m + i);
            x /= static_cast<Wide>(i);
            x *= p;
        }
        if (i <= n - m) {
            x *= q;
        }
    }
    return x;
}

} // namespace

TypedProbability typedProbability(const Digit& p) {
    const long double value = p.preciseValue().value_or(p.value().value_or(0.0));
    const auto q = p.exactComplement();
    return {value, q ? q->preciseValue().value_or(1 - value) : 1 - value};
}

BinomialTable::BinomialTable(int n, double p)
    : BinomialTable(n, static_cast<Wide>(p), 1 - static_cast<Wide>(p)) {}

BinomialTable::BinomialTable(int n, long double p, long double q) : n_(std::max(n, 0)) {
    const bool valid = p > 0 && q > 0; // NaN counts as p = 0
    const Wide chance = valid ? p : (p > 0 ? 1.0L : 0.0L);
    std::vector<Wide> terms(at(n_) + 1, 0);
    if (chance == 0) {
        terms.front() = 1;
    } else if (!valid) {
        terms.back() = 1;
    } else {
        const Wide wideP = p;
        const Wide wideQ = q;
        const Wide ratio = wideP / wideQ;
        // The most likely outcome; from there every step outwards makes the terms smaller.
        const int mode = std::clamp(static_cast<int>(std::floor((n_ + 1) * chance)), 0, n_);
        terms[at(mode)] = termAt(mode, n_, wideP, wideQ);
        for (int k = mode + 1; k <= n_; ++k) {
            terms[at(k)] =
                terms[at(k - 1)] * static_cast<Wide>(n_ - k + 1) / static_cast<Wide>(k) * ratio;
        }
        for (int k = mode - 1; k >= 0; --k) {
            terms[at(k)] =
                terms[at(k + 1)] * static_cast<Wide>(k + 1) / static_cast<Wide>(n_ - k) / ratio;
        }
    }

    // With 0 < p < 1 every outcome has a chance: a term or tail too small for a double stays
    // above 0, so that it is never shown as an exact 0 (nor its complement as an exact 1).
    const bool everyOutcomePossible = valid;
    const auto narrow = [everyOutcomePossible](Wide value) {
        const double narrowed = static_cast<double>(value);
        return everyOutcomePossible ? std::max(narrowed, std::numeric_limits<double>::denorm_min())
                                    : narrowed;
    };
    terms_.resize(terms.size());
    atMost_.resize(terms.size());
    moreThan_.resize(terms.size());
    extendedAtMost_.resize(terms.size());
    extendedMoreThan_.resize(terms.size());
    Wide lower = 0;
    for (int k = 0; k <= n_; ++k) {
        terms_[at(k)] = narrow(terms[at(k)]);
        lower += terms[at(k)];
        extendedAtMost_[at(k)] = lower;
        atMost_[at(k)] = narrow(lower);
    }
    Wide upper = 0;
    moreThan_.back() = 0;
    extendedMoreThan_.back() = 0;
    for (int k = n_ - 1; k >= 0; --k) {
        upper += terms[at(k + 1)];
        extendedMoreThan_[at(k)] = upper;
        moreThan_[at(k)] = narrow(upper);
    }
    // The whole distribution is 1, whatever its terms add up to in the last bit.
    atMost_.back() = 1;
    extendedAtMost_.back() = 1;
    extendedTerms_ = std::move(terms);
}

double BinomialTable::term(int k) const {
    return k < 0 || k > n_ ? 0.0 : terms_[at(k)];
}

double BinomialTable::atMost(int k) const {
    if (k < 0) {
        return 0.0;
    }
    return k >= n_ ? 1.0 : atMost_[at(k)];
}

double BinomialTable::moreThan(int k) const {
    if (k < 0) {
        return 1.0;
    }
    return k >= n_ ? 0.0 : moreThan_[at(k)];
}

double BinomialTable::between(int a, int b) const {
    a = std::max(a, 0);
    b = std::min(b, n_);
    Wide sum = 0;
    for (int k = a; k <= b; ++k) {
        sum += terms_[at(k)];
    }
    return static_cast<double>(sum);
}

long double BinomialTable::extendedTerm(int k) const {
    return k < 0 || k > n_ ? 0.0L : extendedTerms_[at(k)];
}

long double BinomialTable::extendedAtMost(int k) const {
    if (k < 0) {
        return 0.0L;
    }
    return k >= n_ ? 1.0L : extendedAtMost_[at(k)];
}

long double BinomialTable::extendedMoreThan(int k) const {
    if (k < 0) {
        return 1.0L;
    }
    return k >= n_ ? 0.0L : extendedMoreThan_[at(k)];
}

long double BinomialTable::extendedBetween(int a, int b) const {
    a = std::max(a, 0);
    b = std::min(b, n_);
    Wide sum = 0;
    for (int k = a; k <= b; ++k) {
        sum += extendedTerms_[at(k)];
    }
    return sum;
}

namespace {

long double clampedProbability(long double value) {
    return value > 0 ? std::min(value, 1.0L) : 0.0L;
}

// 10^n, exact up to 10^27 (5^27 fits a long double's 64 bits): a long double pow costs about a
// microsecond, and every shown probability asks for its scale. Up to 10^400, the scale of the
// tiny probabilities of a few hundred trials, the pow's own values are kept.
long double powerOfTen(int n) {
    static const auto powers = [] {
        std::array<long double, 401> table{};
        table[0] = 1;
        for (std::size_t i = 1; i < 28; ++i) {
            table[i] = table[i - 1] * 10;
        }
        for (std::size_t i = 28; i < table.size(); ++i) {
            table[i] = std::pow(10.0L, static_cast<int>(i));
        }
        return table;
    }();
    return n >= 0 && static_cast<std::size_t>(n) < powers.size()
               ? powers[static_cast<std::size_t>(n)]
               : std::pow(10.0L, n);
}

// The rounded value and whether it is approximate: a shown 0 exact only for 0, a shown 1 only
// when the complement is 0, any other value when its held digits end within the places.
ShownNumber roundedShown(long double clamped, long double complement, int places) {
    ShownNumber shown = placedNumber(clamped, places);
    if (shown.value == 0) {
        shown.isExact = !(clamped > 0);
    } else if (shown.value == 1) {
        shown.isExact = complement <= 0;
    }
    return shown;
}

// Whether the six significant digits of a tiny written value are all of it (0.2^8 is 2.56 ·
// 10^-6) up to the noise of the extended-precision products; p and q come from their digits, so
// 561 · 10^-384 · (1 − 10^-12)^2 is no 5.61 · 10^-382 however far down the difference lies.
bool sixDigitsHoldAll(long double value) {
    const int exponent = static_cast<int>(std::floor(std::log10(value)));
    const long double scaled = value * powerOfTen(5 - exponent);
    return std::abs(scaled - std::round(scaled)) <= 1e-14L * scaled;
}

} // namespace

ShownNumber placedNumber(long double value, int places) {
    places = std::clamp(places, 0, mostShownPlaces);
    if (value == 0) {
        return {"0", 0.0, true};
    }
    const long double scale = powerOfTen(places);
    if (std::isfinite(value) && std::fabs(value) * scale < 1) {
        // No digit within the places, where the writer would go to a power of ten.
        if (std::fabs(value) * scale < 0.5L) {
            return {"0", 0.0, false};
        }
        ShownNumber unit =
            writtenNumber(std::copysign(1 / scale, value), NumberStyle::steps(places));
        unit.isExact = false;
        return unit;
    }
    return writtenNumber(value, NumberStyle::steps(places));
}

RoundedValue roundedByRule(long double value, int places) {
    const ShownNumber placed = placedNumber(value, places);
    return {!placed.isExact, placed.value};
}

double roundedProbability(double value, int places) {
    const double clamped = value > 0 ? std::min(value, 1.0) : 0.0;
    const auto scale = static_cast<double>(powerOfTen(std::clamp(places, 0, mostShownPlaces)));
    const double scaled = clamped * scale;
    // Away from a tie the double rounds as its digits do; the charts round every point, and
    // the writer is kept for the ties.
    if (std::abs(scaled - std::floor(scaled) - 0.5) > 1e-3) {
        return std::round(scaled) / scale;
    }
    return roundedByRule(clamped, places).rounded;
}

RoundedValue shownProbability(double value, double complement, int places) {
    const ShownNumber shown = roundedShown(clampedProbability(value), complement, places);
    return {!shown.isExact, shown.value};
}

std::optional<std::string> tinyExtendedLatex(long double value, int places) {
    const long double scale = powerOfTen(std::max(places, 0));
    if (!std::isfinite(value) || value == 0 || std::round(value * scale) != 0) {
        return std::nullopt;
    }
    // Every place of a value below 1 lies beyond 0 places: the writer's a \cdot 10^{n}.
    return writtenNumber(value, NumberStyle::steps(0)).latex;
}

ShownProbability shownProbability(long double value, long double complement, int places) {
    const long double clamped = clampedProbability(value);
    if (const auto tiny = tinyExtendedLatex(clamped, places)) {
        return {*tiny, !sixDigitsHoldAll(clamped), clamped};
    }
    ShownNumber shown = roundedShown(clamped, complement, places);
    return {std::move(shown.latex), !shown.isExact, shown.value};
}

} // namespace quarvel
