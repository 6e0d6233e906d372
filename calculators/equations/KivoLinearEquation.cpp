/*
 * Works out the missing parts of a line y = m * x + n from up to six typed values: slope,
 * intercept and the coordinates of two points. Typed text is read into fractions, chooseCase picks
 * the first combination that can be solved, and solveGivenCase drops the values it does not need
 * and calculates the rest while steps go to the shared output. A value lives in three parallel
 * forms, a fraction of doubles, an optional exact value and a rounded mark, which must change
 * together. If doubles turn out too small for the digits, the calculation is repeated once from
 * the typed text. Finally the results are checked and charted.
 */
#include "calculators/equations/KivoLinearEquation.h"

#include "calculators/equations/LinearFunctionLatex.h"
#include "calculators/fractions/ExactValue.h"
#include "core/ExactFormulaValue.h"
#include "core/LocalizedString.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace quarvel {

namespace {

// A number as typed: the whole text must read, with "." as the point; words such as "inf" and
// "nan" and values beyond the double range are refused.
std::optional<double> readNumber(std::string_view text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        return std::nullopt;
    }
    const auto number = platform::strictStrtod(text);
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return number;
}

using linear_function::isGiven;

// a.z / a.n == b.z / b.n, decided on the exact cross products (each product as its rounded
// double and the exact remainder), so that values apart in the last digit never count as equal.
bool sameDouble(const Fraction& a, const Fraction& b) {
    // Both z must be set. 1/3 and 2/6 compare as 1 * 6 and 2 * 3, both 6 with remainder 0, so no
    // rounded division is involved.
    const double az = *a.z;
    const double bz = *b.z;
    const double left = az * b.n;
    const double right = bz * a.n;
    if (left != right) {
        return false;
    }
    return std::fma(az, b.n, -left) == std::fma(bz, a.n, -right);
}

bool isZero(const Fraction& value) {
    return isGiven(value) && *value.z == 0.0;
}

// A missing value counts as 0, so callers that must tell the two apart have to test isGiven first.
double numeric(const Fraction& value) {
    return value.z.value_or(0.0) / value.n;
}

// Whether a typed value, or a part of a typed fraction, says more digits than its double holds.
// An empty part reads as the other one, whose double then is both parts.
bool losesDigits(std::string_view typed, const Fraction& value) {
    // Text this short cannot say more digits than a double holds, which spares the closer look.
    if (typed.size() <= kDoubleHeldDigits) {
        return false;
    }
    const auto cut = typed.find('/');
    if (cut == std::string_view::npos) {
        return losesTypedDigits(typed, Digit(value.z, value.n));
    }
    return losesTypedDigits(typed.substr(0, cut), Digit(value.z, 1.0)) ||
           losesTypedDigits(typed.substr(cut + 1), Digit(value.n, 1.0));
}

void addTag(std::vector<std::int64_t>& tags, const std::optional<std::int64_t>& tag) {
    if (tag) {
        tags.push_back(*tag);
    }
}

} // namespace

KivoLinearEquation::KivoLinearEquation(KivoStringOutput& output) : output_(output) {}

// The reset must come before solve(), because parseInputs skips values that are already set and
// would keep those of the previous calculation.
CalculationResult KivoLinearEquation::calculate(const LinearFunctionInputs& inputs,
                                                std::string chartColorHexCode) {
    inputs_ = inputs;
    chartColorHexCode_ = std::move(chartColorHexCode);
    resetValues();
    return solve();
}

void KivoLinearEquation::resetValues() {
    x1_ = x2_ = y1_ = y2_ = m_ = n_ = Fraction{};
    exact_ = {};
    rounded_ = {};
    withFraction_ = exactFractions_ = doublesOutgrown_ = false;
    divisor_ = 1.0;
    isMOrNChanged_ = isAnyPointChanged_ = isInputChanged_ = false;
    errorTag_.reset();
}

