#pragma once

#include "calculators/frame/Solution.h"
#include "core/CalculationContext.h"
#include "core/Fraction.h"
#include "core/InputFailure.h"
#include "core/KivoStringOutput.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace quarvel {

// The right-hand side of the cancel (plain) and square (squared) steps for the halved p v / w and
// the constant E / Fq.
std::string pqRadicandLatex(double v, double w, double e, double fq, bool squared);

// Solves 0 = x² + p·x + q for typed p and q: exact fractions up to the radicand (p/2)² − q, then
// the root numerically, both solutions to three decimal places. One object serves one
// calculation, on the steps of its context.
class KivoPQFormula {
public:
    explicit KivoPQFormula(CalculationContext& context);

    // The steps and the history summary "p = … \quad q = …", or the failure (with the field at
    // fault, when one is).
    CalculationResult calculate(const std::optional<std::string>& pText, std::int64_t pTag,
                                const std::optional<std::string>& qText, std::int64_t qTag);

    // The steps below run inside calculate; they are public for the tests.
    std::optional<InputFailure> readInputs();
    std::optional<InputFailure> prepareAndSolve();
    void expandDecimals();
    void writeSolution();
    // Cancels a / b by the greatest common divisor of whole numbers up to 2^53 (others are left
    // as they are); sets divisor and cancelDownDone.
    std::pair<double, double> cancelFraction(double a, double b);

    const Fraction& p() const { return p_; }
    const Fraction& q() const { return q_; }
    bool withFraction() const { return withFraction_; }
    std::optional<double> divisor() const { return divisor_; }
    // The history summary of p and q as the preparation left them: "p = 2", "p = \frac{1}{2}"; a
    // decimal the preparation expanded (15 over 10) is written as typed, 1.5.
    std::string summaryLatex() const;

private:
    std::optional<InputFailure> readText(const std::string& text, std::int64_t tag,
                                         Fraction& into) const;
    void normalizeZeroNumerators();
    void addInputStep();
    void normalizeUnitFractions();
    void moveSignsToNumerators();
    std::string title(const std::string& text);

    KivoStringOutput& outputHelper_;
    bool withFraction_ = false;
    std::string inputPText_;
    std::string inputQText_;
    std::int64_t inputPTag_ = 0;
    std::int64_t inputQTag_ = 0;
    Fraction p_;
    Fraction q_;
    std::optional<double> divisor_;
    bool isAnyNumberChanged_ = false;
    bool cancelDownDone_ = false;
};

} // namespace quarvel
