#pragma once

#include "calculators/frame/Solution.h"
#include "core/CalculationContext.h"
#include "core/InputFailure.h"
#include "core/KivoStringOutput.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// Two factorisations (A1·x + B)(C1·x + D) and (A2·x + B)(C2·x + D) that share B and D. While the
// divisors of c are searched only B and D are set.
struct resultContainer {
    double A1 = 0;
    double A2 = 0;
    double B = 0;
    double C1 = 0;
    double C2 = 0;
    double D = 0;

    bool operator==(const resultContainer&) const = default;
};

// What the AC method and the factorising calculator share: reading a, b and c, the search for
// factorisations (A·x + B)(C·x + D) of a·x² + b·x + c with B·D = c, the choice of the example
// with the fewest decimal places and the list of the further factorisations. The two models
// differ only in the steps they write around the example. One object serves one calculation, on
// the steps and input pipeline of its context.
class KivoQuadraticFactorization {
public:
    virtual ~KivoQuadraticFactorization() = default;

    // The steps and the history summary, or the failure with the field at fault (when one is).
    CalculationResult calculate(const std::optional<std::string>& aText, std::int64_t aTag,
                                const std::optional<std::string>& bText, std::int64_t bTag,
                                const std::optional<std::string>& cText, std::int64_t cTag);

    // The history summary "a x^2 + b x + c" of the three typed texts; a text that does not read
    // shows "?".
    static std::string summaryLatex(const std::vector<std::string>& texts);

    // The steps below run inside calculate; they are public for the tests.
    std::optional<InputFailure> parseInput();
    std::optional<InputError> solve();
    // The positive B that divide c scaled to a whole number, ascending, each with D = c / B.
    void findFactorPairs();
    void computeResults();
    void chooseExample();
    void writeMoreResults();

    const std::vector<resultContainer>& allTmps() const { return allTmps_; }
    const std::vector<resultContainer>& allResults() const { return allResults_; }
    const std::optional<resultContainer>& choosenExample() const { return choosenExample_; }
    bool isA1Example() const { return isA1Example_; }
    // The coefficients as read (after a successful calculation).
    const std::optional<double>& a() const { return a_; }
    const std::optional<double>& b() const { return b_; }
    const std::optional<double>& c() const { return c_; }
    bool withFraction() const { return withFraction_; }

    // The template of the input manager's "Your Input" row.
    static constexpr const char* inputFormat = "ax^{2} + bx + c = ({?} + {?})({?} + {?})";

protected:
    explicit KivoQuadraticFactorization(CalculationContext& context);

    virtual void writeInputStep() = 0;
    // True when an example was written and the further results follow.
    virtual bool writeSolutionSteps() = 0;

    // The example's variant: (A, C) of the chosen candidate.
    double exampleA() const;
    double exampleC() const;

    // T[v]: the plain double text ("6.0", "-2.5"), a number in exponent form written as LaTeX
    // ("1 \cdot 10^{-5}").
    static std::string plainText(double value);
    // N[v]: the number LaTeX with at most five fraction digits, negative values in brackets.
    static std::string numberText(double value);
    // A factor's number as N[v] writes it, and whether five places round it.
    struct FactorNumber {
        std::string text;
        bool rounded = false;
    };
    static FactorNumber factorNumber(double value);
    // " = (Ax + B)(Cx + D)", with "\approx" for "=" when a number is rounded at five places.
    static std::string factorization(double a, double b, double c, double d);
    static std::string factorization(const FactorNumber& a, const FactorNumber& b,
                                     const FactorNumber& c, const FactorNumber& d);
    static std::string localized(const char* key);

    KivoStringOutput& outputHelper_;
    KivoInputManager& inputManager_;
    std::string inputAText_;
    std::string inputBText_;
    std::string inputCText_;
    std::int64_t inputATag_ = 0;
    std::int64_t inputBTag_ = 0;
    std::int64_t inputCTag_ = 0;
    std::optional<double> a_;
    std::optional<double> b_;
    std::optional<double> c_;
    // a, b and c as the steps write them: a typed fraction as the fraction, else T[v].
    std::array<std::string, 3> coefficientTexts_;
    bool isA1Example_ = true;
    bool withFraction_ = false;
    std::vector<resultContainer> allTmps_;
    std::vector<resultContainer> allResults_;
    std::optional<resultContainer> choosenExample_;

private:
    double scale_ = 100;
};

} // namespace quarvel
