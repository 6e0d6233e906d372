#include "calculators/trigonometry/KivoSineCosineTangent.h"

#include "calculators/trigonometry/ExactAngle.h"
#include "calculators/trigonometry/TrigonometricValue.h"
#include "calculators/trigonometry/TrigonometryInputs.h"
#include "calculators/trigonometry/WorkedNumber.h"
#include "core/LatexNumberText.h"
#include "core/LatexText.h"
#include "core/NumberRule.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NumberText.h"
#include "presentation/charts/ChartNumberText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>

namespace quarvel {

namespace {

std::string localized(std::string_view key) {
    return platform::Strings::shared().localized(key);
}

using trigonometry::latexOf;

std::string L(const Digit& digit) {
    return latexOf(digit);
}

// f(x) = a · f(b · x) as a chart's legend names it: "f(x) = 2·sin(0.5x)", "f(x) = -cos(x)".
std::string functionName(TrigonometricType type, double a, double b) {
    const auto factor = [](double value, std::string_view joint) {
        if (value == 1 || value == -1) {
            return std::string(value < 0 ? "-" : "");
        }
        return chartNumber(value, mostShownPlaces) + std::string(joint);
    };
    const char* word = type == TrigonometricType::sin   ? "sin"
                       : type == TrigonometricType::cos ? "cos"
                                                        : "tan";
    return "f(x) = " + factor(a, "·") + word + "(" + factor(b, "") + "x)";
}

Digit piDigit(double numerator, double denominator = 1.0) {
    Digit digit(numerator, denominator);
    digit.zConstants.push_back(NaturalConstant::pi());
    return digit;
}

// A result the arithmetic could not give (operands with different letters) stays without
// numerator, so the lines go on with "?" in its place.
Digit orMissing(std::optional<Digit> result) {
    return result ? std::move(*result) : Digit(std::nullopt, 1.0);
}

// A Digit as q · π^n; a whole number beyond 15 digits (2^53) as the double holds it.
std::optional<trigonometry::PiMultiple> multipleOf(const Digit& digit) {
    if (auto multiple = trigonometry::piMultipleOf(digit)) {
        return multiple;
    }
    const bool plain = digit.zConstants.empty() && digit.nConstants.empty() &&
                       digit.zVariable.empty() && digit.nVariable.empty();
    const auto whole = [](double part) {
        return std::isfinite(part) && std::trunc(part) == part && std::fabs(part) < 0x1p100;
    };
    if (!plain || !digit.z) {
        return std::nullopt;
    }
    // A typed decimal is the fraction its digits write (314159.2653589793 is no double's
    // neighbour of it): b · x near a multiple of π keeps the digits of the difference.
    const auto part = [&whole](double number) -> std::optional<trigonometry::Ratio> {
        if (whole(number)) {
            return trigonometry::Ratio::of(static_cast<trigonometry::Whole>(number), 1);
        }
        std::string digits = platform::shortestPlain(number);
        const auto point = digits.find('.');
        if (!std::isfinite(number) || point == std::string::npos ||
            digits.find_first_of("eE") != std::string::npos) {
            return std::nullopt;
        }
        const auto places = digits.size() - point - 1;
        digits.erase(point, 1);
        constexpr std::size_t kMostDigits = 36; // what a Whole holds
        if (places >= kMostDigits || digits.size() >= kMostDigits) {
            return std::nullopt;
        }
        trigonometry::Whole numerator = 0;
        for (const char c : digits) {
            if (c >= '0' && c <= '9') {
                numerator = numerator * 10 + (c - '0');
            }
        }
        trigonometry::Whole denominator = 1;
        for (std::size_t i = 0; i < places; ++i) {
            denominator *= 10;
        }
        return trigonometry::Ratio::of(number < 0 ? -numerator : numerator, denominator);
    };
    const auto top = part(*digit.z);
    const auto bottom = part(digit.n);
    const auto ratio = top && bottom ? trigonometry::dividedBy(*top, *bottom) : std::nullopt;
    return ratio ? std::optional(trigonometry::PiMultiple{*ratio, 0}) : std::nullopt;
}

// A typed number with all its digits (314159.2653589793238 is more than its double holds), else
// the Digit as q · π^n.
std::optional<trigonometry::PiMultiple> typedMultipleOf(const Digit& digit, std::string_view text) {
    if (const auto typed = trigonometry::Ratio::ofTyped(text)) {
        return trigonometry::PiMultiple{*typed, 0};
    }
    return multipleOf(digit);
}

// b · x as q · π^n from the typed fractions, where both are such multiples.
std::optional<trigonometry::PiMultiple>
exactProduct(const std::optional<trigonometry::PiMultiple>& first,
             const std::optional<trigonometry::PiMultiple>& second) {
    const auto factor =
        first && second ? trigonometry::times(first->factor, second->factor) : std::nullopt;
    if (!factor) {
        return std::nullopt;
    }
    return trigonometry::PiMultiple{*factor, first->piPower + second->piPower};
}

// One section of pattern S: offset o and step s as LaTeX texts and as Digits.
struct PatternRow {
    const char* key;
    const char* firstLine;
    const char* offsetText;
    const char* stepText;
    Digit offset;
    Digit step;
};

class Analysis {
public:
    // texts: a, b, k and x as typed.
    Analysis(KivoStringOutput& output, KivoMathOperation& operation, TrigonometricType type,
             const std::vector<DigitPtr>& inputs, const std::vector<std::string>& texts)
        : output_(output), operation_(operation), type_(type), a_(*inputs.at(0)), b_(*inputs.at(1)),
          k_(*inputs.at(2)), x_(*inputs.at(3)), aLatex_(typedInputLatex(L(a_), texts.at(0))),
          bLatex_(typedInputLatex(L(b_), texts.at(1))),
          xLatex_(typedInputLatex(L(x_), texts.at(3))),
          aExact_(trigonometry::Ratio::ofTyped(texts.at(0))),
          bExact_(typedMultipleOf(b_, texts.at(1))), xExact_(typedMultipleOf(x_, texts.at(3))) {
        word_ = type == TrigonometricType::sin   ? "\\sin"
                : type == TrigonometricType::cos ? "\\cos"
                                                 : "\\tan";
        period_ = type == TrigonometricType::tan ? piDigit(1) : piDigit(2);
    }

