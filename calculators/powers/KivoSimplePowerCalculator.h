#pragma once

#include "calculators/frame/Solution.h"
#include "calculators/trigonometry/ExactAngle.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// One power a^x (mode 0) or one root of index k (mode 1), worked out step by step into the
// calculation's step collector. Negative exponents become reciprocals, fractional ones a power
// under a root. The solution's summary is the input step's LaTeX. One object per calculation.
class KivoSimplePowerCalculator {
public:
    // Modes of the calculator.
    static constexpr std::int64_t powerMode = 0;
    static constexpr std::int64_t rootMode = 1;

    explicit KivoSimplePowerCalculator(CalculationContext& context);

    // firstText is the exponent (mode 0) or the index (mode 1, "2" when empty); secondText the
    // base or radicand.
    CalculationResult calculate(const std::optional<std::string>& firstText,
                                const std::string& firstId,
                                const std::optional<std::string>& secondText,
                                const std::string& secondId, std::int64_t mode);

    // The steps after the input step; the Digits are changed in place.
    void writePowerSteps(Digit exponent, Digit base);
    void writeRootSteps(Digit index, Digit radicand);
    // Raises base to the exponent's numerator and takes the root of its denominator; both are
    // positive here.
    void writeExponentSteps(Digit exponent, Digit base);

    // The parsed Digits of the last calculation; absent after a failure.
    const std::optional<std::vector<Digit>>& allInputs() const { return allInputs_; }

private:
    // The result of a whole power of a fraction of whole numbers, from its exact value: the
    // whole number, or the fraction and its decimal to the result's places.
    void writeExactResult(const trigonometry::Ratio& power);
    // The value of the base (or radicand) where its Digit does not hold it: a typed decimal with
    // more digits than a double, as typed, or a value worked out from one; exact where a
    // fraction holds it.
    struct UnheldValue {
        std::string latex;
        std::optional<trigonometry::Ratio> exact;
    };
    // [d] of the base, or its unheld value's text.
    std::string baseText(const Digit& base) const;
    std::optional<trigonometry::Ratio> exactOf(const Digit& base) const;
    void invertBase(Digit& base);
    // The root of an unheld radicand: exact only where its fraction is a power.
    bool writeUnheldRoot(Digit& radicand, double n, const std::string& wrapper);
    void addStep(std::string title, std::string latexString);
    void addNumberedStep(const std::string& text, std::string latexString);
    std::string inputLatex() const;

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
    std::optional<std::vector<Digit>> allInputs_;
    std::optional<UnheldValue> unheldBase_;
};

} // namespace quarvel
