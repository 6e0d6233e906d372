#pragma once

#include "calculators/frame/Solution.h"
#include "calculators/trigonometry/ExactAngle.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"
#include "core/OperatorType.h"
#include "platform/foundation/TextReplace.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// A power or term worked out: a number, or a LaTeX text when it stays symbolic.
struct PowerTermResult {
    std::optional<double> value;
    std::optional<std::string> latex;
    // The value as an exact fraction, where base, exponent and coefficient make one that fits.
    std::optional<trigonometry::Ratio> exact = std::nullopt;
    // The value came from a number its double does not hold: without an exact fraction it is
    // written rounded.
    bool rounded = false;

    bool isSymbolic() const { return latex.has_value(); }
    // The LaTeX when symbolic, else the number's text (an exact fraction's from its own digits).
    std::string text() const;
};

// The input template of a mode: "%0" to "%5" stand for a, b, c1, c2, x, y. With ":" both terms
// of the two-term modes are bracketed. Empty for an unknown mode.
std::string advancedPowerInputTemplate(std::int64_t mode, OperatorType op);

// A power with a non-negative exponent as LaTeX, led by a blank (" x^{2}"); a variable in the
// denominator gives a reciprocal ("\frac{1}{ x^{3}}"). A negative exponent is made positive and
// the base inverted, both in place.
std::string advancedPowerLatex(Digit& base, Digit& exponent);

// Small text operations of the step templates.
namespace powertext {
// Every "§" of the context replaced by the inner text.
std::string fillSlot(std::string_view context, std::string_view inner);
using platform::replacingAll;
// A power text without "\frac{1}{" and without its last character: the power under a
// reciprocal (" x^{3}" of "\frac{1}{ x^{3}}").
std::string innerPart(std::string_view power);
} // namespace powertext

// Simplifies one of five power expressions of at most two terms, step by step, into the
// calculation's step collector. The solution's summary is the input step's LaTeX; the history
// record keeps the operator as "inputCalculationSelection2". One object per calculation.
//
//   mode 0  c1 · x^a          mode 3  c1 · x^a ∘ c2 · x^b   (∘ one of + - · :)
//   mode 1  c1 · (x^a)^b      mode 4  c1 · x^a ∘ c2 · y^b
//   mode 2  (c1 · x^a)^b
//
// Modes 1 to 4 rewrite their expression into c1 · x^a and finish with mode 0.
class KivoAdvancedPowerCalculator {
public:
    static constexpr std::int64_t modeA = 0;
    static constexpr std::int64_t modeB = 1;
    static constexpr std::int64_t modeC = 2;
    static constexpr std::int64_t modeD = 3;
    static constexpr std::int64_t modeE = 4;

    // Positions of the inputs in allInputs and in the templates.
    enum Input : std::size_t { a = 0, b = 1, c1 = 2, c2 = 3, x = 4, y = 5 };

    explicit KivoAdvancedPowerCalculator(CalculationContext& context);

    // Six (text, field id) pairs in the order a, b, c1, c2, x, y; empty coefficients are 1 and
    // empty bases the variables x and y. requiredIds name the fields that must hold text.
    CalculationResult calculate(const std::optional<std::string>& aText, const std::string& aId,
                                const std::optional<std::string>& bText, const std::string& bId,
                                const std::optional<std::string>& c1Text, const std::string& c1Id,
                                const std::optional<std::string>& c2Text, const std::string& c2Id,
                                const std::optional<std::string>& xText, const std::string& xId,
                                const std::optional<std::string>& yText, const std::string& yId,
                                std::int64_t mode, OperatorType op,
                                const std::vector<std::string>& requiredIds);

    // The modes; they read and replace elements of allInputs.
    void solveModeA();
    void solveModeB();
    void solveModeC();
    void solveModeD(OperatorType op);
    void solveModeE(OperatorType op);

    // The step builders. Each writes its steps into the context (a template whose "§" stands
    // for the part being worked out). A negative exponent is made positive and its base
    // inverted, in place.
    // exactCoefficient: the coefficient as an exact fraction where its double rounds it.
    PowerTermResult
    evaluateTerm(const Digit& coefficient, Digit& base, Digit& exponent, const std::string& context,
                 std::optional<trigonometry::Ratio> exactCoefficient = std::nullopt);
    PowerTermResult evaluatePower(Digit& base, Digit& exponent, const std::string& context);
    void convertNegativeExponent(Digit& exponent, std::string& exponentLatex,
                                 std::string& exponentNumerator, Digit& base,
                                 std::string& baseLatex, const std::string& context);