    void run() {
        domain();
        range();
        periodLength();
        if (x_.z) {
            evaluation();
        }
        sections();
    }

private:
    void numbered(std::string_view key, std::string latex) {
        output_.addStep(output_.nextStepTitle(localized(key)), std::move(latex));
    }
    void plain(std::string_view key, std::string latex) {
        output_.addStep(localized(key), std::move(latex));
    }
    void line(std::string latex) { output_.addStep("", std::move(latex)); }
    void spacers() {
        line("");
        line("");
    }

    Digit multiply(const Digit& left, const Digit& right) {
        return orMissing(operation_.multiply(left, right).result);
    }
    Digit divide(const Digit& left, const Digit& right) {
        return orMissing(operation_.divide(left, right).result);
    }
    Digit add(const Digit& left, const Digit& right) {
        return orMissing(operation_.add(left, right).result);
    }
    // f at the argument: exact where it is rational (at 0 and at the multiples of π where it is
    // 0, ±1/2 or ±1), else in long double from the exact argument where it is a rational
    // multiple of π^0 or π^1, with the digits that hold.
    struct FunctionValue {
        Digit value;
        std::optional<trigonometry::HeldValue> rounded;
    };
    FunctionValue function(const Digit& argument,
                           const std::optional<trigonometry::PiMultiple>& exact) const {
        const auto value = argument.value();
        if (!value) {
            return {Digit(std::nullopt, 1.0), std::nullopt};
        }
        if (const auto degrees = exact ? trigonometry::degreesOfRadians(*exact)
                                       : trigonometry::degreesOfRadians(argument)) {
            const auto rational =
                type_ == TrigonometricType::sin   ? trigonometry::exactSine(*degrees)
                : type_ == TrigonometricType::cos ? trigonometry::exactCosine(*degrees)
                                                  : trigonometry::exactTangent(*degrees);
            if (rational) {
                return {Digit(static_cast<double>(rational->numerator),
                              static_cast<double>(rational->denominator)),
                        std::nullopt};
            }
        }
        std::optional<trigonometry::HeldValue> held;
        if (exact && exact->piPower == 0) {
            held = trigonometry::trigonometricValue(type_, exact->factor);
        } else if (exact && exact->piPower == 1) {
            held = trigonometry::trigonometricValueOfPiMultiple(type_, exact->factor);
        }
        if (!held) {
            held = trigonometry::trigonometricValueNear(type_, *value);
        }
        return {Digit(static_cast<double>(held->value), 1.0), held};
    }

