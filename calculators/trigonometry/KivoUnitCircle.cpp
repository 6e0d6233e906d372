#include "calculators/trigonometry/KivoUnitCircle.h"

#include "calculators/trigonometry/TrigonometryInputs.h"
#include "core/LatexNumberText.h"
#include "core/NumericRoutines.h"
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

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegreesPerRadian = 180.0 / kPi;
constexpr double kRadiansPerDegree = kPi / 180.0;
// The sine and cosine graphs follow the angle at most this far.
constexpr double kLongestGraph = 20.0 * kPi;
const std::string kRed = "#ff3333";
const std::string kRatio = "\\frac{2\\pi}{360^{\\circ}}";
const std::string kGreen = "#009900";

std::string T(double value) {
    return shortestNumberLatex(value);
}

// A number of degrees: braced when it is in scientific form, so that the degree sign is no
// second superscript.
std::string degreesLatex(const std::string& number) {
    return superscriptBase(number) + "^{\\circ}";
}

double r12(double value) {
    return roundToDecimalPlaces(12, value).rounded;
}

// A whole number held in a double, written with all its digits.
std::string wholeText(double value) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", value + 0.0);
    return buffer;
}

std::string red(const std::string& latex) {
    return "\\color{" + kRed + "}{ " + latex + " }";
}
std::string green(const std::string& latex) {
    return "\\color{" + kGreen + "}{ " + latex + " }";
}

bool hasPi(const std::vector<NaturalConstant>& constants) {
    return std::find(constants.begin(), constants.end(), NaturalConstant::pi()) != constants.end();
}

// The decimals of numerator and denominator, counted on their "%g" texts, scaled away.
bool eliminateShortDecimals(Digit& digit) {
    if (!digit.z) {
        return false;
    }
    const double places = maxDecimalPlaces(platform::formatG(*digit.z), platform::formatG(digit.n));
    if (places <= 0) {
        return false;
    }
    const double scale = std::pow(10.0, places);
    const double numerator = std::round(*digit.z * scale);
    const double denominator = std::round(digit.n * scale);
    if (!std::isfinite(numerator) || !std::isfinite(denominator) || denominator == 0) {
        return false;
    }
    digit.z = numerator;
    digit.n = denominator;
    return true;
}

std::string localized(std::string_view key) {
    return platform::Strings::shared().localized(key);
}

} // namespace

KivoUnitCircle::KivoUnitCircle(CalculationContext& context)
    : operation(context.operation), output(context.output), inputManager(context.inputManager),
      alpha(Digit::make()), b(Digit::make()),
      unitCircleChartData(std::make_shared<UnitCircleChartData>(0, 0, 0, 0, Quadrant::first)) {}

CalculationResult KivoUnitCircle::calculate(std::optional<std::string_view> alphaText,
                                            std::int64_t alphaTag,
                                            std::optional<std::string_view> bText,
                                            std::int64_t bTag) {
    const std::vector<std::string> texts{std::string(alphaText.value_or("")),
                                         std::string(bText.value_or(""))};
    auto parsed = trigonometry::parseTaggedInputs(inputManager, texts, {alphaTag, bTag},
                                                  "\\alpha = %0^{\\circ} \\quad b = %1");
    if (!parsed) {
        return trigonometry::failureByTags(parsed.error());
    }
    if (parsed->inputs.size() != 2 || !parsed->inputs[0] || !parsed->inputs[1]) {
        return InputFailure::withTags(InputError::inputParameterError, {alphaTag, bTag});
    }
    if (const auto tag = trigonometry::fieldWithLetter(parsed->inputs, {alphaTag, bTag})) {
        return InputFailure::withTags(InputError::inputParameterError, {*tag});
    }
    alpha = parsed->inputs[0];
    b = parsed->inputs[1];
    withFraction = parsed->withFraction;
    operation.setWithFraction(withFraction);
    const bool fromDegrees = alpha->z.has_value();
    if (!(fromDegrees ? convertDegreesToRadians() : convertRadiansToDegrees())) {
        // An angle beyond every number cannot be turned or placed in a quadrant.
        return InputFailure::withTags(InputError::inputParameterError,
                                      {fromDegrees ? alphaTag : bTag});
    }
    Solution solution;
    solution.steps = output.solutionSteps;
    solution.charts = makeChartRows();
    solution.summary = trigonometry::summaryOf({"\\alpha = ?^{\\circ}", "b = ?"}, texts);
    return solution;
}

