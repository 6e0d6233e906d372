// The input steps, the preparation of fractions and the exact fraction arithmetic.
#include "calculators/equations/KivoLinearEquation.h"
#include "calculators/fractions/ExactValue.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "platform/foundation/NumberText.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace quarvel {

namespace {

constexpr std::string_view kRed = "#ff3333";
constexpr std::string_view kGreen = "#009900";
// Whole parts are reduced only while every whole number is exact in a double.
constexpr double kLargestExactWhole = 9007199254740992.0; // 2^53

bool isGiven(const Fraction& value) {
    return value.z.has_value();
}

// A number inside a fraction or a point, where a minus sign needs no parentheses.
std::string plainNumber(double value) {
    return numberLatex(value, {}, {}, {}, 10, true, true);
}

std::string colored(std::string_view color, const std::string& text) {
    return "\\color{" + std::string(color) + "}{" + text + "}";
}

// A whole number inside a fraction: in full up to 2^53, else as the number rule writes it,
// marked when rounded.
std::string wholeLatex(trigonometry::Whole value) {
    if (absoluteWhole(value) <= static_cast<trigonometry::Whole>(kLargestExactWhole)) {
        return plainNumber(static_cast<double>(value));
    }
    const auto shown = wideRatioNumber(value, 1, NumberStyle::steps());
    return shown ? markedLatex(*shown) : std::string(missingNumberLatex);
}

// A fraction of whole numbers as the steps write it; asFraction writes a whole number over 1 and
// a negative numerator without parentheses, as a cancellation does.
std::string wholeFractionLatex(trigonometry::Whole numerator, trigonometry::Whole denominator,
                               bool asFraction = false) {
    if (asFraction) {
        return "\\frac{" + wholeLatex(numerator) + "}{" + wholeLatex(denominator) + "}";
    }
    const auto largest = static_cast<trigonometry::Whole>(kLargestExactWhole);
    if (absoluteWhole(numerator) <= largest && absoluteWhole(denominator) <= largest) {
        return linearValueText(
            Fraction{static_cast<double>(numerator), static_cast<double>(denominator)});
    }
    const std::string top =
        numerator < 0 ? "(" + wholeLatex(numerator) + ")" : wholeLatex(numerator);
    return denominator == 1 ? top : "\\frac{" + top + "}{" + wholeLatex(denominator) + "}";
}

// A value computed without its exact fraction: its decimal, always marked rounded.
std::string roundedNumberLatex(double value, bool bracketed) {
    NumberStyle style = NumberStyle::steps(mostShownPlaces);
    style.rounded = true;
    const std::string latex = markedLatex(writtenNumber(value, style));
    return bracketed && value < 0 ? "(" + latex + ")" : latex;
}

// Whether both parts are whole numbers a double holds exactly.
bool isWholeFraction(const Fraction& value) {
    const auto isWhole = [](double part) {
        return std::trunc(part) == part && std::fabs(part) <= kLargestExactWhole;
    };
    return value.z && isWhole(*value.z) && isWhole(value.n) && value.n != 0.0;
}

// Whether a fraction of whole parts is the ratio, by the cross products: no division needed.
bool isSameRatio(const Fraction& value, const trigonometry::Ratio& ratio) {
    trigonometry::Whole left = 0;
    trigonometry::Whole right = 0;
    return !__builtin_mul_overflow(static_cast<trigonometry::Whole>(*value.z), ratio.denominator,
                                   &left) &&
           !__builtin_mul_overflow(ratio.numerator, static_cast<trigonometry::Whole>(value.n),
                                   &right) &&
           left == right;
}

std::string pointLine(const std::array<std::string, 4>& coordinates) {
    return "P_{1}(" + coordinates[0] + "|" + coordinates[1] + "), P_{2}(" + coordinates[2] + "|" +
           coordinates[3] + ")";
}

} // namespace

std::string linearValueText(const Fraction& value) {
    // Decimal values carry no noise here (sums that cancel are 0): a slope of 1/10^15 is
    // written as it is, not as 0.
    if (value.z && value.n == 1.0) {
        if (const auto tiny = tinyNumberLatex(*value.z)) {
            return *value.z < 0 ? "(" + *tiny + ")" : *tiny;
        }
    }
    return fractionLatex(value, false);
}

