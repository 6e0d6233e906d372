// The input steps and the preparation of fractions: decimals expanded, values cancelled, on the
// whole parts of doubles or, where those do not hold the typed values, from the typed digits.
#include "calculators/equations/KivoLinearEquation.h"
#include "calculators/equations/LinearFunctionLatex.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace quarvel {

namespace {

using namespace linear_function;
using trigonometry::Whole;

std::string pointLine(const std::array<std::string, 4>& coordinates) {
    return "P_{1}(" + coordinates[0] + "|" + coordinates[1] + "), P_{2}(" + coordinates[2] + "|" +
           coordinates[3] + ")";
}

// A whole number inside a fraction: in full up to 2^53, else as the number rule writes it,
// marked when rounded.
std::string wholeLatex(Whole value) {
    if (absoluteWhole(value) <= static_cast<Whole>(kLargestExactWhole)) {
        return plainNumber(static_cast<double>(value));
    }
    const auto shown = wideRatioNumber(value, 1, NumberStyle::steps());
    return shown ? markedLatex(*shown) : std::string(missingNumberLatex);
}

// A fraction of whole numbers as the steps write a value.
std::string wholeFractionLatex(Whole numerator, Whole denominator) {
    const auto largest = static_cast<Whole>(kLargestExactWhole);
    if (absoluteWhole(numerator) <= largest && absoluteWhole(denominator) <= largest) {
        return linearValueText(
            Fraction{static_cast<double>(numerator), static_cast<double>(denominator)});
    }
    const std::string top =
        numerator < 0 ? "(" + wholeLatex(numerator) + ")" : wholeLatex(numerator);
    return denominator == 1 ? top : "\\frac{" + top + "}{" + wholeLatex(denominator) + "}";
}

// The factor 10^places of an expansion: in full while a double holds every whole number up to
// it, else as the power, never as a rounded product of 1 and the power.
std::string powerOfTenLatex(int places) {
    constexpr int largestFullPower = 15; // 10^15 < 2^53 < 10^16
    if (places <= largestFullPower) {
        return plainNumber(std::pow(10.0, places));
    }
    return "10^{" + std::to_string(places) + "}";
}

// A value's written parts, each times 10^places: the step before its expansion.
std::string expansionLatex(const std::pair<std::string, std::string>& parts, int places) {
    const auto& [top, bottom] = parts;
    const std::string factor = powerOfTenLatex(places);
    return colored(kRed, "\\frac{" + top + " \\cdot " + factor + "}{" + bottom + " \\cdot " +
                             factor + "}");
}

struct ValueName {
    const char* plain;  // in the lines of the expansion, before it
    const char* braced; // everywhere else
};

ValueName nameOf(std::size_t index) {
    static constexpr std::array<ValueName, 6> names{{{"m", "m"},
                                                     {"n", "n"},
                                                     {"x_1", "x_{1}"},
                                                     {"y_1", "y_{1}"},
                                                     {"x_2", "x_{2}"},
                                                     {"y_2", "y_{2}"}}};
    return names.at(index);
}

} // namespace

std::string KivoLinearEquation::pointsLatex() const {
    auto coordinate = [this](Value which, const char* name) {
        return isGiven(value(which)) ? coordinateText(which) : std::string(name);
    };
    return pointLine({coordinate(Value::x1, "x_{1}"), coordinate(Value::y1, "y_{1}"),
                      coordinate(Value::x2, "x_{2}"), coordinate(Value::y2, "y_{2}")});
}

void KivoLinearEquation::addInputStep() {
    std::string function = functionLatex(false, false);
    std::string points = pointsLatex();
    if (!isInputChanged_) {
        // The values as given, the history summary.
        summary_ = function + ", " + points;
    }
    std::string title = isInputChanged_ ? output_.nextStepTitle(LocalizedString::modifiedInput())
                                        : LocalizedString::yourInput();
    output_.addStep(std::move(title), std::move(function));
    output_.addStep("", std::move(points));
}