    void domain() {
        if (type_ != TrigonometricType::tan) {
            numbered("Domain of definition", "D = \\mathbb{R}");
            return;
        }
        numbered("Domain of definition", "D = \\mathbb{R}\\setminus \\{ \\frac{\\pi}{2 \\cdot b} + "
                                         "k \\cdot \\frac{\\pi}{b}, k \\in \\mathbb{Z} \\}");
        line("D = \\mathbb{R}\\setminus \\{ \\frac{\\pi}{2 \\cdot " + bLatex_ +
             "} + k \\cdot \\frac{\\pi}{" + bLatex_ + "}, k \\in \\mathbb{Z} \\}");
        const auto twoB = multiply(Digit(2.0, 1.0), b_);
        const auto piOverB = divide(piDigit(1), b_);
        line("D = \\mathbb{R}\\setminus \\{ \\frac{\\pi}{" + L(twoB) + "} + k \\cdot " +
             L(piOverB) + ", k \\in \\mathbb{Z} \\}");
    }

    void range() {
        if (type_ == TrigonometricType::tan) {
            numbered("Range of values", "W = \\mathbb{R}");
            return;
        }
        if (a_.value().value_or(0.0) < 0) {
            // A negative factor only mirrors the graph: the range is [-|a|; |a|].
            const auto shown = trigonometry::negatedNumberLatex(aLatex_);
            numbered("Range of values", "W = [-\\mid a\\mid; \\mid a\\mid]");
            line("W = [" + negatedLatex(shown) + "; " + shown + "]");
            return;
        }
        numbered("Range of values", "W = [-a; a]");
        line("W = [" + negatedLatex(aLatex_) + "; " + aLatex_ + "]");
    }

    void periodLength() {
        const std::string numerator = type_ == TrigonometricType::tan ? "\\pi" : "2\\pi";
        numbered("Period length", "T = \\frac{" + numerator + "}{\\mid b\\mid}");
        line("T = \\frac{" + numerator + "}{\\mid " + bLatex_ + "\\mid}");
        periodT_ = divide(period_, b_);
        if (periodT_.z) {
            periodT_.z = std::fabs(*periodT_.z);
        }
        line("T = " + L(periodT_));
    }

    // The "Calculate Verb" line of b · point, then f of it and the product with a; the point as
    // the steps write it.
    Digit valueLines(const Digit& point, const std::optional<trigonometry::PiMultiple>& exact,
                     const std::string& pointLatex) {
        const auto product = multiply(b_, point);
        const auto bx = exactProduct(bExact_, exact);
        plain("Calculate Verb", "\\ldots = " + aLatex_ + " \\cdot " + word_ + "(" +
                                    productLatex(product, bx, exact, pointLatex) + ")");
        valueOf(product, bx);
        return product;
    }