std::optional<std::string> KivoLinearEquation::typedText(double value) const {
    // A typed decimal stands with all its digits where the steps would round it: a typed slope
    // of 0.999999999999 is no 1.
    if (value == 0.0 || writtenNumber(value).isExact) {
        return std::nullopt;
    }
    for (const auto* field :
         {&inputs_.m, &inputs_.n, &inputs_.x1, &inputs_.x2, &inputs_.y1, &inputs_.y2}) {
        const auto typed = field->text ? typedNumberLatex(*field->text) : std::nullopt;
        if (typed && platform::strictStrtod(*field->text) == value) {
            return typed;
        }
    }
    return std::nullopt;
}

std::optional<std::string> KivoLinearEquation::typedText(const trigonometry::Ratio& exact) const {
    for (const auto* field :
         {&inputs_.m, &inputs_.n, &inputs_.x1, &inputs_.x2, &inputs_.y1, &inputs_.y2}) {
        const auto typed = field->text ? typedNumberLatex(*field->text) : std::nullopt;
        if (typed && trigonometry::Ratio::ofTyped(*field->text) == exact) {
            return typed;
        }
    }
    return std::nullopt;
}

std::string KivoLinearEquation::exactText(const trigonometry::Ratio& exact, bool bracketed) const {
    const auto shown =
        wideRatioNumber(exact.numerator, exact.denominator, NumberStyle::steps(mostShownPlaces));
    const bool negative = exact.numerator < 0;
    std::string latex;
    if (!shown) {
        latex = missingNumberLatex;
    } else if (const auto typed = shown->isExact ? std::nullopt : typedText(exact)) {
        latex = *typed;
    } else {
        latex = markedLatex(*shown);
    }
    return bracketed && negative ? "(" + latex + ")" : latex;
}

std::optional<Fraction> KivoLinearEquation::shownFraction(const Term& term) const {
    const Fraction& value = term.value;
    if (isWholeFraction(value)) {
        if (isSameRatio(value, *term.exact)) {
            return value;
        }
    } else if (std::trunc(*value.z) != *value.z || std::trunc(value.n) != value.n) {
        // Typed decimals before their expansion: a plain one stands as typed, a fraction of
        // them as typed where its doubles are the typed digits.
        if (value.n == 1.0) {
            return std::nullopt;
        }
        if (trigonometry::Ratio::ofDigit(Digit(value.z, value.n)) == term.exact) {
            return value;
        }
    }
    const auto largest = static_cast<trigonometry::Whole>(kLargestExactWhole);
    if (term.exact && absoluteWhole(term.exact->numerator) <= largest &&
        term.exact->denominator <= largest) {
        return Fraction{static_cast<double>(term.exact->numerator),
                        static_cast<double>(term.exact->denominator)};
    }
    return std::nullopt;
}

std::string KivoLinearEquation::text(const Term& term) const {
    if (term.value.z && term.rounded) {
        return roundedNumberLatex(*term.value.z / term.value.n, true);
    }
    if (!term.exact || !term.value.z) {
        return valueText(term.value);
    }
    const auto fraction = withFraction_ ? shownFraction(term) : std::nullopt;
    return fraction ? valueText(*fraction) : exactText(*term.exact, true);
}

std::string KivoLinearEquation::coordinateText(Value which) const {
    const Term coordinate = term(which);
    if (coordinate.rounded) {
        return roundedNumberLatex(*coordinate.value.z / coordinate.value.n, false);
    }
    std::optional<Fraction> fraction = coordinate.value;
    if (coordinate.exact) {
        fraction = withFraction_ ? shownFraction(coordinate) : std::nullopt;
        if (!fraction) {
            return exactText(*coordinate.exact, false);
        }
    }
    const Fraction& value = *fraction;
    if (value.n == 1.0) {
        return typedText(*value.z).value_or(plainNumber(*value.z));
    }
    return "\\frac{" + plainNumber(*value.z) + "}{" + plainNumber(value.n) + "}";
}