void KivoUnitCircle::addStep(std::string_view key, std::string latex) {
    output.addStep(output.nextStepTitle(key.empty() ? std::string() : localized(key)),
                   std::move(latex));
}

void KivoUnitCircle::addProportionSteps() {
    addStep("Choosen Formula", kRatio + " = \\frac{b}{\\alpha}");
    addStep("Convert",
            kRatio + " = \\frac{b}{\\color{" + kRed + "}{ \\alpha }}\\quad| \\cdot\\alpha");
    addStep("", "\\color{" + kGreen + "}{ \\alpha } \\cdot " + kRatio + " = b");
}

bool KivoUnitCircle::convertRadiansToDegrees() {
    if (!b->z) {
        return false;
    }
    double radians = *b->z;
    if (hasPi(b->zConstants)) {
        radians *= kPi;
    }
    radians /= b->n;
    if (hasPi(b->nConstants)) {
        radians *= kPi;
    }
    const double degrees = r12(radians * kDegreesPerRadian);
    if (!std::isfinite(radians) || !std::isfinite(degrees)) {
        return false;
    }
    const auto B = trigonometry::latexOf(*b);
    const std::string inverse = "\\frac{360^{\\circ}}{2\\pi}";
    addProportionSteps();
    addStep("Convert",
            "\\alpha \\cdot \\color{" + kRed + "}{  " + kRatio + " } = b\\quad| \\cdot" + inverse);
    addStep("", "\\alpha = b\\cdot" + green(inverse));
    addStep("Insert", "\\alpha = " + red("b") + "\\cdot" + inverse);
    addStep("", "\\alpha = " + green(B) + "\\cdot" + inverse);
    addStep("Division", "\\alpha = " + B + "\\cdot" + red(inverse));
    addStep("", "\\alpha = " + B + " \\cdot " + green(degreesLatex(T(kDegreesPerRadian))));
    addStep("Multiplication",
            "\\alpha = " + red(B + "\\cdot" + degreesLatex(T(kDegreesPerRadian))));
    addStep("Result", "\\alpha = " + green(degreesLatex(T(degrees))));
    alpha->z = degrees;
    unitCircleChartData->alpha = degrees;
    unitCircleChartData->b = radians;
    addTrigonometricValues(radians, degrees);
    return true;
}

Digit KivoUnitCircle::piMultiple(double radians) {
    const double q = radians / kPi;
    const auto whole = wholeText(std::trunc(q));
    // Counted on the shortest round-trip digits, not on the shown text.
    const auto fractionDigits =
        static_cast<long long>(eNotationLatex(platform::shortestDescription(q)).size()) -
        static_cast<long long>(whole.size()) - 1;
    Digit multiple = fractionDigits < 13 ? Digit(q, 1.0) : Digit(1.0, 1.0 / q);
    multiple.zConstants.push_back(NaturalConstant::pi());
    if (eliminateShortDecimals(multiple)) {
        if (auto reduced = operation.cancelDown(multiple).result) {
            multiple = std::move(*reduced);
        }
    }
    return multiple;
}