// Reads the inputs, solves the chosen case, repeats it if needed, then checks and charts the
// result. Each way out with a failure goes through failed(), so the caller's collector never keeps
// half a calculation.
CalculationResult KivoLinearEquation::solve() {
    // A calculation that fails leaves the collector as it found it.
    const auto stepsBefore = output_.solutionSteps.size();
    const auto counterBefore = output_.solutionStepCounter;
    // The collector may already hold steps of others, so only those added since the start are
    // removed, and the step counter goes back with them to keep the numbering right.
    auto rollBack = [&] {
        output_.solutionSteps.erase(output_.solutionSteps.begin() +
                                        static_cast<std::ptrdiff_t>(stepsBefore),
                                    output_.solutionSteps.end());
        output_.solutionStepCounter = counterBefore;
    };
    auto failed = [&](InputFailure failure) {
        rollBack();
        return failure;
    };

    if (auto error = parseInputs(inputs_)) {
        return failed(std::move(*error));
    }
    auto failure = solveGivenCase();
    // Runs at most once, and only if the first attempt was not already exact. The steps written so
    // far came from doubles and are dropped before the second attempt writes its own.
    if (doublesOutgrown_ && !exactFractions_) {
        // The whole parts of doubles no longer held every digit: again from the typed digits.
        rollBack();
        // The first attempt changed and cleared values, and parseInputs fills only empty ones, so
        // without this reset it would keep the leftovers.
        resetValues();
        failure = parseInputs(inputs_);
        if (!failure) {
            // Must follow parseInputs, which works this flag out anew and could set it back to
            // false.
            exactFractions_ = true;
            failure = solveGivenCase();
        }
    }
    if (failure) {
        return failed(std::move(*failure));
    }
    // Comes before the chart, which divides by the slope and would carry infinite values further.
    if (auto error = checkFinite()) {
        return failed(std::move(*error));
    }
    ChartRows chart = makeChartData();
    if (chart.empty()) {
        return failed(refuse(InputError::valuesToBig, std::nullopt, {}));
    }

    Solution solution;
    // Copies the whole collector, including steps that were there before this calculation.
    solution.steps = output_.solutionSteps;
    solution.charts = std::move(chart);
    solution.summary = std::move(summary_);
    return solution;
}

InputFailure KivoLinearEquation::refuse(InputError error, std::optional<std::int64_t> cause,
                                        const std::vector<std::int64_t>& tags) {
    errorTag_ = cause;
    return InputFailure::withTags(error, tags);
}

// Reads one text into a fraction: 5 becomes 5/1 and 1.5/2 keeps 1.5 as numerator for
// expandDecimals to deal with later. On success value is set and error is empty; empty text gives
// a fraction without a numerator. It also changes withFraction_ and exactFractions_, so the order
// in which fields are read matters.
KivoLinearEquation::ParsedValue
KivoLinearEquation::parseValue(const std::optional<std::string>& text) {
    const std::string typed = text.value_or(std::string());
    const auto slashes = static_cast<std::size_t>(std::count(typed.begin(), typed.end(), '/'));
    ParsedValue parsed;

    // Once a field with a slash has been read, later plain numbers take the other branch, where
    // fractionParts gives them the denominator 1; the value is the same either way.
    if (!withFraction_ && slashes == 0) {
        if (typed.empty()) {
            parsed.value = Fraction{};
            return parsed;
        }
        const auto number = readNumber(typed);
        if (!number) {
            parsed.error = InputError::inputParameterError;
            return parsed;
        }
        parsed.value = Fraction{*number, 1.0};
    } else {
        if (slashes >= 2) {
            parsed.error = InputError::inputParameterError;
            return parsed;
        }
        if (typed.empty()) {
            parsed.value = Fraction{};
            return parsed;
        }
        const auto [numeratorPart, denominatorPart] = fractionParts(typed);
        const auto numerator = readNumber(numeratorPart);
        const auto denominator = readNumber(denominatorPart);
        if (!numerator || !denominator) {
            parsed.error = InputError::inputParameterError;
            return parsed;
        }
        if (*denominator == 0.0) {
            parsed.error = InputError::inputZeroInDenominator;
            return parsed;
        }
        withFraction_ = true;
        parsed.value = Fraction{*numerator, *denominator};
    }
    // One field with too many digits is enough: the flag stays set for the fields that follow.
    parsed.losesDigits = losesDigits(typed, *parsed.value);
    exactFractions_ = exactFractions_ || parsed.losesDigits;

    // Both x stored means the text just read is y2, the last field read.
    if (isGiven(x1_) && isGiven(x2_) && sameValue(Value::x1, Value::x2)) {
        parsed.value.reset();
        parsed.error = InputError::inputTwoPointsAtSameXPosition;
    }
    return parsed;
}