std::string KivoLinearEquation::valueText(const Fraction& value) const {
    if (value.z && value.n == 1.0) {
        if (const auto typed = typedText(*value.z)) {
            return *value.z < 0 ? "(" + *typed + ")" : *typed;
        }
    }
    return linearValueText(value);
}

std::string KivoLinearEquation::functionLatex(bool withX, bool withSubtraction) const {
    const std::string mText = isGiven(m_) ? text(Value::m) : "m";
    const std::string nText = isGiven(n_) ? text(Value::n) : "n";
    const std::string xText = isGiven(x2_)   ? text(Value::x2)
                              : isGiven(x1_) ? text(Value::x1)
                              : isGiven(y1_) ? "x_{1}"
                                             : "x_{2}";
    const std::string yText = isGiven(y2_)   ? text(Value::y2)
                              : isGiven(y1_) ? text(Value::y1)
                              : isGiven(x1_) ? "y_{1}"
                                             : "y_{2}";
    if (!withX && !withSubtraction) {
        return "y = " + mText + " \\cdot x + " + nText;
    }
    if (withX && withSubtraction && !isGiven(y1_) && !isGiven(y2_)) {
        return yText + " = " + colored(kRed, mText + " \\cdot " + xText) + " + " + nText;
    }
    std::string tail;
    if (withSubtraction) {
        tail = "\\quad | - " + nText;
    } else if (withX && (isGiven(x1_) || isGiven(x2_))) {
        tail = "\\quad | - " + mText + " \\cdot " + xText;
    }
    return yText + " = " + mText + " \\cdot " + xText + " + " + nText + " " + tail;
}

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

