#pragma once

#include "calculators/frame/Solution.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"
#include "core/InputFailure.h"
#include "core/KivoInputManager.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarvel {

// A value operation's change: the LaTeX of what was done and the value it gave (the same Digit
// for changes made in place, a new one for a cancellation).
struct DigitChange {
    std::string string;
    DigitPtr digit;
};

// The binomial-formula calculator: two terms a and b (numbers, decimals or fractions, each
// optionally followed by one letter) put into one of the three formulas, either computed to a
// number or expanded with a quick and a full solution. One object serves one calculation, on the
// steps and arithmetic of its context.
class KivoBinomialFormula {
public:
    explicit KivoBinomialFormula(CalculationContext& context);

    KivoBinomialFormula(const KivoBinomialFormula&) = delete;
    KivoBinomialFormula& operator=(const KivoBinomialFormula&) = delete;

    // Checks and reads both texts, writes the chosen formula and the input, normalises
    // fractions and expands: the steps and the history summary, or the failure with the field
    // at fault (none when the screen marks the empty fields). Absent texts count as empty.
    CalculationResult calculate(std::optional<std::string> aText, std::int64_t aTag,
                                std::optional<std::string> bText, std::int64_t bTag,
                                std::int64_t choosenFormula);

    // The values the texts were read as, changed in place by the normalising (null until read),
    // and whether the terms are worked as fractions.
    const DigitPtr& aHistory() const { return aHistory_; }
    const DigitPtr& bHistory() const { return bHistory_; }
    bool withFraction() const { return withFraction_; }

    // One term's text as the calculation reads it (the letter x for a, y for b); null when it
    // does not read or lies beyond the usable range.
    static DigitPtr readTerm(std::string text, char letter, bool withFraction,
                             const KivoInputManager& inputManager);

    // The history summary "a = … \quad b = …" of the values the texts are read as, the way the
    // calculation reads them (so '(1/2)x' is a half x, not 1 over 2x); the typed texts when they
    // do not read.
    static std::string summaryLatex(const std::string& aText, const std::string& bText,
                                    const KivoInputManager& inputManager);

    // Value operations; each gives nothing when it does not apply.
    // n < 0: both signs flipped, in place.
    static std::optional<DigitChange> moveSignToNumerator(const DigitPtr& digit);
    // |z| = |n| and z is not 1: the value becomes ±1 over 1, in place.
    static std::optional<DigitChange> resolveEqualFraction(const DigitPtr& digit);
    // Decimals in z or n: both expanded by 10^d to whole numbers, in place.
    static std::optional<DigitChange> removeDecimals(const DigitPtr& digit);
    // Whole z and n up to 2^53 with a common divisor: a reduced copy.
    std::optional<DigitChange> cancelFraction(const Digit& digit);

    // The product of numerators over the product of denominators, not cancelled: equal letters
    // add their powers, different ones are joined ("x" and "y" give "xy").
    static Digit multiplyDigits(const Digit& first, const Digit& second);
    // The exact sum over the common denominator, not cancelled; the first value's letter.
    Digit addDigits(const Digit& first, const Digit& second) const;

    // A term as the steps write it: a negative one in brackets, a plain decimal with all its
    // digits.
    static std::string termLatex(const Digit& digit);
    // A term as the rule writes a computed value: to the places, marked where rounded.
    static std::string roundedTermLatex(const Digit& digit);
    // The value of the formula for two plain decimals, worked out on their digits: absent for
    // other terms and where the digits would outgrow 128 bits.
    static std::optional<std::string> exactDecimalResult(const Digit& a, const Digit& b,
                                                         std::int64_t formula);
    // A term worked out from the inputs: its value, rounded, where its parts passed 2^53.
    static std::string computedTermLatex(const Digit& digit);

    // The formula with the values (letters a and b where a value is absent), expanded or not.
    static std::string formulaLatex(const Digit* a, const Digit* b, std::int64_t formula,
                                    bool expanded);

private:
    std::optional<InputFailure> validateInputs();
    void addChosenFormulaStep();
    void addInputStep(bool modified);
    void normalizeInputs();
    void expandFormula();
    void expandNumbers(const Digit& aa, const Digit& bb, const Digit& tab);
    void expandWithVariables(const Digit& aa, const Digit& bb, const Digit& ab, const Digit& tab);
    // The product, cancelled when it cancels (no step is written for it).
    Digit cancelledProduct(const Digit& first, const Digit& second);

    DigitPtr a_;
    DigitPtr b_;
    DigitPtr aHistory_;
    DigitPtr bHistory_;
    std::string inputAText_;
    std::string inputBText_;
    std::int64_t inputATag_ = 0;
    std::int64_t inputBTag_ = 0;
    KivoStringOutput& outputHelper_;
    // Cancelling records a divisor: the context's, which no other calculation sees.
    KivoMathOperation& mathOperation_;
    const KivoInputManager& inputManager_;
    bool withFraction_ = false;
    bool isAnyNumberChanged_ = false;
    std::int64_t choosenFormula_ = 0; // 0 (a + b)^2, 1 (a - b)^2, 2 (a + b) \cdot (a - b)
};

} // namespace quarvel