    // b · point from its exact value where its Digit is not: a typed point of 25 digits times 1
    // is that point as typed.
    static std::string productLatex(const Digit& product,
                                    const std::optional<trigonometry::PiMultiple>& exact,
                                    const std::optional<trigonometry::PiMultiple>& point,
                                    const std::string& pointLatex) {
        // The Digit's own text where it is the exact value (3/2 as a fraction).
        if (!exact || exact->piPower != 0 ||
            trigonometry::Ratio::ofDigit(product) == exact->factor) {
            return L(product);
        }
        if (point && point->piPower == 0 && exact->factor == point->factor) {
            return pointLatex;
        }
        return trigonometry::workedLatex({exact->factor, exact->factor.value()}, mostShownPlaces);
    }

    void evaluation() {
        numbered("Choosen Formula", "f(x) = a \\cdot " + word_ + "(b \\cdot x)");
        plain("Insert", "f(x = " + xLatex_ + ") = " + aLatex_ + " \\cdot " + word_ + "(" + bLatex_ +
                            " \\cdot " + xLatex_ + ")");
        const auto bx = valueLines(x_, xExact_, xLatex_);

        numbered("Symmetry", "f(y) = a \\cdot " + word_ + "(b \\cdot y)");
        line("y = -x");
        plain("Insert", "f(y = -x) = a \\cdot " + word_ + "(b \\cdot -x)");
        Digit negated(std::nullopt, 1.0);
        negated.copyValues(x_);
        negated.z = -*x_.z;
        const auto minusX = trigonometry::negatedNumberLatex(xLatex_);
        line("f(y = " + minusX + ") = " + aLatex_ + " \\cdot " + word_ + "(" + bLatex_ +
             " \\cdot " + minusX + ")");
        auto negatedExact = xExact_;
        if (negatedExact) {
            negatedExact->factor.numerator = -negatedExact->factor.numerator;
        }
        valueLines(negated, negatedExact, minusX);

        numbered("Period", "f(z) = a \\cdot " + word_ + "(b \\cdot z)");
        line("z = x + T");
        plain("Insert", "f(z = x + T) = a \\cdot " + word_ + "(b \\cdot (x + T))");
        line("f(z = " + xLatex_ + " + " + L(periodT_) + ") = " + aLatex_ + " \\cdot " + word_ +
             "(" + bLatex_ + " \\cdot (" + xLatex_ + " + " + L(periodT_) + "))");
        const auto exactBx = exactProduct(bExact_, xExact_);
        const auto bxLatex = productLatex(bx, exactBx, xExact_, xLatex_);
        const std::string start =
            "\\ldots = " + aLatex_ + " \\cdot " + word_ + "(" + bxLatex + " + ";
        plain("Calculate Verb", start + L(period_) + ")");
        if (bx.zConstants.empty()) {
            // 2π as a decimal is rounded.
            line("\\ldots \\approx " + aLatex_ + " \\cdot " + word_ + "(" + bxLatex + " + " +
                 numberLatex(period_.value().value_or(0.0), {}, {}, {}, 10, true, false) + ")");
        }
        const auto sum = add(bx, period_);
        const bool exactSum = bx.z == 0.0 || sameConstants(bx, period_);
        line(std::string(exactSum ? "\\ldots = " : "\\ldots \\approx ") + aLatex_ + " \\cdot " +
             word_ + "(" + L(sum) + ")");
        // A period on from b · x: the same value, worked out from the exact b · x.
        valueOf(sum, exactBx);
    }

