#pragma once

#include "calculators/frame/Solution.h"
#include "calculators/logarithms/WorkedNumber.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// The exponential-growth-and-decay calculator: N(t) = N_0 · a^t solved for the one quantity
// left empty, with the growth typed as the factor a (mode 0), the rate r = a - 1 (mode 1) or the
// percentage p = 100 (a - 1) (mode 2). Steps with unnumbered titles go to the calculation's step
// collector; the graph is the curve N_0 · a^x up to t. One object per calculation.
class KivoExponentialGrowthAndDecay {
public:
    explicit KivoExponentialGrowthAndDecay(CalculationContext& context);

    // The four texts with their field ids in the order growth, N_0, N(t), t.
    CalculationResult calculate(const std::optional<std::string>& arpText, const std::string& arpId,
                                const std::optional<std::string>& n0Text, const std::string& n0Id,
                                const std::optional<std::string>& nTText, const std::string& nTId,
                                const std::optional<std::string>& tText, const std::string& tId,
                                std::int64_t mode);

    // The input step's template for the mode and the first empty text; "" when none is empty.
    static std::string inputTemplate(std::int64_t mode, const std::vector<std::string>& texts);

    // The curve N_0 · a^x for 0 <= x < t, as one row of one chart; none when it overflows or t
    // is not finite.
    ChartRows makeChartSteps() const;

    enum Entry : std::size_t { arp = 0, n0 = 1, nT = 2, t = 3 };

private:
    std::optional<Entry> missingEntry() const;
    std::optional<InputFailure> checkValues(std::int64_t mode, Entry missing,
                                            const std::vector<std::string>& ids) const;
    void solve(std::int64_t mode);

    void solveFactor();
    void solveInitialValue();
    void solveValueAtTime();
    void solveTime();
    void solveRate();
    void solveInitialValueFromRate();
    void solveValueAtTimeFromRate();
    void solveTimeFromRate();
    void solvePercentage();
    void solveInitialValueFromPercentage();
    void solveValueAtTimeFromPercentage();
    void solveTimeFromPercentage();
    void convertRate();
    void convertPercentage();

    // The six steps from N(t) = N_0 · a^t to the t-th root of the quotient; returns that root.
    logarithms::WorkedNumber writeRootOfQuotient();

    std::string text(Entry entry) const;
    double value(Entry entry) const;
    Digit quotientOfValues();
    // N(t) / N_0 from the typed digits.
    logarithms::WorkedNumber workedQuotient() const;
    // The factor a; where a = 1 + r came from a rate or a percentage it keeps ln(1 + r) from
    // the typed r, so that a tiny r keeps its digits (1.00000001^1000000).
    logarithms::WorkedNumber factor() const;
    // a^t in long double, exact where the power of the factor is.
    logarithms::WorkedNumber powerOfFactor() const;
    // a^t as the steps write it: a fraction raised part by part, a decimal from the power.
    Digit writtenPowerOfFactor(const logarithms::WorkedNumber& power) const;
    // The typed or worked-out value of the entry, read from its Digit once.
    const logarithms::WorkedNumber& worked(Entry entry) const;
    // Sets the entry's Digit, a value worked out or the factor a rate gives.
    void setInput(Entry entry, Digit digit);
    void addStep(std::string title, std::string latexString);

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
    std::optional<std::vector<Digit>> allInputs_;
    // Each entry's worked number, read from its Digit at its first use: the steps, the checks and
    // the curve each ask for them several times.
    mutable std::array<std::optional<logarithms::WorkedNumber>, 4> worked_;
    // r of a = 1 + r from its typed digits, in the rate and percentage modes.
    std::optional<logarithms::WorkedNumber> rate_;
};

} // namespace quarvel
