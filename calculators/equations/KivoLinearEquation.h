#pragma once

#include "calculators/equations/LinearFunctionInputs.h"
#include "calculators/frame/Solution.h"
#include "calculators/trigonometry/ExactAngle.h"
#include "core/Fraction.h"
#include "core/InputFailure.h"
#include "core/KivoStringOutput.h"
#include "presentation/charts/ChartData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quarvel {

// The linear-function calculator: reads up to six values of y = m · x + n and two points as
// exact fractions, picks the case the given values form, computes the missing values with
// numbered LaTeX steps and describes the line chart. One object serves one calculation or one
// check, written to the steps it is given.
class KivoLinearEquation {
public:
    explicit KivoLinearEquation(KivoStringOutput& output);

    // One calculation: the steps, the line chart and the history summary, or the first fault on
    // the tags of the fields it concerns. The chart is drawn in chartColorHexCode ("#rrggbb"),
    // which the caller reads from the palette on its own thread. A refused calculation leaves
    // the steps as it found them.
    CalculationResult calculate(const LinearFunctionInputs& inputs,
                                std::string chartColorHexCode = {});

    // One text on its own, as while it is typed: an error, or the value (an empty text gives a
    // value without numerator).
    struct ParsedValue {
        std::optional<InputError> error;
        std::optional<Fraction> value;
        // The text says more digits than the value's doubles hold.
        bool losesDigits = false;
    };
    ParsedValue parseValue(const std::optional<std::string>& text);
    // The numerator and denominator texts of a typed value ("1" below a plain number); empty
    // pieces around the "/" are dropped, so that "5/" and "/5" both read as 5 over 5.
    static std::pair<std::string, std::string> fractionParts(const std::string& typed);

    // Reads the six texts into the values, in the order m, n, x1, y1, x2, y2; the first error
    // wins. Afterwards functionLatex and pointsLatex describe the input.
    std::optional<InputFailure> parseInputs(const LinearFunctionInputs& inputs);

    // The first fault of the six texts before any step: a text that does not read, or a case
    // whose given values contradict each other or leave the sought value free. Too few values
    // are no fault here.
    std::optional<InputFailure> checkInputs(const LinearFunctionInputs& inputs);

    // True when the texts read and form a case that can be calculated (Calculate is enabled).
    bool canSolve(const LinearFunctionInputs& inputs);

    // The one-line summary of a history record: the function, ", ", the points.
    static std::string summaryLatex(const LinearFunctionInputs& inputs);

    // "y = m \cdot x + n" with the given values in place; see the routines for the switches.
    std::string functionLatex(bool withX, bool withSubtraction) const;
    // "P_{1}(x1|y1), P_{2}(x2|y2)" with the given values in place.
    std::string pointsLatex() const;

    // Fraction arithmetic on the doubles of given values; the result is cancelled. Exact while
    // the whole parts stay below 2^53; beyond, a calculation goes again from the typed digits.
    Fraction addFractions(const Fraction& a, const Fraction& b);
    Fraction subtractFractions(const Fraction& a, const Fraction& b);
    Fraction multiplyFractions(const Fraction& a, const Fraction& b);
    Fraction divideFractions(const Fraction& a, const Fraction& b);
    // Divides numerator and denominator by the greatest common factor of their whole parts and
    // keeps it in divisor(); values beyond 2^53 are left as they are.
    Fraction cancelFraction(const Fraction& value);

    Fraction m() const { return m_; }
    Fraction n() const { return n_; }
    Fraction x1() const { return x1_; }
    Fraction x2() const { return x2_; }
    Fraction y1() const { return y1_; }
    Fraction y2() const { return y2_; }
    bool withFraction() const { return withFraction_; }
    double divisor() const { return divisor_; }
    // The field the last refusal stems from: the text that does not read, or the zero x or m of
    // a degenerate case; none where no single field is to blame.
    std::optional<std::int64_t> errorTag() const { return errorTag_; }

private:
    enum class Value { m, n, x1, y1, x2, y2 };
    enum class LinearCase {
        twoPoints,
        interceptFromPoint1,
        interceptFromPoint2,
        slopeFromPoint1,
        slopeFromPoint2,
        x1FromFunction,
        x2FromFunction,
        y1FromFunction,
        y2FromFunction,
        functionOnly,
    };
    // A point's coordinates and how its texts are written.
    struct PointRef {
        Value x;
        Value y;
        std::string_view index; // "1" or "2"
    };
    // A value of the steps with its exact fraction, where its digits make one. Decimal mode and
    // fraction mode from the typed digits compute and write from the exact fraction, so that no
    // step shows a double's rounding; without it (digits beyond what a Ratio holds) the double
    // stands. Such a computed double is no exact result of the typed values, so it is written as
    // a rounded decimal (rounded).
    struct Term {
        Fraction value;
        std::optional<trigonometry::Ratio> exact;
        bool rounded = false;
    };
    // How fraction mode from the typed digits writes a term: as a fraction, or as a decimal.
    struct ShownTerm {
        std::optional<Fraction> fraction;
        std::string decimal;
    };
    // A value's typed numerator and denominator, both made whole by the same power of ten.
    struct WholeParts {
        trigonometry::Whole numerator = 0;
        trigonometry::Whole denominator = 1;
        int places = 0;
    };

    void resetValues();
    CalculationResult solve();
    std::optional<InputFailure> solveGivenCase();
    std::optional<LinearCase> chooseCase() const;
    std::optional<InputFailure> degenerateCaseError(LinearCase linearCase);
    std::optional<InputFailure> checkFinite();
    // The refusal of the fields with these tags, the first fault stemming from `cause`.
    InputFailure refuse(InputError error, std::optional<std::int64_t> cause,
                        const std::vector<std::int64_t>& tags);