// Makes the decimals of every value whole: numerator and denominator are scaled by 10^d. On
// doubles d counts the decimal places of their shortest exact texts; from the typed digits, those
// of the typed texts, with all their digits.
void KivoLinearEquation::expandDecimals() {
    isMOrNChanged_ = false;
    isAnyPointChanged_ = false;
    static constexpr std::array<Value, 6> order{Value::m,  Value::n,  Value::x1,
                                                Value::y1, Value::x2, Value::y2};
    std::array<std::string, 6> before;
    std::array<std::string, 6> after;
    for (std::size_t i = 0; i < order.size(); ++i) {
        Fraction& v = value(order[i]);
        if (!isGiven(v)) {
            before[i] = nameOf(i).plain;
            after[i] = nameOf(i).braced;
            continue;
        }
        bool expanded = true;
        if (exactFractions_) {
            expanded = expandFromTypedDigits(order[i], before[i], after[i]);
        } else {
            const std::string zText = platform::shortestPlain(*v.z);
            const std::string nText = platform::shortestPlain(v.n);
            const double places = maxDecimalPlaces(zText, nText);
            expanded = places > 0.0;
            if (expanded) {
                expandOnDoubles(order[i], places, before[i], after[i]);
            } else {
                before[i] = after[i] = linearValueText(v);
            }
        }
        if (expanded) {
            (i < 2 ? isMOrNChanged_ : isAnyPointChanged_) = true;
        }
    }

    if (isMOrNChanged_) {
        isInputChanged_ = true;
        output_.addStep(output_.nextStepTitle(LocalizedString::expand()),
                        "y = " + before[0] + " \\cdot x + " + before[1] + " = " + after[0] +
                            " \\cdot x + " + after[1]);
    }
    if (isAnyPointChanged_) {
        isInputChanged_ = true;
        output_.addStep(output_.nextStepTitle(LocalizedString::expand()),
                        pointLine({before[2], before[3], before[4], before[5]}));
        output_.addStep("", pointLine({after[2], after[3], after[4], after[5]}));
    }
}

// The parts are rounded, since 0.29 · 100 is not exactly 29. A typed value stands as typed; where
// its digits outgrow a double the whole numbers are shown rounded, so that the expansion says
// "\approx".
void KivoLinearEquation::expandOnDoubles(Value which, double places, std::string& before,
                                         std::string& after) {
    Fraction& v = value(which);
    const double factor = std::pow(10.0, std::min(places, 20.0));
    // Beyond 20 places the product is not whole yet; rounding it would lose the value.
    auto scaled = [factor, places](double value) {
        return places <= 20.0 ? std::round(value * factor) : value * factor;
    };
    before = expansionLatex(typedParts(which, false), static_cast<int>(std::min(places, 20.0)));
    v = Fraction{scaled(*v.z), scaled(v.n)};
    after = colored(kGreen, linearValueText(v));
    // Below 2^50 the product is off by less than a quarter, so the rounding finds the whole
    // number of the digits; from there on (a 16-digit part) it may miss it.
    constexpr double kRoundedExactly = 1125899906842624.0; // 2^50
    doublesOutgrown_ = doublesOutgrown_ || places > 20.0 ||
                       !(std::fabs(*v.z) < kRoundedExactly && std::fabs(v.n) < kRoundedExactly);
}

// A value whose parts have no exact fraction is scaled as a double, and from here on computed
// on doubles.
bool KivoLinearEquation::expandFromTypedDigits(Value which, std::string& before,
                                               std::string& after) {
    Fraction& v = value(which);
    auto& exact = exact_.at(static_cast<std::size_t>(which));
    const auto parts = exact ? wholeParts(which) : std::nullopt;
    if (!parts) {
        exact.reset();
    }
    const double places =
        parts ? parts->places
              : maxDecimalPlaces(platform::shortestPlain(*v.z), platform::shortestPlain(v.n));
    if (!(places > 0.0)) {
        before = after = text(which);
        return false;
    }
    if (!parts) {
        expandOnDoubles(which, places, before, after);
        return true;
    }
    // Each part with every typed character, trailing zeros too.
    const auto [top, bottom] = fractionParts(*field(which).text);
    const auto typedPart = [](const std::string& typed) {
        return typedNumberLatex(typed).value_or(
            plainNumber(platform::strictStrtod(typed).value_or(0.0)));
    };
    before = expansionLatex({typedPart(top), typedPart(bottom)}, parts->places);
    v = Fraction{static_cast<double>(parts->numerator), static_cast<double>(parts->denominator)};
    after = colored(kGreen, wholeFractionLatex(parts->numerator, parts->denominator));
    return true;
}

