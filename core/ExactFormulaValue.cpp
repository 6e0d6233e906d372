/*
 * Evaluates a formula's right-hand side with GMP rationals, so that each step ends as a known
 * rational, a value proven irrational, or absent where neither can be told. exactFormulaValue
 * picks the text and the symbol values, and an ExactReader walks the text by recursive descent,
 * combining operands through the arithmetic helpers as it goes. An absent operand makes absent
 * whatever is built on it, while a text that cannot be read marks the whole reading as failed.
 * exactDecimal and exactTypedValue turn typed input into such values; losesTypedDigits uses both
 * to compare a text with the Digit that holds it.
 */
#include "core/ExactFormulaValue.h"

#include "core/NaturalConstant.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace quarvel {
namespace {

using Value = std::optional<ExactValue>;

// Powers beyond this would only grow the numbers: catalogue formulas square and cube.
constexpr long kLargestExponent = 64;
// Brackets deeper than this are no catalogue formula.
constexpr int kDeepestNesting = 64;

// An irrational value also holds 0 in its rational field, so the flag has to be read first;
// otherwise \pi would count as zero.
bool isZero(const ExactValue& value) {
    return value.isRational && value.rational == 0;
}

Value sum(const Value& a, const Value& b, bool subtract) {
    if (!a || !b) {
        return std::nullopt;
    }
    if (a->isRational && b->isRational) {
        return ExactValue::of(subtract ? mpq_class(a->rational - b->rational)
                                       : mpq_class(a->rational + b->rational));
    }
    // A rational plus an irrational is irrational; two irrationals may cancel.
    if (a->isRational || b->isRational) {
        return ExactValue::irrational();
    }
    return std::nullopt;
}

Value product(const Value& a, const Value& b) {
    if (!a || !b) {
        return std::nullopt;
    }
    if (a->isRational && b->isRational) {
        return ExactValue::of(mpq_class(a->rational * b->rational));
    }
    // Zero goes before the rule for irrationals, since 0 · \pi is the rational 0 although one
    // factor is irrational.
    if (isZero(*a) || isZero(*b)) {
        return ExactValue::of(0);
    }
    if (a->isRational || b->isRational) {
        return ExactValue::irrational();
    }
    // Two irrationals stay undecided: \sqrt{2} · \sqrt{2} is 2, but \sqrt{2} · \sqrt{3} is
    // irrational.
    return std::nullopt;
}

Value quotient(const Value& a, const Value& b) {
    // GMP raises a division-by-zero error instead of returning a value, so a zero divisor has to
    // leave here, before the division below.
    if (!a || !b || isZero(*b)) {
        return std::nullopt;
    }
    if (a->isRational && b->isRational) {
        return ExactValue::of(mpq_class(a->rational / b->rational));
    }
    if (isZero(*a)) {
        return ExactValue::of(0);
    }
    if (a->isRational || b->isRational) {
        return ExactValue::irrational();
    }
    return std::nullopt;
}

Value power(const Value& base, const Value& exponent) {
    if (!base || !exponent || !exponent->isRational || exponent->rational.get_den() != 1) {
        return std::nullopt;
    }
    const mpz_class& whole = exponent->rational.get_num();
    if (!whole.fits_slong_p() || abs(whole) > kLargestExponent) {
        return std::nullopt;
    }
    const long n = whole.get_si();
    // Powers of an irrational may turn rational, as \sqrt{2} squared is 2, so only the exponent 1
    // lets it through.
    if (!base->isRational) {
        if (n == 1) {
            return base;
        }
        return std::nullopt;
    }
    if (n < 0 && base->rational == 0) {
        return std::nullopt;
    }
    mpz_class numerator;
    mpz_class denominator;
    const auto magnitude = static_cast<unsigned long>(n < 0 ? -n : n);
    mpz_pow_ui(numerator.get_mpz_t(), base->rational.get_num_mpz_t(), magnitude);
    mpz_pow_ui(denominator.get_mpz_t(), base->rational.get_den_mpz_t(), magnitude);
    // A negative exponent swaps the two parts. For -2/3 to the power -3 they are -8 and 27,
    // swapped to 27 over -8, and canonicalize moves the sign up: -27/8. GMP's arithmetic and
    // comparisons rely on that form.
    mpq_class result =
        n < 0 ? mpq_class(denominator, numerator) : mpq_class(numerator, denominator);
    result.canonicalize();
    return ExactValue::of(result);
}

// The k-th root of a rational: rational where numerator and denominator are k-th powers, else
// irrational. The root of an irrational value is irrational too.
Value root(const Value& value, unsigned long k) {
    if (!value) {
        return std::nullopt;
    }
    if (!value->isRational) {
        return ExactValue::irrational();
    }
    const bool negative = value->rational < 0;
    if (negative && k % 2 == 0) {
        return std::nullopt;
    }
    // The sign is taken off before the roots and put back at the end: -8/27 with k = 3 gives p =
    // 2, q = 3 and the result -2/3. Lowest terms matter: 8/2 is the square of 2, yet neither 8 nor
    // 2 is a square.
    const mpz_class numerator = abs(value->rational.get_num());
    const mpz_class& denominator = value->rational.get_den();
    mpz_class p;
    mpz_class q;
    const bool exactNumerator = mpz_root(p.get_mpz_t(), numerator.get_mpz_t(), k) != 0;
    const bool exactDenominator = mpz_root(q.get_mpz_t(), denominator.get_mpz_t(), k) != 0;
    if (!exactNumerator || !exactDenominator) {
        return ExactValue::irrational();
    }
    mpq_class result(negative ? mpz_class(-p) : p, q);
    result.canonicalize();
    return ExactValue::of(result);
}

// The angle in [0°, period°) of a whole number of degrees; absent for any other angle.
std::optional<long> wholeDegrees(const mpq_class& angle, long period) {
    if (angle.get_den() != 1) {
        return std::nullopt;
    }
    // GMP's remainder keeps the sign of the dividend, so -30 with a period of 360 leaves -30 and
    // is lifted to 330. The rest is smaller than the period and fits a long.
    mpz_class rest = angle.get_num() % period;
    if (rest < 0) {
        rest += period;
    }
    return rest.get_si();
}

// Sine, cosine and tangent of a rational angle: rational exactly at the angles in the table.
Value trigonometric(std::string_view name, const Value& angle) {
    if (!angle || !angle->isRational) {
        return std::nullopt;
    }
    struct Known {
        long degrees;
        int numerator;
        int denominator;
    };
    constexpr std::array<Known, 8> sines{{{0, 0, 1},
                                          {30, 1, 2},
                                          {90, 1, 1},
                                          {150, 1, 2},
                                          {180, 0, 1},
                                          {210, -1, 2},
                                          {270, -1, 1},
                                          {330, -1, 2}}};
    constexpr std::array<Known, 3> tangents{{{0, 0, 1}, {45, 1, 1}, {135, -1, 1}}};
    const bool tangent = name == "tan";
    // The cosine is read from the sine table as the sine of 90° minus the angle: 60° looks up 30°
    // and gives 1/2, 180° turns -90° into 270° and gives -1. The tangent repeats after 180°, so
    // 225° is found at 45°.
    std::optional<long> degrees = wholeDegrees(
        name == "cos" ? mpq_class(90 - angle->rational) : angle->rational, tangent ? 180 : 360);
    if (tangent && degrees == 90) {
        return std::nullopt;
    }
    // An angle that is not a whole number of degrees leaves degrees empty, which equals no table
    // entry, so it comes out irrational like a whole angle missing from the table.
    const auto known = [&degrees](const auto& table) -> Value {
        for (const auto& entry : table) {
            if (degrees == entry.degrees) {
                return ExactValue::of(mpq_class(entry.numerator, entry.denominator));
            }
        }
        return ExactValue::irrational();
    };
    return tangent ? known(tangents) : known(sines);
}

// arcsin, arccos and arctan in degrees: rational exactly where the ratio is one of those the
// trigonometric functions give at rational angles.
Value arcFunction(std::string_view name, const Value& ratio) {
    if (!ratio || !ratio->isRational) {
        return std::nullopt;
    }
    const mpq_class& x = ratio->rational;
    if (name != "arctan" && (x < -1 || x > 1)) {
        return std::nullopt;
    }
    struct Known {
        int numerator;
        int denominator;
        long degrees;
    };
    constexpr std::array<Known, 5> arcsines{
        {{-1, 1, -90}, {-1, 2, -30}, {0, 1, 0}, {1, 2, 30}, {1, 1, 90}}};
    constexpr std::array<Known, 3> arctangents{{{-1, 1, -45}, {0, 1, 0}, {1, 1, 45}}};
    // The table fractions must stand in lowest terms, because GMP compares numerator with
    // numerator and denominator with denominator.
    const auto known = [&x](const auto& table) -> std::optional<long> {
        for (const auto& entry : table) {
            if (x == mpq_class(entry.numerator, entry.denominator)) {
                return entry.degrees;
            }
        }
        return std::nullopt;
    };
    const auto degrees = name == "arctan" ? known(arctangents) : known(arcsines);
    if (!degrees) {
        return ExactValue::irrational();
    }
    // One table serves both functions through arccos x = 90° - arcsin x: 1/2 gives 90 - 30 = 60,
    // and -1 gives 90 + 90 = 180.
    return ExactValue::of(mpq_class(name == "arccos" ? 90 - *degrees : *degrees));
}

// A recursive reading of the LaTeX the catalogues write: sums, \cdot products, \frac, powers,
// \sqrt and \sqrt[3], \pi, degrees, the trigonometric and arc functions, brackets, numbers and
// symbol keys.
class ExactReader {
public:
    ExactReader(std::string_view text, const ExactSymbolValues& values)
        : text_(text), values_(values) {}