// A text without a slash gets the denominator 1. An empty part takes over the other one, so 3/
// reads as 3/3; a lone slash leaves both empty, which readNumber then refuses.
std::pair<std::string, std::string> KivoLinearEquation::fractionParts(const std::string& typed) {
    const auto cut = typed.find('/');
    if (cut == std::string::npos) {
        return {typed, "1"};
    }
    std::string numerator = typed.substr(0, cut);
    std::string denominator = typed.substr(cut + 1);
    if (numerator.empty()) {
        numerator = denominator;
    } else if (denominator.empty()) {
        denominator = numerator;
    }
    return {std::move(numerator), std::move(denominator)};
}

// Fills values, typed_ and exact_ field by field and stops at the first one that cannot be read,
// leaving later fields unset. The order of the list matters: y2 has to be last, because the test
// for equal x positions in parseValue relies on it.
std::optional<InputFailure> KivoLinearEquation::parseInputs(const LinearFunctionInputs& inputs) {
    inputs_ = inputs;
    errorTag_.reset();
    for (const Value which : {Value::m, Value::n, Value::x1, Value::y1, Value::x2, Value::y2}) {
        const LinearFunctionField& typed = field(which);
        // Empty fields stay unset, which is how chooseCase recognises them as sought.
        if (!typed.text || typed.text->empty() || isGiven(value(which))) {
            continue;
        }
        auto parsed = parseValue(typed.text);
        if (parsed.error) {
            // The same x for both points shows on y2, the text whose reading found it.
            std::vector<std::int64_t> tags;
            addTag(tags, typed.tag);
            return refuse(*parsed.error, typed.tag, tags);
        }
        value(which) = *parsed.value;
        typed_.at(static_cast<std::size_t>(which)) = {*parsed.value, parsed.losesDigits};
        exact_.at(static_cast<std::size_t>(which)) =
            exactFieldValue(Digit(parsed.value->z, parsed.value->n), *typed.text);
    }
    // While reading, the flag meant that a slash was typed. From here on it means that some
    // denominator differs from 1, so 4/1 alone does not switch the fraction steps on.
    withFraction_ = false;
    for (const Fraction* v : {&m_, &n_, &x1_, &y1_, &x2_, &y2_}) {
        withFraction_ = withFraction_ || v->n != 1.0;
    }
    // Long digits alone do not call for exact fractions; without a real fraction among the inputs
    // the flag is dropped.
    exactFractions_ = exactFractions_ && withFraction_;
    return std::nullopt;
}

// Checks the inputs without writing steps, but replaces the values of an earlier calculation. Too
// few inputs are not reported here: without a matching case the result is empty, and canSolve
// makes that distinction.
std::optional<InputFailure> KivoLinearEquation::checkInputs(const LinearFunctionInputs& inputs) {
    resetValues();
    if (auto error = parseInputs(inputs)) {
        return error;
    }
    const auto linearCase = chooseCase();
    return linearCase ? degenerateCaseError(*linearCase) : std::nullopt;
}

// The order of the two conditions counts, as chooseCase looks at the values that checkInputs has
// just read.
bool KivoLinearEquation::canSolve(const LinearFunctionInputs& inputs) {
    return !checkInputs(inputs) && chooseCase().has_value();
}

// Uses a model and a collector of its own, so a running calculation and its steps are not touched.
// The result of parseInputs is ignored: a refused field and those after it simply count as not
// given.
std::string KivoLinearEquation::summaryLatex(const LinearFunctionInputs& inputs) {
    KivoStringOutput unused;
    KivoLinearEquation model(unused);
    model.parseInputs(inputs);
    return model.functionLatex(false, false) + ", " + model.pointsLatex();
}

