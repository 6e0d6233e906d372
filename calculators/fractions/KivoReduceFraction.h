#pragma once

#include "calculators/frame/Solution.h"
#include "core/Fraction.h"
#include "core/InputFailure.h"
#include "core/KivoStringOutput.h"
#include "platform/foundation/Expected.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace quarvel {

// Reduces a fraction whose numerator and denominator are each a decimal number or a simple
// fraction p/q: decimals are expanded away, a double fraction is divided out, a common minus is
// removed and the greatest common divisor cancelled; the result is given as a fraction and as a
// decimal. It keeps its own steps, step counter and number texts (en_US style, at most ten
// fraction digits, whatever the user's locale) and touches no shared state, so it may run on
// any thread, and it needs nothing of a calculation context. One object per calculation.
class KivoReduceFraction {
public:
    static constexpr int maximumFractionDigits = 10;

    // The steps and the history summary, or the failure with its field.
    CalculationResult calculate(const std::optional<std::string>& numeratorText,
                                std::int64_t numeratorTag,
                                const std::optional<std::string>& denominatorText,
                                std::int64_t denominatorTag);

    // The two texts read as A (numerator) and B (denominator), or the first check that fails.
    platform::Expected<std::pair<Fraction, Fraction>, InputFailure>
    checkInputs(const std::optional<std::string>& numeratorText, std::int64_t numeratorTag,
                const std::optional<std::string>& denominatorText, std::int64_t denominatorTag);
    // The steps for checked inputs, or "valuesToBig" when a value is beyond 64-bit whole numbers.
    platform::Expected<SolutionSteps, InputFailure> solve(Fraction a, std::int64_t aTag, Fraction b,
                                                          std::int64_t bTag);

    void addInputStep(const Fraction& a, const Fraction& b);
    void expandDecimals(Fraction& a, Fraction& b);
    void completeReduction(const Fraction& a, const Fraction& b);
    std::string inputFractionLatex(const Fraction& x) const;
    Fraction divideFractions(const Fraction& a, const Fraction& b);
    Fraction removeCommonMinus(double z, double n);
    Fraction reduce(double z, double n);
    void addCancelStep(double z, double n);

    // A number as the steps write it.
    static std::string format(double value);
    // The history summary: \frac{X}{Y} with each input as read.
    static std::string summaryLatex(const Fraction& a, const Fraction& b);

    // The two inputs as read, before any expansion (after a successful calculation).
    const std::optional<Fraction>& fractionA() const { return fractionA_; }
    const std::optional<Fraction>& fractionB() const { return fractionB_; }

    bool withFraction() const { return withFraction_; }
    std::optional<double> divisor() const { return divisor_; }
    const std::optional<std::string>& inputString() const { return inputString_; }
    const std::string& inputStringA() const { return inputStringA_; }
    const std::string& inputStringB() const { return inputStringB_; }
    int solutionStepCounter() const { return solutionStepCounter_; }

private:
    // Reads one field text; numberTag is the field's tag for the error.
    platform::Expected<Fraction, InputFailure> readText(const std::string& text,
                                                        std::int64_t tag) const;
    std::optional<InputFailure> checkMagnitude(const Fraction& a, std::int64_t aTag,
                                               const Fraction& b, std::int64_t bTag) const;
    std::string numberedTitle(const std::string& text);
    // Records the side (0: A, 1: B) of the first expansion whose double missed the whole number
    // its digits times the factor (±10^k) make (beyond 2^53): too big to reduce exactly.
    void noteInexactExpansion(int side, const std::string& text, double factor, double computed);
    void appendStep(std::string title, std::string latex);

    bool withFraction_ = false;
    std::optional<double> divisor_;
    std::optional<std::string> inputString_;
    std::string inputStringA_;
    std::string inputStringB_;
    int solutionStepCounter_ = 0;
    SolutionSteps steps_;
    std::optional<Fraction> fractionA_;
    std::optional<Fraction> fractionB_;
    std::optional<int> inexactExpansion_;
};

} // namespace quarvel