bool KivoUnitCircle::convertDegreesToRadians() {
    if (!alpha->z) {
        return false;
    }
    const double degrees = *alpha->z / alpha->n;
    const double radians = degrees * kRadiansPerDegree;
    if (!std::isfinite(degrees) || !std::isfinite(radians)) {
        return false;
    }
    const auto D = T(degrees);
    const auto perDegree = T(kRadiansPerDegree) + "\\frac{1}{^{\\circ}}";
    addProportionSteps();
    addStep("Convert", "b = \\alpha \\cdot " + kRatio);
    addStep("Insert", "b = " + red("\\alpha") + " \\cdot " + kRatio);
    addStep("", "b = " + green(degreesLatex(D)) + " \\cdot " + kRatio);
    addStep("Division", "b = " + degreesLatex(D) + " \\cdot " + red(kRatio));
    addStep("", "b = " + degreesLatex(D) + " \\cdot " + green(perDegree));
    addStep("Multiplication", "b = " + red(degreesLatex(D) + " \\cdot " + perDegree));
    addStep("Result", "b = " + green(T(radians)));
    const auto multiple = piMultiple(radians);
    // "=" only where the multiple of π is the angle itself; a rounded fraction is approximate.
    const double written = multiple.value().value_or(std::numeric_limits<double>::quiet_NaN());
    const bool exact = std::fabs(written - radians) <= 1e-12 * std::fabs(radians);
    addStep("", std::string(exact ? "b = " : "b \\approx ") + trigonometry::latexOf(multiple));
    b->z = radians;
    unitCircleChartData->alpha = degrees;
    unitCircleChartData->b = radians;
    addTrigonometricValues(radians, degrees);
    return true;
}

void KivoUnitCircle::addTrigonometricValues(double radians, double degrees) {
    const auto A = T(degrees);
    const double sine = r12(std::sin(radians));
    const double cosine = r12(std::cos(radians));
    std::string tangent;
    if (cosine != 0) {
        tangent = T(r12(std::tan(radians)));
    } else {
        const bool negative = (sine < 0) != std::signbit(cosine);
        tangent = negative ? "-\\infty" : "\\infty";
    }
    auto step = [this](const std::string& text, std::string latex) {
        output.addStep(output.nextStepTitle(text), std::move(latex));
    };
    const auto verb = localized("Calculate Verb");
    step(verb + " sin", "\\sin(\\alpha) = \\sin(" + degreesLatex(A) + ")");
    step("", "\\sin(\\alpha) = " + T(sine));
    step(verb + " cos", "\\cos(\\alpha) = \\cos(" + degreesLatex(A) + ")");
    step("", "\\cos(\\alpha) = " + T(cosine));
    step(verb + " tan",
         "\\tan(\\alpha) = \\frac{\\sin(\\alpha^{\\circ})}{\\cos(\\alpha^{\\circ})}");
    step("",
         "\\tan(\\alpha) = \\frac{\\sin(" + degreesLatex(A) + ")}{\\cos(" + degreesLatex(A) + ")}");
    step("", "\\tan(\\alpha) = \\frac{" + T(sine) + "}{" + T(cosine) + "}");
    step("", "\\tan(\\alpha) = " + tangent);

    // Turns and the remaining angle without any integer conversion, so that every finite angle
    // keeps its true count: the remainder of the whole part is exact in floating point.
    const double whole = std::trunc(degrees);
    const double turns = (whole - std::fmod(whole, 360.0)) / 360.0 + 0.0;
    step(localized("Full circles"), "\\sum = " + wholeText(turns));
    constexpr double most = std::numeric_limits<int>::max();
    unitCircleChartData->fullCircles = static_cast<int>(std::clamp(turns, -most, most));
    const double remaining = std::fmod(degrees, 360.0) + 0.0;
    step(localized("Angle"), "\\gamma = " + degreesLatex(T(remaining)));
    unitCircleChartData->angle = remaining;
    const double g = remaining < 0 ? remaining + 360.0 : remaining;
    Quadrant quadrant = Quadrant::first;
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
    ChartRows rows{{unitCircleChartData}};
    for (const auto type : {TrigonometricType::sin, TrigonometricType::cos}) {
        auto graph = std::make_shared<TrigonometricChartData>();
        graph->frameRatio = 1.0;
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