    // The lines a · f(argument) and its product, with "\\approx" where f is rounded.
    void valueOf(const Digit& argument, const std::optional<trigonometry::PiMultiple>& exact) {
        const auto [value, rounded] = function(argument, exact);
        const std::string relation = rounded ? "\\ldots \\approx " : "\\ldots = ";
        // A negative factor stands in brackets: 2 \cdot (-0.5), not 2 \cdot -0.5.
        const std::string factor = rounded ? heldLatex(*rounded) : L(value);
        line(relation + aLatex_ + " \\cdot " +
             (factor.starts_with('-') ? "(" + factor + ")" : factor));
        const auto aFactor = aExact_ ? aExact_ : trigonometry::Ratio::ofDigit(a_);
        if (rounded && aFactor) {
            line(relation + heldLatex(trigonometry::times(*rounded, *aFactor)));
        } else if (rounded) {
            // A factor with π or e: its double holds 15 digits.
            auto product = *rounded;
            product.value *= a_.value().value_or(0.0);
            product.digits = std::min(product.digits, 15);
            line(relation + heldLatex(product));
        } else {
            line(relation + L(multiply(a_, value)));
        }
    }

    // A rounded value with no more digits than it holds, always marked as rounded.
    static std::string heldLatex(const trigonometry::HeldValue& held) {
        auto style = NumberStyle::steps(10);
        style.computedDigits = std::min(held.digits, 17);
        auto shown = writtenNumber(held.value, style);
        shown.isExact = false;
        return markedLatex(shown);
    }

    // A sum of two Digits is exact where both carry the same constants.
    static bool sameConstants(const Digit& first, const Digit& second) {
        return first.zConstants == second.zConstants && first.nConstants == second.nConstants;
    }

    void patternS(const PatternRow& row) {
        numbered(row.key, row.firstLine);
        spacers();
        const std::string factor = "\\frac{1}{" + bLatex_ + "} \\cdot (";
        plain("Insert", "x_{" + L(k_) + "} = " + factor + row.offsetText + " + " + L(k_) +
                            " \\cdot " + row.stepText + ")");
        const auto m = multiply(k_, row.step);
        plain("Calculate Verb", "\\ldots = " + factor + row.offsetText + " + " + L(m) + ")");
        const auto t = add(row.offset, m);
        line("\\ldots = " + factor + L(t) + ")");
        line("\\ldots = " + L(divide(t, b_)));
    }

    void patternZ(const char* key) {
        numbered(key, "b \\cdot x_{k} = k \\cdot \\pi");
        spacers();
        plain("Insert", "x_{" + L(k_) + "} = \\frac{" + L(k_) + "}{" + bLatex_ + "} \\cdot \\pi");
        if (k_.z == 0.0) {
            plain("Calculate Verb", "\\ldots = 0");
            return;
        }
        const auto q = divide(k_, b_);
        plain("Calculate Verb", "\\ldots = " + L(q) + " \\cdot \\pi");
        line("\\ldots = " + L(multiply(q, piDigit(1))));
    }

    void patternTwoPi(const char* key) {
        numbered(key, "b \\cdot x_{k} = k \\cdot 2 \\cdot \\pi");
        spacers();
        plain("Insert",
              "x_{" + L(k_) + "} = \\frac{2 \\cdot " + L(k_) + "}{" + bLatex_ + "} \\cdot \\pi");
        const Digit twoK(2.0 * k_.value().value_or(0.0), 1.0);
        plain("Calculate Verb", "\\ldots = \\frac{" + L(twoK) + "}{" + bLatex_ + "} \\cdot \\pi");
        const auto q = divide(twoK, b_);
        line("\\ldots = " + L(q) + " \\cdot \\pi");
        if (k_.z == 0.0) {
            line("\\ldots = 0");
        } else {
            line("\\ldots = " + L(multiply(q, piDigit(1))));
        }
    }