// Needs only to know which values are set, not what they are. With x1, y1, m and n typed,
// interceptFromPoint1 wins and the typed n is calculated anew from the point and the slope.
std::optional<KivoLinearEquation::LinearCase> KivoLinearEquation::chooseCase() const {
    const bool p1 = isGiven(x1_) && isGiven(y1_);
    const bool p2 = isGiven(x2_) && isGiven(y2_);
    const bool hasM = isGiven(m_);
    const bool hasN = isGiven(n_);
    // The first row that fits wins; overdetermined inputs drop what the row does not use.
    if (p1 && p2) {
        return LinearCase::twoPoints;
    }
    if (p1 && hasM) {
        return LinearCase::interceptFromPoint1;
    }
    if (p2 && hasM) {
        return LinearCase::interceptFromPoint2;
    }
    if (p1 && hasN) {
        return LinearCase::slopeFromPoint1;
    }
    if (p2 && hasN) {
        return LinearCase::slopeFromPoint2;
    }
    // Both m and n are known past this test and neither point is complete, or a row above would
    // have matched. A given y1 therefore means that x1 is missing, and the same holds for the
    // second point.
    if (!hasM || !hasN) {
        return std::nullopt;
    }
    if (isGiven(y1_)) {
        return LinearCase::x1FromFunction;
    }
    if (isGiven(y2_)) {
        return LinearCase::x2FromFunction;
    }
    if (isGiven(x1_)) {
        return LinearCase::y1FromFunction;
    }
    if (isGiven(x2_)) {
        return LinearCase::y2FromFunction;
    }
    return LinearCase::functionOnly;
}

// Chooses the case, writes the input steps, clears what the case does not use, and only then
// calculates. Failures may come after steps were written; solve() removes those.
std::optional<InputFailure> KivoLinearEquation::solveGivenCase() {
    const auto linearCase = chooseCase();
    if (!linearCase) {
        return refuse(InputError::notEnoughInputValues, std::nullopt, {});
    }

    // Written before the clearing below, while typed values that the case is going to drop are
    // still set.
    addInputStep();
    // Fractions are made free of decimals first and cancelled afterwards. The input step is
    // repeated only if that changed a value.
    if (*linearCase != LinearCase::functionOnly && withFraction_) {
        expandDecimals();
        cancelAllValues();
        if (isInputChanged_) {
            addInputStep();
        }
    }

    // Cleared values keep their denominator.
    auto clear = [this](std::initializer_list<Value> values) {
        // Typed, exact and rounded forms are cleared along with the value; otherwise term() would
        // pair an empty value with the exact form of the dropped input.
        for (const Value which : values) {
            value(which).z.reset();
            typed_.at(static_cast<std::size_t>(which)).value.z.reset();
            exact_.at(static_cast<std::size_t>(which)).reset();
            rounded_.at(static_cast<std::size_t>(which)) = false;
        }
    };
    switch (*linearCase) {
    case LinearCase::twoPoints:
        clear({Value::m, Value::n});
        break;
    case LinearCase::interceptFromPoint1:
        clear({Value::x2, Value::y2, Value::n});
        break;
    case LinearCase::interceptFromPoint2:
        clear({Value::x1, Value::y1, Value::n});
        break;
    case LinearCase::slopeFromPoint1:
        clear({Value::x2, Value::y2, Value::m});
        break;
    case LinearCase::slopeFromPoint2:
        clear({Value::x1, Value::y1, Value::m});
        break;
    case LinearCase::x1FromFunction:
        clear({Value::x1, Value::x2, Value::y2});
        break;
    case LinearCase::x2FromFunction:
        clear({Value::x1, Value::y1, Value::x2});
        break;
    case LinearCase::y1FromFunction:
        clear({Value::y1, Value::x2, Value::y2});
        break;
    case LinearCase::y2FromFunction:
        clear({Value::x1, Value::y1, Value::y2});
        break;
    case LinearCase::functionOnly:
        clear({Value::x1, Value::y1, Value::x2, Value::y2});
        break;
    }

    // Has to stand before the calculation, since a slope from x = 0 or an x from m = 0 would
    // divide by zero.
    if (auto error = degenerateCaseError(*linearCase)) {
        return error;
    }
    switch (*linearCase) {
    case LinearCase::twoPoints:
        solveFromTwoPoints();
        break;
    case LinearCase::interceptFromPoint1:
        solveIntercept(point1());
        break;
    case LinearCase::interceptFromPoint2:
        solveIntercept(point2());
        break;
    case LinearCase::slopeFromPoint1:
        solveSlope(point1());
        break;
    case LinearCase::slopeFromPoint2:
        solveSlope(point2());
        break;
    case LinearCase::x1FromFunction:
        solveX(point1());
        break;
    case LinearCase::x2FromFunction:
        solveX(point2());
        break;
    case LinearCase::y1FromFunction:
        solveY(point1());
        break;
    case LinearCase::y2FromFunction:
        solveY(point2());
        break;
    case LinearCase::functionOnly:
        break;
    }
    return std::nullopt;
}