    Fraction& value(Value which);
    const Fraction& value(Value which) const;
    const LinearFunctionField& field(Value which) const;
    Term term(Value which) const;
    void assign(Value which, const Term& term);
    // Whether the steps compute with the exact fractions: in decimal mode, and in fraction mode
    // from the typed digits; else with the whole parts of doubles.
    bool computesExactly() const { return !withFraction_ || exactFractions_; }
    // Equal values: equal as typed, or, where the steps compute on doubles, equal doubles.
    bool sameValue(Value a, Value b) const;
    PointRef point1();
    PointRef point2();

    // Input steps and preparation in fraction mode.
    void addInputStep();
    void expandDecimals();
    // A value's expansion, its texts before and after; false where it has no decimals.
    bool expandFromTypedDigits(Value which, std::string& before, std::string& after);
    void expandOnDoubles(Value which, double places, std::string& before, std::string& after);
    void cancelAllValues();
    void cancelFromTypedDigits(Value which);
    // The typed parts made whole from all their typed digits; none where a part has no exact
    // value or the whole numbers outgrow a Ratio.
    std::optional<WholeParts> wholeParts(Value which) const;
    // The step that divides the whole parts z and n by their common factor.
    void addCancelStep(trigonometry::Whole z, trigonometry::Whole n, trigonometry::Whole common,
                       Value which);
    std::string valueTextOrName(Value which, bool braced) const;
    // A value as the steps write it: as typed where it is a typed value the steps would round.
    std::string text(const Term& term) const;
    std::string text(Value which) const;
    // A value that still holds its typed fraction, written from the typed text: each part as
    // the number rule writes its double where that keeps every typed digit, else as typed.
    // Absent for any other value and for a denominator of 1.
    std::optional<std::string> typedFractionText(Value which, bool bracketed) const;
    // The numerator and denominator of a value that still holds its typed doubles: each as the
    // number rule writes it, as typed where that drops a typed digit.
    std::pair<std::string, std::string> typedParts(Value which, bool bracketed) const;
    std::string valueText(const Fraction& value) const;
    // A coordinate of the input: no parentheses around a negative value.
    std::string coordinateText(Value which) const;
    ShownTerm shownTerm(const Term& term, bool bracketed) const;
    // The fraction fraction mode from the typed digits writes for a term: its own parts where
    // they are its exact value (as typed, or cancelled), else the exact fraction where a double
    // holds its parts in full; none where a decimal shows it (a typed decimal as typed, any other
    // value rounded).
    std::optional<Fraction> shownFraction(const Term& term) const;
    // Whether both parts are whole numbers a double holds exactly.
    static bool isWholeFraction(const Fraction& value);
    // An exact value as the number rule writes it, marked when rounded.
    std::string exactText(const trigonometry::Ratio& exact, bool bracketed) const;
    // The text typed for a value that the steps would round; absent for any other value.
    std::optional<std::string> typedText(double value) const;
    std::optional<std::string> typedText(const trigonometry::Ratio& exact) const;
    Fraction finishFraction(double numerator, double denominator);
    // A product of whole parts of a sum; where it reaches 2^53, from where on a double no longer
    // holds every whole number, the doubles have outgrown (doublesOutgrown_).
    double wholeProduct(double a, double b);

    // Arithmetic of the routines: fractions of whole doubles in fraction mode on doubles;
    // otherwise exact fractions where both terms have one, else doubles.
    Term exactTerm(const trigonometry::Ratio& exact) const;
    Term doubleTerm(double value) const;
    Term add(const Term& a, const Term& b);
    Term subtract(const Term& a, const Term& b);
    Term multiply(const Term& a, const Term& b);
    Term divide(const Term& a, const Term& b);
    bool isLess(const Term& a, const Term& b) const;

    // The nine routines.
    void solveFromTwoPoints();
    void solveIntercept(PointRef point);
    void solveSlope(PointRef point);
    void solveX(PointRef point);
    void solveY(PointRef point);

    ChartRows makeChartData() const;

    KivoStringOutput& output_;
    LinearFunctionInputs inputs_;
    std::string chartColorHexCode_;

    Fraction x1_, x2_, y1_, y2_, m_, n_;
    // The exact fractions of the values, in the order of Value, and which values are rounded
    // decimals computed without one.
    std::array<std::optional<trigonometry::Ratio>, 6> exact_;
    // The doubles each typed text reads as, so that a value still holding them is echoed as
    // typed, and whether they lost a typed digit. Every reading of the texts writes the entry of
    // each field it reads; an entry left from an earlier calculation belongs to a field that is
    // empty now, whose text no echo takes, so a new calculation need not clear them.
    struct TypedValue {
        Fraction value;
        bool losesDigits = false;
    };
    std::array<TypedValue, 6> typed_;
    std::array<bool, 6> rounded_{};
    bool withFraction_ = false;
    // Fraction mode computes on the whole parts of doubles, which hold the typed values exactly
    // as long as they stay below 2^53: fast. Where a typed value (or part of a typed fraction)
    // lost digits in its double, it computes from the typed digits instead, with the exact
    // fractions; and where the doubles' parts reached 2^53, or an expanded decimal 2^50 or did
    // not become whole (doublesOutgrown_), the calculation goes again that way.
    bool exactFractions_ = false;
    bool doublesOutgrown_ = false;
    double divisor_ = 1.0;
    bool isMOrNChanged_ = false;
    bool isAnyPointChanged_ = false;
    bool isInputChanged_ = false;
    std::optional<std::int64_t> errorTag_;
    // The first input step's lines, as the history record sums the calculation up.
    std::string summary_;
};

// The text of a value inside the steps: the numerator alone over 1, else \frac{..}{..}.
std::string linearValueText(const Fraction& value);

} // namespace quarvel