std::optional<KivoLinearEquation::WholeParts> KivoLinearEquation::wholeParts(Value which) const {
    using trigonometry::Ratio;
    const auto& typed = field(which).text;
    if (!typed) {
        return std::nullopt;
    }
    const auto exactPart = [](const std::string& text) -> std::optional<Ratio> {
        if (auto exact = Ratio::ofTyped(text)) {
            return exact;
        }
        const auto number = platform::strictStrtod(text);
        return number ? Ratio::ofDigits(*number) : std::nullopt;
    };
    const auto [top, bottom] = fractionParts(*typed);
    const auto numerator = exactPart(top);
    const auto denominator = exactPart(bottom);
    if (!numerator || !denominator) {
        return std::nullopt;
    }
    // Both parts are decimals: their denominators divide a power of ten.
    constexpr int mostPlaces = 36;
    WholeParts parts;
    Whole scale = 1;
    while (scale % numerator->denominator != 0 || scale % denominator->denominator != 0) {
        if (++parts.places > mostPlaces) {
            return std::nullopt;
        }
        scale *= 10;
    }
    // Each denominator divides the scale, so the parts are whole: no reduction needed.
    if (__builtin_mul_overflow(numerator->numerator, scale / numerator->denominator,
                               &parts.numerator) ||
        __builtin_mul_overflow(denominator->numerator, scale / denominator->denominator,
                               &parts.denominator)) {
        return std::nullopt;
    }
    return parts;
}

void KivoLinearEquation::cancelAllValues() {
    for (const Value which : {Value::m, Value::n, Value::x1, Value::y1, Value::x2, Value::y2}) {
        if (exactFractions_) {
            cancelFromTypedDigits(which);
            continue;
        }
        const Fraction before = value(which);
        value(which) = cancelFraction(before);
        if (divisor_ > 1.0 && isGiven(before)) {
            addCancelStep(static_cast<Whole>(*before.z), static_cast<Whole>(before.n),
                          static_cast<Whole>(divisor_), which);
        }
    }
}

// The whole parts to cancel: those the expansion made from the typed digits (where the value kept
// its exact fraction), else those a double holds exactly.
void KivoLinearEquation::cancelFromTypedDigits(Value which) {
    divisor_ = 1.0;
    Fraction& v = value(which);
    if (!isGiven(v)) {
        return;
    }
    std::optional<std::pair<Whole, Whole>> parts;
    if (const auto whole =
            exact_.at(static_cast<std::size_t>(which)) ? wholeParts(which) : std::nullopt) {
        parts = {whole->numerator, whole->denominator};
    } else if (isWholeFraction(v)) {
        parts = {static_cast<Whole>(*v.z), static_cast<Whole>(v.n)};
    }
    if (!parts) {
        return;
    }
    const auto [z, n] = *parts;
    if (!(absoluteWhole(z) > 1 && absoluteWhole(n) > 1)) {
        return;
    }
    const Whole common = greatestCommonDivisor(z, n);
    if (common < 2) {
        return;
    }
    divisor_ = static_cast<double>(common);
    v = Fraction{static_cast<double>(z / common), static_cast<double>(n / common)};
    addCancelStep(z, n, common, which);
}

std::string KivoLinearEquation::valueTextOrName(Value which, bool braced) const {
    const auto index = static_cast<std::size_t>(which);
    if (isGiven(value(which))) {
        return text(which);
    }
    return braced ? nameOf(index).braced : nameOf(index).plain;
}

void KivoLinearEquation::addCancelStep(Whole z, Whole n, Whole common, Value which) {
    const std::string k = wholeLatex(common);
    const std::string cancel = colored(kRed, "\\frac{" + wholeLatex(z) + " : " + k + "}{" +
                                                 wholeLatex(n) + " : " + k + "}");
    const std::string result =
        colored(kGreen, "\\frac{" + wholeLatex(z / common) + "}{" + wholeLatex(n / common) + "}");
    const std::string title = output_.nextStepTitle(LocalizedString::cancelMath());
    isInputChanged_ = true;

    if (which == Value::m || which == Value::n) {
        const std::string mText = valueTextOrName(Value::m, true);
        const std::string nText = valueTextOrName(Value::n, true);
        const bool isM = which == Value::m;
        auto line = [&](const std::string& shown) {
            return (isM ? shown : mText) + " \\cdot x + " + (isM ? nText : shown);
        };
        output_.addStep(title, "y = " + line(cancel) + " = " + line(result));
        return;
    }
    std::array<std::string, 4> coordinates{
        valueTextOrName(Value::x1, true), valueTextOrName(Value::y1, true),
        valueTextOrName(Value::x2, true), valueTextOrName(Value::y2, true)};
    const auto place = static_cast<std::size_t>(which) - 2;
    coordinates.at(place) = cancel;
    output_.addStep(title, pointLine(coordinates));
    coordinates.at(place) = result;
    output_.addStep("", pointLine(coordinates));
}

} // namespace quarvel