// The slope cannot come from a point on the y-axis, nor x from a horizontal line: the given
// values then either contradict each other or leave the sought value free.
std::optional<InputFailure> KivoLinearEquation::degenerateCaseError(LinearCase linearCase) {
    // Each case names the value that must not be zero, the y to compare with n, and the fields to
    // mark. Cases that do not divide by an input in this way leave through the default branch.
    const Fraction* zeroValue = nullptr;
    Value y = Value::y1;
    std::optional<std::int64_t> zeroTag;
    std::vector<std::int64_t> tags;
    switch (linearCase) {
    case LinearCase::slopeFromPoint1:
    case LinearCase::slopeFromPoint2: {
        const bool first = linearCase == LinearCase::slopeFromPoint1;
        zeroValue = first ? &x1_ : &x2_;
        y = first ? Value::y1 : Value::y2;
        zeroTag = first ? inputs_.x1.tag : inputs_.x2.tag;
        addTag(tags, inputs_.n.tag);
        addTag(tags, zeroTag);
        addTag(tags, first ? inputs_.y1.tag : inputs_.y2.tag);
        break;
    }
    case LinearCase::x1FromFunction:
    case LinearCase::x2FromFunction: {
        const bool first = linearCase == LinearCase::x1FromFunction;
        zeroValue = &m_;
        y = first ? Value::y1 : Value::y2;
        zeroTag = inputs_.m.tag;
        addTag(tags, inputs_.m.tag);
        addTag(tags, inputs_.n.tag);
        addTag(tags, first ? inputs_.y1.tag : inputs_.y2.tag);
        break;
    }
    default:
        return std::nullopt;
    }
    if (!isZero(*zeroValue)) {
        return std::nullopt;
    }
    // With x1 = 0 and n = 2, y1 = 2 fits a line of whatever slope, so an input is missing, while
    // y1 = 5 contradicts n. For m = 0 the same comparison tells whether each x fits or none does.
    const bool free = sameValue(y, Value::n);
    return refuse(free ? InputError::notEnoughInputValues : InputError::oppositionError, zeroTag,
                  tags);
}

// Sums and products of huge inputs can leave the double range; such a result is refused
// rather than shown or saved as infinite.
std::optional<InputFailure> KivoLinearEquation::checkFinite() {
    for (const Fraction* v : {&m_, &n_, &x1_, &y1_, &x2_, &y2_}) {
        // The quotient is tested as well as its parts: 1e300 and 1e-300 are both finite, but their
        // quotient is not.
        if (isGiven(*v) && (!std::isfinite(*v->z) || !std::isfinite(v->n) || v->n == 0.0 ||
                            !std::isfinite(*v->z / v->n))) {
            return refuse(InputError::valuesToBig, std::nullopt, {});
        }
    }
    return std::nullopt;
}

// Shares the switch of the const overload. Casting const away is allowed because this overload
// runs only on an object that is not const.
Fraction& KivoLinearEquation::value(Value which) {
    return const_cast<Fraction&>(std::as_const(*this).value(which));
}

const Fraction& KivoLinearEquation::value(Value which) const {
    switch (which) {
    case Value::m:
        return m_;
    case Value::n:
        return n_;
    case Value::x1:
        return x1_;
    case Value::y1:
        return y1_;
    case Value::x2:
        return x2_;
    case Value::y2:
        return y2_;
    }
    return m_;
}

const LinearFunctionField& KivoLinearEquation::field(Value which) const {
    switch (which) {
    case Value::m:
        return inputs_.m;
    case Value::n:
        return inputs_.n;
    case Value::x1:
        return inputs_.x1;
    case Value::y1:
        return inputs_.y1;
    case Value::x2:
        return inputs_.x2;
    case Value::y2:
        return inputs_.y2;
    }
    return inputs_.m;
}

// Bundles the three forms of a value as a copy, so a calculation can go on with it after the
// member has changed.
KivoLinearEquation::Term KivoLinearEquation::term(Value which) const {
    const auto index = static_cast<std::size_t>(which);
    return {value(which), exact_.at(index), rounded_.at(index)};
}

// Counterpart of term(): the three forms are written together, so that an old exact value never
// stays beside a new fraction. typed_ keeps what was read.
void KivoLinearEquation::assign(Value which, const Term& term) {
    const auto index = static_cast<std::size_t>(which);
    value(which) = term.value;
    exact_.at(index) = term.exact;
    rounded_.at(index) = term.rounded;
}

