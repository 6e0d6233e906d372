/*
 * Converts an angle between degrees and radians as a chain of LaTeX steps, then derives its sine,
 * cosine, tangent, full turns, remaining angle and quadrant. calculate parses both fields and
 * picks the direction by whether the degrees hold a value. Either conversion records the exact
 * degrees, the angle's text and how the radians were given before it calls addTrigonometricValues,
 * which reads that shared state. The chart data is filled along the way, so makeChartRows has to
 * run last.
 */
#include "calculators/trigonometry/KivoUnitCircle.h"

#include "calculators/trigonometry/TrigonometryInputs.h"
#include "core/LatexNumberText.h"
#include "core/NumberRule.h"
#include "core/ShownNumber.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <utility>

namespace quarvel {

namespace {

using trigonometry::Ratio;

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The sine and cosine graphs follow the angle at most this far.
constexpr double kLongestGraph = 20.0 * std::numbers::pi;
// The unit circle has no choice of places: rounded values show as many as any value shows.
constexpr int kPlaces = mostShownPlaces;
const std::string kRed = "#ff3333";
const std::string kRatio = "\\frac{2\\pi}{360^{\\circ}}";
const std::string kGreen = "#009900";

// A number of degrees: braced when it is in scientific form, so that the degree sign is no
// second superscript.
std::string degreesLatex(const std::string& number) {
    return superscriptBase(number) + "^{\\circ}";
}

// The flag has to be the one that belongs to the text appended after the sign; the spaces are
// already part of the result.
const char* relation(bool exact) {
    return exact ? " = " : " \\approx ";
}

// A value as written, and whether that is the value itself; an exact fraction that no decimal
// of the places writes is followed by that decimal, rounded, so that it reads at a glance.
struct Written {
    std::string latex;
    bool exact = true;
    // Stays empty unless latex holds a fraction, and an empty text makes withDecimal return latex
    // alone.
    std::string decimal;

