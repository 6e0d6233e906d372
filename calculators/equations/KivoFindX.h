#pragma once

#include "calculators/equations/FindXNumber.h"
#include "calculators/frame/Solution.h"
#include "core/InputFailure.h"
#include "core/KivoStringOutput.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// The find-x calculator: reads the two sides of an equation in x into terms and brackets,
// simplifies them one operation at a time (deepest bracket first, then products and quotients
// left to right, then like terms from the highest power down), writing a step whenever the
// equation changes, and finally lists the real solutions. One object serves one calculation,
// written to the steps it is given.
class KivoFindX {
public:
    // One term: a coefficient (never negative; the sign is apart) times a power of x.
    struct Digit {
        FindXNumber value;
        std::optional<std::int64_t> index;
        std::int64_t mathOperator = 0; // joined to the term before: 0 addition, 1 "*", 2 "/"
        bool isNegative = false;
        std::optional<std::int64_t> instanceIndex; // innermost bracket holding the term
        bool isRight = false;
        std::int64_t powerOfVariable = 0;
        bool isDenominator = false;
        std::optional<std::int64_t> fractionIndex;
    };

    // One bracket pair and how it is joined to what stands before and after it.
    struct Instance {
        std::int64_t index = 0;
        std::int64_t level = 1;
        std::optional<std::int64_t> surroundingInstanceIndex;
        std::int64_t leftOperation = 0; // 0 none or addition, 1 "*", 2 "/"
        bool isNegative = false;
        std::optional<std::int64_t> operationInstancePartnerIndex;
        std::optional<std::int64_t> operationDigitPartnerIndex;
        bool hasRightOperation = false;
        bool isRight = false;
        bool isProcessed = false;
    };

    using Digits = std::map<std::int64_t, Digit>;
    using Instances = std::map<std::int64_t, Instance>;

    explicit KivoFindX(KivoStringOutput& output);

    // The steps, and the typeset equation as the history summary; or the error, on the field of
    // the side at fault (none when it concerns no single side).
    CalculationResult calculate(std::string_view leftText, std::int64_t leftTag,
                                std::string_view rightText, std::int64_t rightTag);

    // The syntax check of one side; nothing when the text is accepted.
    std::optional<InputFailure> checkSyntax(std::string_view term, std::int64_t tag);

    // Checks and reads both stored sides into terms and brackets.
    std::optional<InputFailure> readTerms();

    // The equation as it stands, in LaTeX.
    std::string equationLatex();

    // One pass cycle of the simplification on one side (0 left, 1 right); false on failure.
    bool simplifySide(int side);
    void moveRightToLeft();

    // The real solutions of the equation once everything stands on the left, ascending; a root
    // is exact where it is known to be.
    struct Solutions {
        std::vector<FindXNumber> roots;
        bool everyX = false;       // the equation holds for every x (but 0 when excludesZero)
        bool excludesZero = false; // x = 0 makes a divisor 0
    };
    Solutions solve() const;
    void addResultSteps(const Solutions& solutions);

    // f(x) of the terms, all taken as standing on the left.
    double evaluate(double x) const;

    const Digits& allDigits() const { return allDigits_; }
    const Instances& allInstances() const { return allInstances_; }
    std::int64_t firstDigitIndexForRight() const { return firstDigitIndexForRight_; }
    bool isFinished() const { return isFinished_; }
    bool isError() const { return isError_; }
    bool withFraction() const { return withFraction_; }

    // Guards against absurd inputs: the passes of one side, the terms alive at once and the
    // length of all step texts together. School equations stay far below each.
    static constexpr int maximumPasses = 20000;
    static constexpr std::size_t maximumTerms = 1000;
    static constexpr std::size_t maximumStepText = 1 << 21;

private:
    using Group = Digits;

    // Reading.
    std::optional<InputFailure> readSide(std::string_view term, bool isRight, std::int64_t tag);
    std::string openingBracketsLatex(std::int64_t termIndex, const std::string& text);

    // Group choice.
    std::int64_t deepestLevel() const;
    std::optional<std::int64_t> nextInstance(std::int64_t level) const;
    Group digitsOfInstance(std::int64_t instanceIndex) const;
    Group topLevelDigits(int side) const;
    const Instance* instanceWithIndex(std::optional<std::int64_t> index) const;
    Instance* instanceWithIndex(std::optional<std::int64_t> index);

    // Term arithmetic.
    bool applyDigitOperation(const Group& group);
    bool addLikeTerms(const Group& group);
    Digit combineDigits(const Digit& a, const Digit& b, int operation, bool keepFirst);
    void relinkPartner(const Digit& kept, const Digit& removed);

    // Refuses the calculation with an error on the field of the term's side.
    void fail(InputError error, const Digit& digit);
    // An error on the field with this tag, or on no field.
    static InputFailure sideFailure(InputError error, std::optional<std::int64_t> tag);

    // Brackets.
    bool applyLeftOperation(const Group& group, std::int64_t instanceIndex);
    bool applyRightOperation(const Group& group, std::int64_t instanceIndex);
    void closeInstance(const Group& group, std::int64_t instanceIndex);
    void multiplyIntoInstance(const Digit& factor, const Group& group);
    void negateInstance(const Group& group);
    void passOnLeftOperation(std::int64_t instanceIndex, const std::optional<Digit>& factor);
    void expandInstances(const Group& partner, const Group& group, std::int64_t instanceIndex);

    KivoStringOutput& outputHelper_;
    bool withFraction_ = false;
    Digits allDigits_;
    std::int64_t firstDigitIndexForRight_ = 0;
    Instances allInstances_;
    std::int64_t firstInstanceIndexForRight_ = 0;
    std::string inputLeftText_;
    std::string inputRightText_;
    std::int64_t inputLeftTag_ = 0;
    std::int64_t inputRightTag_ = 0;
    std::string lastShownTerm_;
    std::size_t stepTextLength_ = 0;
    std::int64_t fractionIndexCounter_ = 0;
    // Syntax check state of the side being checked.
    std::optional<std::int64_t> bracketCounter_;
    std::optional<std::int64_t> operatorCounter_;
    std::optional<bool> isDotInDigitAlready_;
    bool isOpeningBrackingAppeared_ = false;
    bool isXAllowed_ = true;
    bool isPlusOperatorAllowed_ = false;
    bool isError_ = false;
    // Why the simplification stopped, when it is the input's fault and not a missing operation.
    std::optional<InputFailure> failure_;
    bool isFinished_ = false;
    // A divisor held x, so x = 0 is no solution even when the simplified terms allow it.
    bool dividedByX_ = false;
};

} // namespace quarvel