    void sections() {
        const auto half = piDigit(1, 2);
        const auto threeHalves = piDigit(3, 2);
        switch (type_) {
        case TrigonometricType::sin:
            patternZ("Zero");
            patternS({"Maximum", "b \\cdot x_{k} = \\frac{\\pi}{2} + k \\cdot 2 \\cdot \\pi",
                      "\\frac{\\pi}{2}", "2 \\cdot \\pi", half, piDigit(2)});
            patternS({"Minimum",
                      "b \\cdot x_{k} = \\frac{3 \\cdot \\pi}{2} + k \\cdot 2 \\cdot \\pi",
                      "\\frac{3 \\cdot \\pi}{2}", "2 \\cdot \\pi", threeHalves, piDigit(2)});
            break;
        case TrigonometricType::cos:
            patternS({"Zero", "b \\cdot x_{k} = \\frac{\\pi}{2} + k \\cdot \\pi", "\\frac{\\pi}{2}",
                      "\\pi", half, piDigit(1)});
            patternTwoPi("Maximum");
            patternS({"Minimum", "b \\cdot x_{k} = \\pi + k \\cdot 2 \\cdot \\pi", "\\pi",
                      "2 \\cdot \\pi", piDigit(1), piDigit(2)});
            break;
        case TrigonometricType::tan:
            patternZ("Zero");
            patternS({"Pole", "b \\cdot x_{k} = \\frac{\\pi}{2} + k \\cdot \\pi", "\\frac{\\pi}{2}",
                      "\\pi", half, piDigit(1)});
            break;
        }
    }

