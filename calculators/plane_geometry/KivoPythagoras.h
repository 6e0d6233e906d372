#pragma once

#include "calculators/frame/Solution.h"
#include "core/Fraction.h"
#include "core/InputFailure.h"
#include "core/KivoStringOutput.h"
#include "core/WideNumber.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quarvel {

// The Pythagoras calculator: two of the legs a, b and the hypotenuse c give the third, with its
// own fraction arithmetic (the plain product as common denominator, no reduction) and numbered
// steps in the calculation's step collector. Decimal mode, or fraction mode as soon as any text
// holds "/". One object per calculation.
class KivoPythagoras {
public:
    explicit KivoPythagoras(KivoStringOutput& output);
    virtual ~KivoPythagoras() = default;

    // The texts with the tags of their fields; a missing or empty text is a side not given. A
    // failure names the field at fault by its tag, where there is one.
    CalculationResult calculate(const std::optional<std::string>& aText, std::int64_t aTag,
                                const std::optional<std::string>& bText, std::int64_t bTag,
                                const std::optional<std::string>& cText, std::int64_t cTag);

    // An exact value as the steps write it: fifteen significant digits in full, scientific from
    // 10^12 on and below 10^-10 (in braces, so that "^2" squares all of it).
    static std::string numberText(double value);
    // A side as the input step and the history summary write it: " ? " (or `missing`) when not
    // given, a fraction in fraction mode unless the denominator is 1, else the numerator.
    static std::string sideText(const Fraction& side, bool withFraction,
                                std::string_view missing = " ? ");

    // A value worked out in doubles beside the same value worked out in 113 bits from the
    // typed decimals: a step shows the double, with "=" only where it is the value itself.
    struct Worked {
        double value = 0.0;
        WideReal exact = 0;
    };

    // The sides as the solution used them (the searched one without numerator) and the mode.
    const Fraction& a() const { return a_; }
    const Fraction& b() const { return b_; }
    const Fraction& c() const { return c_; }
    bool withFraction() const { return withFraction_; }

protected:
    virtual std::optional<InputFailure> parseInputs(const std::string& aText, std::int64_t aTag,
                                                    const std::string& bText, std::int64_t bTag,
                                                    const std::string& cText, std::int64_t cTag);
    virtual std::optional<InputFailure> solve();
    virtual void addInputStep();
    virtual void expandDecimals();
    // The searched leg: 'A' for a, 'B' for b.
    virtual void calculateLeg(char leg);
    virtual void calculateHypotenuse();
    virtual void normalizeZeroNumerators();
    // The difference under the root as (numerator, denominator); x and y are the roots of the
    // two squares over the common denominator.
    virtual std::pair<Worked, Worked> subtractUnderRoot(Worked P, Worked Q, Worked C, Worked K,
                                                        char leg, Worked x, Worked y);
    // The sum under the root as (numerator, denominator).
    std::pair<Worked, Worked> addUnderRoot(Worked P, Worked Q, Worked A, Worked B);

private:
    std::optional<InputFailure> checkSizes() const;
    // "a = 3 \quad b = \frac{1}{2} \quad c = ?": a typed side as used, "?" otherwise.
    std::string summary() const;
    void addNumberedStep(std::string_view title, std::string latex);

    Fraction a_;
    Fraction b_;
    Fraction c_;
    std::int64_t aTag_ = -1;
    std::int64_t bTag_ = -1;
    std::int64_t cTag_ = -1;
    bool negativeSqrt_ = false;
    bool isAnyNumberChanged_ = false;
    KivoStringOutput& outputHelper_;
    bool withFraction_ = false;
};

} // namespace quarvel
