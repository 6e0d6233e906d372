#pragma once

#include "calculators/trigonometry/TrigonometryResult.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quarvel {

// Converts one angle between degrees (α) and radians (b), gives its sine, cosine and tangent,
// its full turns, remaining angle and quadrant as numbered steps, and fills the chart data of
// the animated unit circle and the sine and cosine graphs. One model per calculation.
class KivoUnitCircle {
public:
    KivoUnitCircle();
    virtual ~KivoUnitCircle() = default;

    // α is converted when it is given, else b. The caller empties the collector first.
    virtual UnitCircleResult calculate(std::optional<std::string_view> alphaText,
                                       std::int64_t alphaTag, std::optional<std::string_view> bText,
                                       std::int64_t bTag);

    // Each expects its source measure to have a numerator; false when the angle is not finite.
    virtual bool convertRadiansToDegrees();
    virtual bool convertDegreesToRadians();
    virtual void addTrigonometricValues(double radians, double degrees);
    virtual ChartRows makeChartRows() const;

    // b as a multiple of π from q = X / π, with the decimals of the "%g" texts expanded away
    // and the fraction reduced.
    Digit piMultiple(double radians);

    KivoMathOperation& operation;
    KivoStringOutput& output;
    bool withFraction = false;
    DigitPtr alpha;
    DigitPtr b;
    std::shared_ptr<UnitCircleChartData> unitCircleChartData;

private:
    // A numbered step; its text is the localized key, none for an empty key.
    void addStep(std::string_view key, std::string latex);
    // The proportion 2π / 360° = b / α, solved for b on its first steps.
    void addProportionSteps();
};

} // namespace quarvel