    std::string withDecimal() const {
        return decimal.empty() ? latex : latex + " \\approx " + decimal;
    }
};

Written exactText(const Ratio& ratio, bool degrees = false) {
    const auto mark = [degrees](const std::string& text) {
        return degrees ? degreesLatex(text) : text;
    };
    Written written{mark(trigonometry::ratioLatex(ratio, kPlaces)), true, {}};
    // A fraction is recognised by its markup in the finished text, so 1/3 gets a decimal behind it
    // while 1/2, if written as 0.5, does not.
    if (written.latex.find("\\frac") != std::string::npos) {
        written.decimal = mark(shownNumber(ratio.value(), kPlaces).latex);
    }
    return written;
}

// A computed value rounded to the places.
Written roundedText(long double value, bool degrees = false) {
    // The flag compares the shown text with the computed long double, not with the true
    // mathematical value; valueText in addTrigonometricValues corrects it for irrational results.
    const auto shown = shownNumber(value, kPlaces);
    return {degrees ? degreesLatex(shown.latex) : shown.latex, shown.isExact, {}};
}

// A whole number held in a double, written with all its digits.
std::string wholeText(double value) {
    // The largest double has 309 digits before the point, so sign and terminator fit as well.
    char buffer[400];
    // Adding 0.0 turns a negative zero into a plain one, which would otherwise print as "-0".
    std::snprintf(buffer, sizeof buffer, "%.0f", value + 0.0);
    return buffer;
}

// Red marks the part of a formula that is about to be replaced, and green in the next step marks
// what took its place.
std::string red(const std::string& latex) {
    return "\\color{" + kRed + "}{ " + latex + " }";
}
std::string green(const std::string& latex) {
    return "\\color{" + kGreen + "}{ " + latex + " }";
}

std::string localized(std::string_view key) {
    return platform::Strings::shared().localized(key);
}

} // namespace

KivoUnitCircle::KivoUnitCircle(CalculationContext& context)
    : operation(context.operation), output(context.output), inputManager(context.inputManager),
      alpha(Digit::make()), b(Digit::make()),
      unitCircleChartData(std::make_shared<UnitCircleChartData>(0, 0, 0, 0, Quadrant::first)) {}

// A missing text counts as empty. Once the degrees hold a value they decide the direction, and b
// is overwritten with the result. If neither field holds a value, the radian branch refuses and
// the failure names b.
CalculationResult KivoUnitCircle::calculate(std::optional<std::string_view> alphaText,
                                            std::int64_t alphaTag,
                                            std::optional<std::string_view> bText,
                                            std::int64_t bTag) {
    // The order alpha, b is shared by the tags, the placeholders %0 and %1 and the parsed inputs,
    // so all of them have to change together.
    const std::vector<std::string> texts{std::string(alphaText.value_or("")),
                                         std::string(bText.value_or(""))};
    auto parsed = trigonometry::parseTaggedInputs(inputManager, texts, {alphaTag, bTag},
                                                  "\\alpha = %0^{\\circ} \\quad b = %1");
    if (!parsed) {
        return trigonometry::failureByTags(parsed.error());
    }
    // The conversions dereference alpha and b without another check, so both must be present here.
    if (parsed->inputs.size() != 2 || !parsed->inputs[0] || !parsed->inputs[1]) {
        return InputFailure::withTags(InputError::inputParameterError, {alphaTag, bTag});
    }
    if (const auto tag = trigonometry::fieldWithLetter(parsed->inputs, {alphaTag, bTag})) {
        return InputFailure::withTags(InputError::inputParameterError, {*tag});
    }
    // The members change only after the parsed inputs have passed the checks above; a conversion
    // that refuses the angle later leaves them replaced.
    alpha = parsed->inputs[0];
    b = parsed->inputs[1];
    withFraction = parsed->withFraction;
    operation.setWithFraction(withFraction);
    const bool fromDegrees = alpha->z.has_value();
    // Both conversions return false before adding their first step, so a refused angle contributes
    // no steps to the output.
    if (!(fromDegrees ? convertDegreesToRadians() : convertRadiansToDegrees())) {
        // An angle beyond every number cannot be turned or placed in a quadrant.
        return InputFailure::withTags(InputError::inputParameterError,
                                      {fromDegrees ? alphaTag : bTag});
    }
    Solution solution;
    solution.steps = output.solutionSteps;
    solution.charts = makeChartRows();
    // The summary receives the texts as typed, not the converted value.
    solution.summary = trigonometry::summaryOf({"\\alpha = ?^{\\circ}", "b = ?"}, texts);
    return solution;
}

// An empty key skips the lookup; callers use it for a line that continues the step above.
void KivoUnitCircle::addStep(std::string_view key, std::string latex) {
    output.addStep(output.nextStepTitle(key.empty() ? std::string() : localized(key)),
                   std::move(latex));
}

// Both directions start from the same proportion and end at α · 2π/360° = b. The degree conversion
// reads b from it directly, while the radian conversion still has to divide by the factor.
void KivoUnitCircle::addProportionSteps() {
    addStep("Choosen Formula", kRatio + " = \\frac{b}{\\alpha}");
    addStep("Convert",
            kRatio + " = \\frac{b}{\\color{" + kRed + "}{ \\alpha }}\\quad| \\cdot\\alpha");
    addStep("", "\\color{" + kGreen + "}{ \\alpha } \\cdot " + kRatio + " = b");
}

// An angle such as π/2 has the exact ratio 90, whereas 1 has none and becomes 1 · 180/π, about
// 57.2958, shown as rounded.
bool KivoUnitCircle::convertRadiansToDegrees() {
    if (!b->z) {
        return false;
    }
    exactDegrees_ = trigonometry::degreesOfRadians(*b);
    fromPlainRadians_ = !exactDegrees_;
    // A missing precise value becomes NaN, which the finiteness check below rejects.
    const long double radians =
        b->preciseValue().value_or(std::numeric_limits<long double>::quiet_NaN());
    const long double degrees = exactDegrees_ ? exactDegrees_->value() : radians * 180 / kPi;
    // The result is also tested as a double because it is stored as one: 1e307 radians are about
    // 5.7e308 degrees, which a wider long double can hold but a double cannot.
    if (!std::isfinite(radians) || !std::isfinite(degrees) ||
        !std::isfinite(static_cast<double>(degrees))) {
        return false;
    }
    const auto B = trigonometry::latexOf(*b);
    const std::string inverse = "\\frac{360^{\\circ}}{2\\pi}";
    const std::string perRadian = "\\frac{180^{\\circ}}{\\pi}";
    addProportionSteps();
    addStep("Convert",
            "\\alpha \\cdot \\color{" + kRed + "}{  " + kRatio + " } = b\\quad| \\cdot" + inverse);
    addStep("", "\\alpha = b\\cdot" + green(inverse));
    addStep("Insert", "\\alpha = " + red("b") + "\\cdot" + inverse);
    addStep("", "\\alpha = " + green(B) + "\\cdot" + inverse);
    addStep("Division", "\\alpha = " + B + "\\cdot" + red(inverse));
    addStep("", "\\alpha = " + B + " \\cdot " + green(perRadian));
    addStep("Multiplication", "\\alpha = " + red(B + "\\cdot" + perRadian));
    const auto result =
        exactDegrees_ ? exactText(*exactDegrees_, true) : roundedText(degrees, true);
    // Kept without the trailing decimal, since this text is later placed inside sin( ), cos( ) and
    // tan( ) steps.
    degreesText_ = result.latex;
    degreesTextExact_ = result.exact;
    addStep("Result",
            std::string("\\alpha") + relation(result.exact) + green(result.withDecimal()));
    alpha->z = static_cast<double>(degrees);
    unitCircleChartData->alpha = static_cast<double>(degrees);
    unitCircleChartData->b = static_cast<double>(radians);
    addTrigonometricValues(static_cast<double>(radians), static_cast<double>(degrees));
    return true;
}

bool KivoUnitCircle::convertDegreesToRadians() {
    if (!alpha->z) {
        return false;
    }
    exactDegrees_ = Ratio::ofDigit(*alpha);
    // Reset explicitly, so that the sine and cosine come from the reduced degrees even if an
    // earlier conversion on this object set the flag.
    fromPlainRadians_ = false;
    const long double degrees =
        exactDegrees_
            ? exactDegrees_->value()
            : alpha->preciseValue().value_or(std::numeric_limits<long double>::quiet_NaN());
    const long double radians = degrees * kPi / 180;
    // A missing precise value arrives as NaN and is refused here, as are radians too large for the
    // double in b.
    if (!std::isfinite(degrees) || !std::isfinite(static_cast<double>(radians))) {
        return false;
    }
    // The degrees as typed: a fraction stays one.
    const auto D = degreesLatex(trigonometry::latexOf(*alpha));
    // Typed degrees are the angle itself, so the later steps join them with an equals sign.
    degreesText_ = D;
    degreesTextExact_ = true;
    const std::string perDegree = "\\frac{\\pi}{180}\\frac{1}{^{\\circ}}";
    addProportionSteps();
    addStep("Convert", "b = \\alpha \\cdot " + kRatio);
    addStep("Insert", "b = " + red("\\alpha") + " \\cdot " + kRatio);
    addStep("", "b = " + green(D) + " \\cdot " + kRatio);
    addStep("Division", "b = " + D + " \\cdot " + red(kRatio));
    addStep("", "b = " + D + " \\cdot " + green(perDegree));
    addStep("Multiplication", "b = " + red(D + " \\cdot " + perDegree));
    // The multiple of π is exact; its decimal is rounded unless it is 0.
    const auto multiple =
        exactDegrees_ ? trigonometry::dividedBy(*exactDegrees_, Ratio{180, 1}) : std::nullopt;
    const auto decimal = roundedText(radians);
    // With a ratio the multiple of π is the result and the decimal follows: 90/180 gives 1/2,
    // hence π/2 and then about 1.5708. Without one, also when dividedBy yields nothing, the
    // decimal is the result and a rounded multiple of π follows.
    if (multiple) {
        addStep("Result", "b = " + green(trigonometry::piMultipleLatex(*multiple)));
        addStep("", std::string("b") + relation(multiple->numerator == 0) + decimal.latex);
    } else {
        addStep("Result", std::string("b") + relation(decimal.exact) + green(decimal.latex));
        addStep("", "b \\approx " + roundedText(degrees / 180).latex + "\\pi");
    }
    b->z = static_cast<double>(radians);
    unitCircleChartData->alpha = static_cast<double>(degrees);
    unitCircleChartData->b = static_cast<double>(radians);
    addTrigonometricValues(static_cast<double>(radians), static_cast<double>(degrees));
    return true;
}

// Needs exactDegrees_, fromPlainRadians_, degreesText_ and degreesTextExact_ set by the conversion
// that calls it. It adds the remaining steps and fills the turns, angle and quadrant of the chart
// data.
void KivoUnitCircle::addTrigonometricValues(double radians, double degrees) {
    // The angle less its full turns, exact where the angle is: the values come from it, so that
    // a large angle keeps all their digits.
    const auto exactRemaining =
        exactDegrees_ ? trigonometry::lessFullTurns(*exactDegrees_) : std::nullopt;
    const long double remaining = exactRemaining
                                      ? exactRemaining->value()
                                      : std::fmod(static_cast<long double>(degrees), 360.0L);
    const long double reduced = remaining * kPi / 180;
    const long double plain = radians;
    // Radians without an exact degree value go straight into the functions, because a detour
    // through degrees and back would add rounding error.
    const long double sine = fromPlainRadians_ ? std::sin(plain) : std::sin(reduced);
    const long double cosine = fromPlainRadians_ ? std::cos(plain) : std::cos(reduced);
    // Without an exact ratio the value is irrational, however close a long double puts it to
    // a short decimal (cos 0.0000001° is no 1).
    const auto valueText = [&](std::optional<Ratio> exact, long double value) {
        if (exact) {
            return exactText(*exact);
        }
        auto written = roundedText(value);
        // Zero is exempt and keeps its equals sign; another value that looks exact is rewritten as
        // rounded and marked inexact.
        if (written.exact && value != 0) {
            auto style = NumberStyle::tables(kPlaces);
            style.rounded = true;
            written.latex = writtenNumber(value, style).latex;
            written.exact = false;
        }
        return written;
    };
    // Only rational values have an exact ratio: sin 30° is 1/2, while sin 60° is √3/2 and falls
    // back to the rounded value.
    const auto sn =
        valueText(exactRemaining ? trigonometry::exactSine(*exactRemaining) : std::nullopt, sine);
    const auto cs = valueText(
        exactRemaining ? trigonometry::exactCosine(*exactRemaining) : std::nullopt, cosine);
    Written tn;
    const bool pole = exactRemaining && trigonometry::isTangentPole(*exactRemaining);
    if (pole) {
        // The sign of the double's values, which never fall exactly on the pole.
        const bool negative = (std::sin(radians) < 0) != std::signbit(std::cos(radians));
        // At 90° sine and cosine are both positive as doubles, giving ∞; at -90° the sine is
        // negative and the cosine still slightly positive, giving -∞.
        tn = {negative ? "-\\infty" : "\\infty", true, {}};
    } else {
        tn = valueText(exactRemaining ? trigonometry::exactTangent(*exactRemaining) : std::nullopt,
                       sine / cosine);
    }
    const auto& A = degreesText_;
    const char* atAngle = relation(degreesTextExact_);
    // Takes a title that is already localized, unlike addStep, which takes a key.
    auto step = [this](const std::string& text, std::string latex) {
        output.addStep(output.nextStepTitle(text), std::move(latex));
    };
    const auto verb = localized("Calculate Verb");
    step(verb + " sin", "\\sin(\\alpha)" + std::string(atAngle) + "\\sin(" + A + ")");
    step("", "\\sin(\\alpha)" + std::string(relation(sn.exact)) + sn.withDecimal());
    step(verb + " cos", "\\cos(\\alpha)" + std::string(atAngle) + "\\cos(" + A + ")");
    step("", "\\cos(\\alpha)" + std::string(relation(cs.exact)) + cs.withDecimal());
    step(verb + " tan",
         "\\tan(\\alpha) = \\frac{\\sin(\\alpha^{\\circ})}{\\cos(\\alpha^{\\circ})}");
    step("",
         "\\tan(\\alpha)" + std::string(atAngle) + "\\frac{\\sin(" + A + ")}{\\cos(" + A + ")}");
    // The quotient holds with an equals sign only if both of its parts are exact.
    step("", "\\tan(\\alpha)" + std::string(relation(sn.exact && cs.exact)) + "\\frac{" + sn.latex +
                 "}{" + cs.latex + "}");
    // No decimal is needed: the rational tangents of rational degrees are 0, 1 and -1, and a pole
    // has none.
    step("", "\\tan(\\alpha)" + std::string(relation(tn.exact)) + tn.latex);

    // Turns and the remaining angle without any integer conversion, so that every finite angle
    // keeps its true count: the remainder of the whole part is exact in floating point.
    const double whole = std::trunc(degrees);
    // For 765° the remainder is 45, so 720/360 gives 2 turns; for -450° it is -90, so the count is
    // -1.
    const double turns = (whole - std::fmod(whole, 360.0)) / 360.0 + 0.0;
    // Beyond 2^53 degrees the count is no longer held to the last turn: it is shown rounded.
    constexpr double exactlyHeld = 9007199254740992.0;
    step(localized("Full circles"), std::fabs(whole) <= exactlyHeld
                                        ? "\\sum = " + wholeText(turns)
                                        : "\\sum " + relationAndNumber(writtenNumber(turns)));
    constexpr double most = std::numeric_limits<int>::max();
    // Converting a double outside the range of int is undefined, so the chart's count is capped
    // while the step above shows the uncapped one.
    unitCircleChartData->fullCircles = static_cast<int>(std::clamp(turns, -most, most));
    const auto gamma =
        exactRemaining ? exactText(*exactRemaining, true) : roundedText(remaining + 0.0L, true);
    step(localized("Angle"), std::string("\\gamma") + relation(gamma.exact) + gamma.withDecimal());
    // The remainder keeps the sign of the angle, and adding 0.0 clears the negative zero that
    // -720° leaves behind.
    const double g0 = static_cast<double>(remaining) + 0.0;
    unitCircleChartData->angle = g0;
    // Only the quadrant uses the shifted angle: -90° counts as 270° and lands in the fourth, while
    // the chart keeps -90.
    const double g = g0 < 0 ? g0 + 360.0 : g0;
    Quadrant quadrant = Quadrant::first;
    // A tiny negative angle plus 360 can round to exactly 360, which belongs to the first quadrant
    // here. Each boundary opens the next quadrant, so 90° is already in the second.
    if (g == 360.0 || (g >= 0 && g < 90)) {
        quadrant = Quadrant::first;
    } else if (g >= 90 && g < 180) {
        quadrant = Quadrant::second;
    } else if (g >= 180 && g < 270) {
        quadrant = Quadrant::third;
    } else if (g >= 270 && g < 360) {
        quadrant = Quadrant::fourth;
    }
    step(localized("Quadrant"), "Q = " + std::string(rawValue(quadrant)));
    unitCircleChartData->quadrant = quadrant;
}

ChartRows KivoUnitCircle::makeChartRows() const {
    if (!unitCircleChartData->b) {
        return {};
    }
    // The row shares the member's object instead of copying it, so later changes to
    // unitCircleChartData also show in rows already returned.
    ChartRows rows{{unitCircleChartData}};
    for (const auto type : {TrigonometricType::sin, TrigonometricType::cos}) {
        auto graph = std::make_shared<TrigonometricChartData>();
        graph->frameRatio = 1.0;
        // The limit of 20π is ten periods in either direction; a negative angle keeps its sign, so
        // its graph runs the other way.
        graph->lengthOfGraph = std::clamp(*unitCircleChartData->b, -kLongestGraph, kLongestGraph);
        graph->offset = 0;
        graph->periodLength = kTwoPi;
        graph->amplitude = 1;
        graph->type = type;
        rows.push_back({graph});
    }
    return rows;
}

} // namespace quarvel
