#pragma once

#include "calculators/frame/Solution.h"
#include "calculators/logarithms/WorkedNumber.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// The power-and-logarithmic-function calculator: analyses f(x) = z · log_a(b·x + c) + d (mode 0)
// or f(x) = z · a^(b·x + c) + d (mode 1) in numbered sections (domain, range, asymptote, value at
// x, zero, y-intercept, inverse) in the calculation's step collector, and draws the function
// with its inverse. One object per calculation.
class KivoPowerAndLogarithmicFunction {
public:
    explicit KivoPowerAndLogarithmicFunction(CalculationContext& context);

    // The six texts with their field ids in the order a, b, c, d, x, z; an empty parameter takes
    // its default (2, 1, 0, 0, none, 1).
    CalculationResult calculate(const std::optional<std::string>& aText, const std::string& aId,
                                const std::optional<std::string>& bText, const std::string& bId,
                                const std::optional<std::string>& cText, const std::string& cId,
                                const std::optional<std::string>& dText, const std::string& dId,
                                const std::optional<std::string>& xText, const std::string& xId,
                                const std::optional<std::string>& zText, const std::string& zId,
                                std::int64_t mode);

    // The input step's template for the texts in the order a, b, c, d, x, z (an empty parameter
    // already replaced by its default); withX appends the point.
    static std::string inputTemplate(std::int64_t mode, bool withX,
                                     const std::vector<std::string>& texts);

    void solveLogarithmicForm();
    void solveExponentialForm();

    // The graph of the function and its inverse: one row of two curves, or none.
    ChartRows makeChartSteps(std::int64_t mode) const;

    enum Entry : std::size_t { a = 0, b = 1, c = 2, d = 3, x = 4, z = 5 };

    // The texts of the steps of both forms, made once from the parsed inputs.
    struct Pieces {
        std::string A, B, C, D, X, Z;
        // A as the base of a power: in brackets when negative, a fraction or in scientific form.
        std::string Abase;
        std::string Zdot, Zdots, Bdot, Cplus, Dplus, Dminus, Cminus, Dfrac, Iz, Kminus, Ib, Lminus;
    };

private:
    std::optional<InputFailure> checkValues(std::int64_t mode,
                                            const std::vector<std::string>& ids) const;
    Pieces pieces();

    // A section that has no value: its steps so far stay, then one message step.
    void addMessage(const std::string& key);
    void addTitled(const std::string& title, std::string latexString);
    void addStep(std::string latexString);

    const Digit& input(Entry entry) const { return (*allInputs_)[entry]; }
    // A field as the steps write it: a typed decimal as typed.
    std::string shownInput(Entry entry) const;
    double value(Entry entry) const;
    logarithms::WorkedNumber worked(Entry entry) const;
    // b·x + c and -d/z worked out from the typed digits: a logarithm or power of them near 1
    // keeps the digits that the steps' rounded Digits drop.
    logarithms::WorkedNumber innerAtX() const;
    logarithms::WorkedNumber zeroOfScaledPart() const;
    bool is(Entry entry, double wanted) const { return value(entry) == wanted; }
    bool hasX() const { return input(x).z.has_value(); }
    Digit product(const Digit& left, const Digit& right);
    Digit quotient(const Digit& left, const Digit& right);
    Digit sum(const Digit& left, const Digit& right) const;

    // The inverse's title, f = y, the subtraction of d and the division by z, from the scaled
    // (z times) inner part to the inner part; false, after a message, for a constant function.
    bool writeInverseStart(const std::string& scaled, const std::string& inner, const Pieces& p);
    // The zero's subtraction of d and division by z, from the scaled inner part set to 0 to the
    // inner part; gives the right side -d/z.
    Digit writeZeroIsolation(const std::string& scaled, const Pieces& p);
    void writeLogarithmicDomain();
    void writeLogarithmicValueAtX(const Pieces& p);
    void writeLogarithmicZero(const Pieces& p);
    void writeLogarithmicYIntercept(const Pieces& p);
    void writeLogarithmicInverse(const Pieces& p);
    void writeExponentialValueAtX(const Pieces& p);
    void writeExponentialZero(const Pieces& p);
    void writeExponentialYIntercept(const Pieces& p);
    void writeExponentialInverse(const Pieces& p);

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
    std::optional<std::vector<Digit>> allInputs_;
    std::vector<std::string> shownInputs_;
};

} // namespace quarvel
