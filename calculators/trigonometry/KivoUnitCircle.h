#pragma once

#include "calculators/frame/Solution.h"
#include "calculators/trigonometry/ExactAngle.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quarvel {

// Converts one angle between degrees (α) and radians (b), gives its sine, cosine and tangent,
// its full turns, remaining angle and quadrant as numbered steps, and fills the chart data of
// the animated unit circle and the sine and cosine graphs (circle, sine, cosine). One model per
// calculation, on the calculation's context.
class KivoUnitCircle {
public:
    explicit KivoUnitCircle(CalculationContext& context);
    virtual ~KivoUnitCircle() = default;

    // α is converted when it is given, else b. The failure names the fields by tag.
    virtual CalculationResult calculate(std::optional<std::string_view> alphaText,
                                        std::int64_t alphaTag,
                                        std::optional<std::string_view> bText, std::int64_t bTag);

    // Each expects its source measure to have a numerator; false when the angle is not finite.
    virtual bool convertRadiansToDegrees();
    virtual bool convertDegreesToRadians();
    virtual void addTrigonometricValues(double radians, double degrees);
    virtual ChartRows makeChartRows() const;

    KivoMathOperation& operation;
    KivoStringOutput& output;
    KivoInputManager& inputManager;
    bool withFraction = false;
    // Both angle measures once calculate has converted them.
    DigitPtr alpha;
    DigitPtr b;
    std::shared_ptr<UnitCircleChartData> unitCircleChartData;

private:
    // A numbered step; its text is the localized key, none for an empty key.
    void addStep(std::string_view key, std::string latex);
    // The proportion 2π / 360° = b / α, solved for b on its first steps.
    void addProportionSteps();

    // The angle in degrees as an exact fraction, where the typed measure gives one (any typed
    // degrees, radians as a multiple of π); the values at such angles are exact where they are
    // rational.
    std::optional<trigonometry::Ratio> exactDegrees_;
    // The angle in degrees as the conversion wrote it, and whether that is the angle itself.
    std::string degreesText_;
    bool degreesTextExact_ = true;
    // Radians not given as a multiple of π: sine, cosine and tangent come from them directly.
    bool fromPlainRadians_ = false;
};

} // namespace quarvel