// Both values must be given, since the comparison of doubles reads their numerators. Equal exact
// values settle the question at once; unequal ones do so only in exact calculation.
bool KivoLinearEquation::sameValue(Value a, Value b) const {
    const Term first = term(a);
    const Term second = term(b);
    if (first.exact && second.exact) {
        // Values equal as typed are the same even where their doubles differ by a rounding
        // (0.1/3 and 1/30); the steps on doubles would divide by that rounding.
        if (*first.exact == *second.exact) {
            return true;
        }
        // When the steps run on doubles, exact values that differ may still share one double, and
        // their difference would then be 0 in the steps. The doubles decide in that case.
        if (computesExactly()) {
            return false;
        }
    }
    return sameDouble(first.value, second.value);
}

KivoLinearEquation::PointRef KivoLinearEquation::point1() {
    return {Value::x1, Value::y1, "1"};
}

KivoLinearEquation::PointRef KivoLinearEquation::point2() {
    return {Value::x2, Value::y2, "2"};
}

// Collects the marked points, sizes a square window around them and cuts the line to it. An empty
// result means that a coordinate was not finite, which solve() turns into a failure.
ChartRows KivoLinearEquation::makeChartData() const {
    auto chart = std::make_shared<LineChartData>();
    chart->frameRatio = 1.0;
    chart->chartTitle = LocalizedString::linearFunction();
    chart->dataName = "y";
    chart->chartColorHexCode = chartColorHexCode_;

    const double mv = numeric(m_);
    const double nv = numeric(n_);
    chart->markedPoints.push_back({0.0, nv});
    // A horizontal line has no single crossing with the x-axis, and the division would fail for
    // it.
    if (mv != 0.0) {
        chart->markedPoints.push_back({-nv / mv, 0.0});
    }
    for (const auto& [x, y] : {std::pair{&x1_, &y1_}, std::pair{&x2_, &y2_}}) {
        if (isGiven(*x) && isGiven(*y)) {
            chart->markedPoints.push_back({numeric(*x), numeric(*y)});
        }
    }

    double largest = 0.0;
    for (const auto& point : chart->markedPoints) {
        for (const double coordinate : point) {
            largest = std::max(largest, std::fabs(coordinate));
        }
    }
    // Rounds up to the next ten: 23 gives 30 and 30 stays 30. If the marked points all lie at the
    // origin, 10 is used so that the window does not shrink to nothing.
    chart->axisLimit = largest == 0.0 ? 10.0 : std::ceil(largest / 10.0) * 10.0;

    // The part of the line inside the square window; a horizontal line spans all of it.
    const double w = std::fabs(chart->axisLimit);
    if (mv == 0.0) {
        chart->startPoint = {-w, nv};
        chart->endPoint = {w, nv};
    } else {
        // For m = 2, n = 3 and w = 10 the line is at -17 on the left edge, outside the window, so
        // it starts where it meets the bottom, at x = (-10 - 3) / 2 = -6.5. It ends at the top, at
        // x = (10 - 3) / 2 = 3.5. With a falling line bottom is greater than top, and the two
        // comparisons swap the edges.
        const double a = w * mv;
        const double bottom = (-w - nv) / mv;
        const double top = (w - nv) / mv;
        chart->startPoint = std::fabs(nv - a) <= w ? std::vector<double>{-w, nv - a}
                            : bottom < top         ? std::vector<double>{bottom, -w}
                                                   : std::vector<double>{top, w};
        chart->endPoint = std::fabs(nv + a) <= w ? std::vector<double>{w, nv + a}
                          : top < bottom         ? std::vector<double>{bottom, -w}
                                                 : std::vector<double>{top, w};
    }

    std::vector<double> all = chart->startPoint;
    all.insert(all.end(), chart->endPoint.begin(), chart->endPoint.end());
    all.push_back(chart->axisLimit);
    for (const auto& point : chart->markedPoints) {
        all.insert(all.end(), point.begin(), point.end());
    }
    // Finite m and n are not enough: a tiny slope can push the crossing -n / m beyond the double
    // range, so each number handed to the chart is tested.
    if (!std::all_of(all.begin(), all.end(), [](double v) { return std::isfinite(v); })) {
        return {};
    }
    return {ChartRow{chart}};
}

} // namespace quarvel