namespace {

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
    trigonometry::Whole scale = 1;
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

// Makes the decimals of every value whole: numerator and denominator are scaled by 10^d, d the
// decimal places of their typed texts, with all their digits. A value whose parts have no exact
// fraction is scaled as a double and rounded, since 0.29 · 100 is not exactly 29; where its
// digits outgrow a double the whole numbers are shown rounded, so that the expansion says
// "\approx".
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
        auto& exact = exact_.at(static_cast<std::size_t>(order[i]));
        auto& parts = wholeParts_.at(static_cast<std::size_t>(order[i]));
        parts = exact ? wholeParts(order[i]) : std::nullopt;
        if (!parts) {
            // Computed on doubles from here on.
            exact.reset();
        }
        const std::string zText = platform::shortestPlain(*v.z);
        const std::string nText = platform::shortestPlain(v.n);
        const double places = parts ? parts->places : maxDecimalPlaces(zText, nText);
        if (!(places > 0.0)) {
            before[i] = after[i] = text(order[i]);
            continue;
        }
        if (parts) {
            const auto [top, bottom] = fractionParts(*field(order[i]).text);
            const auto typedPart = [](const std::string& typed) {
                return typedNumberLatex(typed).value_or(
                    plainNumber(platform::strictStrtod(typed).value_or(0.0)));
            };
            trigonometry::Whole factor = 1;
            for (int k = 0; k < parts->places; ++k) {
                factor *= 10;
            }
            const std::string factorText = wholeLatex(factor);
            before[i] = colored(kRed, "\\frac{" + typedPart(top) + " \\cdot " + factorText + "}{" +
                                          typedPart(bottom) + " \\cdot " + factorText + "}");
            v = Fraction{static_cast<double>(parts->numerator),
                         static_cast<double>(parts->denominator)};
            after[i] = colored(kGreen, wholeFractionLatex(parts->numerator, parts->denominator));
        } else {
            const double factor = std::pow(10.0, std::min(places, 20.0));
            // Beyond 20 places the product is not whole yet; rounding it would lose the value.
            auto scaled = [factor, places](double value) {
                return places <= 20.0 ? std::round(value * factor) : value * factor;
            };
            const auto shown = [this](double value) {
                return typedText(value).value_or(plainNumber(value));
            };
            before[i] =
                colored(kRed, "\\frac{" + shown(*v.z) + " \\cdot " + plainNumber(factor) + "}{" +
                                  shown(v.n) + " \\cdot " + plainNumber(factor) + "}");
            v = Fraction{scaled(*v.z), scaled(v.n)};
            after[i] = colored(kGreen, linearValueText(v));
        }
        (i < 2 ? isMOrNChanged_ : isAnyPointChanged_) = true;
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

void KivoLinearEquation::cancelAllValues() {
    using trigonometry::Whole;
    for (const Value which : {Value::m, Value::n, Value::x1, Value::y1, Value::x2, Value::y2}) {
        divisor_ = 1.0;
        Fraction& v = value(which);
        // The whole parts to cancel: the exact ones, else those a double holds exactly.
        std::optional<std::pair<Whole, Whole>> parts;
        if (!isGiven(v)) {
            continue;
        }
        if (const auto& whole = wholeParts_.at(static_cast<std::size_t>(which))) {
            parts = {whole->numerator, whole->denominator};
        } else if (isWholeFraction(v)) {
            parts = {static_cast<Whole>(*v.z), static_cast<Whole>(v.n)};
        }
        if (!parts) {
            continue;
        }
        const auto [z, n] = *parts;
        if (!(absoluteWhole(z) > 1 && absoluteWhole(n) > 1)) {
            continue;
        }
        const Whole common = greatestCommonDivisor(z, n);
        if (common < 2) {
            continue;
        }
        divisor_ = static_cast<double>(common);
        v = Fraction{static_cast<double>(z / common), static_cast<double>(n / common)};
        const std::string k = wholeLatex(common);
        addCancelStep("\\frac{" + wholeLatex(z) + " : " + k + "}{" + wholeLatex(n) + " : " + k +
                          "}",
                      wholeFractionLatex(z / common, n / common, true), which);
    }
}

std::string KivoLinearEquation::valueTextOrName(Value which, bool braced) const {
    const auto index = static_cast<std::size_t>(which);
    if (isGiven(value(which))) {
        return text(which);
    }
    return braced ? nameOf(index).braced : nameOf(index).plain;
}

void KivoLinearEquation::addCancelStep(const std::string& before, const std::string& after,
                                       Value which) {
    const std::string cancel = colored(kRed, before);
    const std::string result = colored(kGreen, after);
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

Fraction KivoLinearEquation::cancelFraction(const Fraction& value) {
    divisor_ = 1.0;
    if (!isGiven(value)) {
        return value;
    }
    const double z = std::fabs(*value.z);
    const double n = std::fabs(value.n);
    if (!(z > 1.0 && n > 1.0 && z <= kLargestExactWhole && n <= kLargestExactWhole)) {
        return value;
    }
    // The greatest common factor of the whole parts is the first factor a downward search
    // from the smaller whole part would find.
    const auto common = std::gcd(static_cast<std::int64_t>(z), static_cast<std::int64_t>(n));
    if (common < 2) {
        return value;
    }
    divisor_ = static_cast<double>(common);
    return Fraction{*value.z / divisor_, value.n / divisor_};
}

Fraction KivoLinearEquation::finishFraction(double numerator, double denominator) {
    if (numerator == 0.0) {
        divisor_ = 1.0;
        return Fraction{0.0, 1.0};
    }
    if (denominator < 0.0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return cancelFraction(Fraction{numerator, denominator});
}

Fraction KivoLinearEquation::addFractions(const Fraction& a, const Fraction& b) {
    const double za = a.z.value_or(0.0);
    const double zb = b.z.value_or(0.0);
    if (a.n == b.n) {
        return finishFraction(za + zb, a.n);
    }
    return finishFraction(za * b.n + zb * a.n, a.n * b.n);
}

Fraction KivoLinearEquation::subtractFractions(const Fraction& a, const Fraction& b) {
    const double za = a.z.value_or(0.0);
    const double zb = b.z.value_or(0.0);
    if (a.n == b.n) {
        return finishFraction(za - zb, a.n);
    }
    return finishFraction(za * b.n - zb * a.n, a.n * b.n);
}

Fraction KivoLinearEquation::multiplyFractions(const Fraction& a, const Fraction& b) {
    return finishFraction(a.z.value_or(0.0) * b.z.value_or(0.0), a.n * b.n);
}

Fraction KivoLinearEquation::divideFractions(const Fraction& a, const Fraction& b) {
    return finishFraction(a.z.value_or(0.0) * b.n, a.n * b.z.value_or(0.0));
}

} // namespace quarvel