    // The parsed inputs as the modes left them; absent after a failure.
    const std::optional<std::vector<Digit>>& allInputs() const { return allInputs_; }

private:
    struct Failure {
        InputError error;
        std::string fieldId;
    };

    void addStep(std::string title, std::string latexString);
    void addNumberedStep(const std::string& text, std::string latexString);
    std::string inputLatex() const;
    Digit& input(Input index) { return (*allInputs_)[index]; }

    // A failure found while the steps are written: the first one counts.
    void fail(InputError error, const Digit& culprit);
    std::string fieldIdOf(const Digit& digit) const;
    // The position of an input among allInputs, none for any other Digit.
    std::optional<std::size_t> inputIndexOf(const Digit& digit) const;
    // Inputs the modes cannot compute, and divisors that are zero, before any step.
    std::optional<Failure> checkInputs(std::int64_t mode, OperatorType op) const;

    // Shared by modes D and E: the terms one by one, then their sum or difference.
    void solveSumTermByTerm(OperatorType op, Input secondBase);
    // Mode E's products and quotients.
    void solveLikeProduct();
    void solveProductTermByTerm();
    void solveMixedProduct(const PowerTermResult& number, const Digit& coefficient, Digit& base,
                           Digit& exponent, std::string& result);
    void solveLikeQuotient();
    void solveQuotientTermByTerm();
    // Both terms symbolic: a power in a denominator comes out of its reciprocal; the result.
    std::string solveReciprocalQuotient(const Digit& quotient, const std::string& p1,
                                        const std::string& p2);
    // Like powers after the coefficients were combined: the power of the joined bases is 1,
    // stays with letters, or is raised by mode A with the bases multiplied or divided.
    void finishLikePowers(const Digit& coefficient, const std::string& coefficientText,
                          const std::string& joinedBases, OperatorType op);
    // Hands c · base^a over to mode A, with the base made of both bases (product or quotient).
    void handOverJoinedBase(const Digit& coefficient, const Digit& joined);

    // The inputs as the step templates write them, made when a mode starts.
    struct InputTexts {
        std::string in, a, b, c1, c2, x, y;
    };
    InputTexts inputTexts();

    // A typed decimal whose Digit is not its value (more digits than a double holds): how the
    // steps write it, and its value where a fraction holds it. Kept while the input is unchanged.
    struct TypedInput {
        std::string latex;
        std::optional<trigonometry::Ratio> exact;
    };
    const TypedInput* typedInputOf(const Digit& digit) const;
    // The value of a Digit the steps work with: a typed one's own, none where only its double
    // is known to be rounded.
    std::optional<trigonometry::Ratio> exactOf(const Digit& digit) const;
    // Whether the Digit's double stands for a value it does not hold (a typed one's, or one
    // worked out from such).
    bool isRounded(const Digit& digit) const;
    // The LaTeX of a Digit: a typed input as typed, a rounded value marked.
    std::string latex(const Digit& digit, bool inBrackets = false) const;
    std::string latexBracketedIfFraction(const Digit& digit) const;
    std::string latexBracketedIfNegative(const Digit& digit) const;
    // An input replaced by a value worked out from it; rounded when an operand was.
    void replaceInput(Input index, const Digit& digit);
    // A value worked out from two Digits with doubles: remembered as rounded when either was.
    Digit workedOut(const std::optional<Digit>& result, const Digit& left, const Digit& right);

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
    std::optional<std::vector<Digit>> allInputs_;
    std::array<std::string, 6> fieldIds_;
    // For a joined base at position x: the input whose value makes it zero or negative.
    std::optional<Input> joinedBaseOrigin_;
    // Mode C's coefficient c1^b as an exact fraction, which its double in c1 may round.
    std::optional<trigonometry::Ratio> exactCoefficient_;
    std::optional<Failure> failure_;
    std::array<std::optional<TypedInput>, 6> typedInputs_;
    // Values worked out from rounded ones; compared by value, as the steps copy them.
    std::vector<Digit> roundedValues_;
};

} // namespace quarvel