    Value read() {
        auto value = expression();
        skipBlanks();
        // Text left over, as the second number in "2 3", means the whole was not understood, and
        // the value read so far must not pass for the result.
        if (failed_ || at_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    void skipBlanks() {
        while (at_ < text_.size() && text_[at_] == ' ') {
            ++at_;
        }
    }

    // Matches a bare prefix without looking for the end of a word, so where one command begins
    // another, the longer has to be tried first. Blanks stay skipped even if the piece does not
    // match.
    bool take(std::string_view piece) {
        skipBlanks();
        if (text_.substr(at_).starts_with(piece)) {
            at_ += piece.size();
            return true;
        }
        return false;
    }

    // Sets a failure apart from a merely absent value: a symbol without value leaves the flag
    // alone and reading goes on, while this flag ends the loops at every level and makes read give
    // up.
    Value fail() {
        failed_ = true;
        return std::nullopt;
    }

    Value expression() {
        // Braces, brackets and exponents all nest through here, so this one count bounds the
        // recursion and with it the call stack.
        if (++depth_ > kDeepestNesting) {
            return fail();
        }
        Value value;
        // The minus applies to the whole first term, power included: -r^{2} with r = 3 gives -9,
        // not 9.
        if (take("-")) {
            value = product(ExactValue::of(-1), term());
        } else {
            take("+");
            value = term();
        }
        while (!failed_) {
            if (take("+")) {
                value = sum(value, term(), false);
            } else if (take("-")) {
                value = sum(value, term(), true);
            } else {
                break;
            }
        }
        --depth_;
        return value;
    }

    Value term() {
        Value value = factor();
        while (!failed_ && take("\\cdot")) {
            value = product(value, factor());
        }
        return value;
    }

    Value factor() {
        Value value = primary();
        while (!failed_ && take("^{")) {
            // The degree sign has to be tried before the exponent, since expression cannot read
            // \circ and would fail the whole text.
            if (take("\\circ}")) {
                continue; // degrees are the unit angles are worked out in
            }
            const Value exponent = expression();
            if (!take("}")) {
                return fail();
            }
            value = power(value, exponent);
        }
        return value;
    }

    Value braced() {
        if (!take("{")) {
            return fail();
        }
        Value value = expression();
        if (!take("}")) {
            return fail();
        }
        return value;
    }

    Value bracketed() {
        const bool left = take("\\left(");
        if (!left && !take("(")) {
            return fail();
        }
        Value value = expression();
        if (!take(left ? "\\right)" : ")")) {
            return fail();
        }
        return value;
    }

    Value primary() {
        skipBlanks();
        // Once this has passed with the blanks skipped, a take that does not match leaves at_ in
        // place, so text_[at_] further down stays in range.
        if (at_ >= text_.size()) {
            return fail();
        }
        if (take("\\frac")) {
            // The numerator gets a statement of its own: both calls advance at_, and C++ does not
            // fix the order in which arguments are evaluated.
            const Value numerator = braced();
            return quotient(numerator, braced());
        }
        // Tried before the plain \sqrt, which would match here too and then find "[" where braced
        // needs "{".
        if (take("\\sqrt[3]")) {
            return root(braced(), 3);
        }
        if (take("\\sqrt")) {
            return root(braced(), 2);
        }
        if (take("\\pi")) {
            return ExactValue::irrational();
        }
        for (const std::string_view name : {"arcsin", "arccos", "arctan"}) {
            if (take("\\" + std::string(name))) {
                return arcFunction(name, bracketed());
            }
        }
        for (const std::string_view name : {"sin", "cos", "tan"}) {
            if (take("\\" + std::string(name))) {
                return trigonometric(name, bracketed());
            }
        }
        const char first = text_[at_];
        if (first == '(' || text_.substr(at_).starts_with("\\left(")) {
            return bracketed();
        }
        if (std::isdigit(static_cast<unsigned char>(first))) {
            const std::size_t start = at_;
            while (at_ < text_.size() &&
                   (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) {
                ++at_;
            }
            const auto number = exactDecimal(text_.substr(start, at_ - start));
            return number ? Value(ExactValue::of(*number)) : fail();
        }
        if (std::isalpha(static_cast<unsigned char>(first))) {
            const std::size_t start = at_;
            while (at_ < text_.size() &&
                   (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) {
                ++at_;
            }
            const auto found = values_.find(std::string(text_.substr(start, at_ - start)));
            return found != values_.end() ? Value(found->second) : std::nullopt;
        }
        return fail();
    }

    std::string_view text_;
    const ExactSymbolValues& values_;
    std::size_t at_ = 0;
    int depth_ = 0;
    bool failed_ = false;
};

// A double's shortest digits as the rational they write.
std::optional<mpq_class> exactShortest(double value) {
    return exactDecimal(platform::shortestPlain(value));
}

} // namespace

std::optional<mpq_class> exactDecimal(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
    };
    // Refuses ".5", "5.", "+5" and "1e3", and also "1.2.3", whose second point lands in the
    // fraction.
    if (whole.empty() || !digits(whole) || !digits(fraction) ||
        (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    // The digits are read without the point, over a power of ten: "12.50" becomes 1250/100 and,
    // canonicalized, 25/2. The base must be given, because GMP's default reads a leading 0 as
    // octal and "0.10" joins to "010".
    mpz_class numerator(std::string(whole) + std::string(fraction), 10);
    mpz_class denominator;
    mpz_ui_pow_ui(denominator.get_mpz_t(), 10, fraction.size());
    mpq_class value(negative ? mpz_class(-numerator) : numerator, denominator);
    value.canonicalize();
    return value;
}

std::optional<ExactValue> exactTypedValue(std::string_view text, const Digit& digit) {
    if (const auto decimal = exactDecimal(text)) {
        return ExactValue::of(*decimal);
    }
    if (!digit.z || !digit.zVariable.empty() || !digit.nVariable.empty()) {
        return std::nullopt;
    }
    const auto numerator = exactShortest(*digit.z);
    const auto denominator = exactShortest(digit.n);
    if (!numerator || !denominator || *denominator == 0) {
        return std::nullopt;
    }
    // π and e are transcendental: a power of one of them other than the 0th times a rational
    // that is not 0 is irrational. Of π and e together nothing is known.
    int piPower = 0;
    int ePower = 0;
    // Denominator constants count negative so that equal factors cancel: 3π over 2π leaves π to
    // the power 0 and the rational 3/2. A constant other than π and e makes the answer absent.
    const auto count = [&piPower, &ePower](const std::vector<NaturalConstant>& constants,
                                           int sign) {
        for (const auto& constant : constants) {
            if (constant == NaturalConstant::pi()) {
                piPower += sign;
            } else if (constant == NaturalConstant::e()) {
                ePower += sign;
            } else {
                return false;
            }
        }
        return true;
    };
    if (!count(digit.zConstants, 1) || !count(digit.nConstants, -1)) {
        return std::nullopt;
    }
    // A zero numerator decides first: 0 · π is rational whatever power of π remains.
    if (*numerator == 0 || (piPower == 0 && ePower == 0)) {
        return ExactValue::of(mpq_class(*numerator / *denominator));
    }
    if (piPower != 0 && ePower != 0) {
        return std::nullopt;
    }
    return ExactValue::irrational();
}

bool losesTypedDigits(std::string_view text, const Digit& digit) {
    // A decimal of up to 15 significant digits, not too small for a double's normal range,
    // reads back from the double's shortest digits; only the others are compared. (A large one
    // counts its trailing zeros.)
    constexpr std::size_t kModestPlaces = 290;
    std::size_t significant = 0;
    std::size_t leading = 0;
    // In "0.00120" the three zeros in front count as leading, and 1, 2 and the last 0 as
    // significant. Other characters are passed over.
    for (const char c : text) {
        if (c >= '1' && c <= '9') {
            ++significant;
        } else if (c == '0') {
            significant += significant > 0 ? 1 : 0;
            leading += significant == 0 ? 1 : 0;
        }
    }
    if (significant <= kDoubleHeldDigits && leading <= kModestPlaces) {
        return false;
    }
    // A whole number below 2^53 reads into its double exactly (and one from 2^53 on into a
    // double from 2^53 on).
    if (text.find_first_not_of("-0123456789") == std::string_view::npos && digit.z &&
        digit.n == 1.0 && digit.zConstants.empty() && digit.zVariable.empty() &&
        std::fabs(*digit.z) < platform::kLargestExactWhole) {
        return false;
    }
    const auto typed = exactDecimal(text);
    if (!typed) {
        return false;
    }
    const auto held = exactTypedValue({}, digit);
    // "0.1234567890123456789" has 19 significant digits and a double's shortest text at most 17,
    // so the two differ; "0.1000000000000000" held as 0.1 equals 1/10 and loses nothing. A Digit
    // without a rational value counts as a loss.
    return !held || !held->isRational || held->rational != *typed;
}

std::optional<ExactValue> exactFormulaValue(std::string_view type,
                                            std::span<const std::string> given,
                                            std::string_view latex,
                                            const ExactSymbolValues& values) {
    const std::size_t equals = latex.find(" = ");
    const std::string_view rightSide =
        equals == std::string_view::npos ? latex : latex.substr(equals + 3);
    if (type == "Equation") {
        return ExactReader(rightSide, values).read();
    }
    if (type != "Relation" || given.empty()) {
        return std::nullopt;
    }
    const auto x = values.find(given.front());
    if (x == values.end()) {
        return std::nullopt;
    }
    // A relation sees x and nothing else, so any other symbol on its right side leaves the result
    // absent, even if values knows it.
    const ExactSymbolValues relation{{"x", x->second}};
    return ExactReader(rightSide, relation).read();
}

} // namespace quarvel