    KivoStringOutput& output_;
    KivoMathOperation& operation_;
    TrigonometricType type_;
    const Digit& a_;
    const Digit& b_;
    const Digit& k_;
    const Digit& x_;
    // The typed a, b and x as the steps write them, and their exact values.
    std::string aLatex_;
    std::string bLatex_;
    std::string xLatex_;
    std::optional<trigonometry::Ratio> aExact_;
    std::optional<trigonometry::PiMultiple> bExact_;
    std::optional<trigonometry::PiMultiple> xExact_;
    std::string word_;
    Digit period_{std::nullopt, 1.0};
    Digit periodT_{std::nullopt, 1.0};
};

std::string textOrDefault(std::optional<std::string_view> text, const char* fallback) {
    return text && !text->empty() ? std::string(*text) : std::string(fallback);
}

// Whether b · x is exactly π/2 + k·π, where the tangent has a pole. Only a product that is a
// rational multiple of π can be; a decimal x near the pole is a point of the domain.
bool isTangentPole(const Digit& b, std::string_view bText, const Digit& x, std::string_view xText) {
    const auto product = exactProduct(typedMultipleOf(b, bText), typedMultipleOf(x, xText));
    const auto degrees = product ? trigonometry::degreesOfRadians(*product) : std::nullopt;
    return degrees && trigonometry::isTangentPole(*degrees);
}

} // namespace

KivoSineCosineTangent::KivoSineCosineTangent(CalculationContext& context)
    : operation(context.operation), output(context.output), inputManager(context.inputManager) {}

CalculationResult KivoSineCosineTangent::calculate(
    std::optional<std::string_view> aText, std::int64_t aTag, std::optional<std::string_view> bText,
    std::int64_t bTag, std::optional<std::string_view> kText, std::int64_t kTag,
    std::optional<std::string_view> xText, std::int64_t xTag, TrigonometricType type) {
    const std::vector<std::string> texts{textOrDefault(aText, "1"), textOrDefault(bText, "1"),
                                         textOrDefault(kText, "0"), textOrDefault(xText, "")};
    const std::vector<std::int64_t> tags{aTag, bTag, kTag, xTag};
    auto parsed = trigonometry::parseTaggedInputs(
        inputManager, texts, tags, "a = %0 \\quad b = %1 \\quad k = %2 \\quad x = %3");
    allInputs.reset();
    typedTexts_.clear();
    if (!parsed) {
        return trigonometry::failureByTags(parsed.error());
    }
    if (parsed->inputs.size() != tags.size()) {
        return InputFailure::withTags(InputError::inputParameterError, tags);
    }
    if (const auto tag = trigonometry::fieldWithLetter(parsed->inputs, tags)) {
        return InputFailure::withTags(InputError::inputParameterError, {*tag});
    }
    // a = 0 or b = 0 leaves a constant function without period, zeros or extrema (with a = 0
    // every x is a zero).
    const auto& aInput = parsed->inputs[0];
    if (aInput && aInput->value() == 0.0) {
        return InputFailure::withTags(InputError::mustNotBeZero, {aTag});
    }
    const auto& bInput = parsed->inputs[1];
    const auto& xInput = parsed->inputs[3];
    if (bInput && bInput->value() == 0.0) {
        return InputFailure::withTags(InputError::mustNotBeZero, {bTag});
    }
    // The domain step leaves out the poles: a point on one has no value to show.
    if (type == TrigonometricType::tan && bInput && xInput &&
        isTangentPole(*bInput, texts[1], *xInput, texts[3])) {
        return InputFailure::withTags(InputError::notInDomainOfDefinition, {xTag});
    }
    allInputs = parsed->inputs;
    typedTexts_ = texts;
    operation.setWithFraction(true);
    switch (type) {
    case TrigonometricType::sin:
        analyzeSine();
        break;
    case TrigonometricType::cos:
        analyzeCosine();
        break;
    case TrigonometricType::tan:
        analyzeTangent();
        break;
    }
    const auto& inputs = *allInputs;
    const double bValue = inputs[1]->value().value_or(1.0);
    const double aValue = inputs[0]->value().value_or(1.0);
    double amplitude = aValue;
    // The graph is that of a · f(b · x): a negative b mirrors the odd functions.
    if (bValue < 0 && type != TrigonometricType::cos) {
        amplitude = -amplitude;
    }
    a = inputs[0];
    b = inputs[1];
    k = inputs[2];
    x = inputs[3];
    Solution solution;
    solution.steps = output.solutionSteps;
    solution.charts = {makeChartData(type, 2.0 * std::numbers::pi / std::fabs(bValue), amplitude,
                                     functionName(type, aValue, bValue))};
    solution.summary = trigonometry::summaryOf({"a = ?", "b = ?", "k = ?", "x = ?"}, texts);
    std::map<std::string, std::string> recorded{{"a", texts[0]}, {"b", texts[1]}, {"k", texts[2]}};
    if (!texts[3].empty()) {
        recorded.emplace("x", texts[3]);
    }
    solution.inputs = std::move(recorded);
    return solution;
}

void KivoSineCosineTangent::analyze(TrigonometricType type) {
    if (!allInputs || allInputs->size() != 4) {
        return;
    }
    for (std::size_t index = 0; index < 3; ++index) {
        if (!(*allInputs)[index] || !(*allInputs)[index]->z) {
            return;
        }
    }
    if (!(*allInputs)[3]) {
        return;
    }
    // Without the typed texts (analyses run on their own) the Digits are all there is.
    auto texts = typedTexts_;
    texts.resize(allInputs->size());
    Analysis(output, operation, type, *allInputs, texts).run();
}

void KivoSineCosineTangent::analyzeSine() {
    analyze(TrigonometricType::sin);
}

void KivoSineCosineTangent::analyzeCosine() {
    analyze(TrigonometricType::cos);
}

void KivoSineCosineTangent::analyzeTangent() {
    analyze(TrigonometricType::tan);
}

ChartRow KivoSineCosineTangent::makeChartData(TrigonometricType type, double periodLength,
                                              double amplitude, std::string functionName) {
    auto chart = std::make_shared<TrigonometricChartData>();
    chart->frameRatio = 1.0;
    chart->lengthOfGraph = 4.0 * std::numbers::pi;
    chart->offset = -std::numbers::pi / 2.0;
    chart->periodLength = periodLength;
    chart->amplitude = amplitude;
    chart->type = type;
    chart->functionName = std::move(functionName);
    return {chart};
}

} // namespace quarvel
