#include "calculators/combinatorics/CountingSupport.h"
#include "calculators/combinatorics/KivoQuickStochastics.h"
#include "calculators/trigonometry/ExactAngle.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "core/WideWhole.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace quarvel {

namespace {

// A value's bits as its hash, cheaper than hashing them byte by byte; 0 and -0 are one key.
struct ValueHash {
    std::size_t operator()(double value) const {
        return std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value));
    }
};

// Each distinct value of a long list worked out once: a thousand rows repeat few values.
template <class Result>
class Memo {
public:
    explicit Memo(Result (*work)(double)) : work_(work) {}
    const Result& operator()(double value) {
        const auto [entry, isNew] = known_.try_emplace(value);
        if (isNew) {
            entry->second = work_(value);
        }
        return entry->second;
    }

private:
    Result (*work_)(double);
    std::unordered_map<double, Result, ValueHash> known_;
};

// T: negatives in parentheses; T′ (plain): without.
std::string numberOf(double value) {
    return numberLatex(value, {}, {}, {}, 10, true, false);
}

std::string plainNumberOf(double value) {
    return numberLatex(value, {}, {}, {}, 10, true, true);
}

// Significant digits a step writes of a number.
constexpr int kWrittenDigits = 15;

RoundedValue roundedOf(double value) {
    auto rounded = roundToDecimalPlaces(KivoQuickStochastics::decimalPlaces, value);
    // A fraction of more significant digits than the steps write (999999999999999.5) is written
    // rounded too.
    rounded.isApproximate =
        rounded.isApproximate || (std::trunc(value) != value &&
                                  roundToSignificantDigits(value, kWrittenDigits).rounded != value);
    // A value next to 0 keeps its size (a \cdot 10^{n}), never 0.
    if (rounded.rounded == 0 && value != 0) {
        rounded.rounded = value;
    }
    return rounded;
}

// The texts and roundings of one calculation.
struct Writing {
    Memo<std::string> number{numberOf};
    Memo<std::string> plainNumber{plainNumberOf};
    Memo<RoundedValue> rounded{roundedOf};
};

// A flag of the \approx chain: set once, it stays.
class ApproxChain {
public:
    explicit ApproxChain(Memo<RoundedValue>& rounded) : rounded_(rounded) {}
    double round(double value) {
        const auto& rounded = rounded_(value);
        approximate_ = approximate_ || rounded.isApproximate;
        return rounded.rounded;
    }
    std::string sign() const { return approximate_ ? "\\approx" : "="; }
    // A root that is no fraction of the digits shown is rounded, however its digits end.
    double roundRoot(long double root, long double square) {
        const double shown = round(static_cast<double>(root));
        approximate_ = approximate_ || static_cast<long double>(shown) * shown != square;
        return shown;
    }

private:
    Memo<RoundedValue>& rounded_;
    bool approximate_ = false;
};

using counting::appendParts;

// A result of the extended sums, which hold 17 digits, to the places: marked where it is
// rounded, so that its relation is "=" exactly where it shows the value itself.
std::string extendedResult(long double value) {
    auto style = NumberStyle::steps(KivoQuickStochastics::decimalPlaces);
    style.computedDigits = 17;
    return markedLatex(writtenNumber(value, style));
}

// The head, each term followed by " +" with the last "+" dropped ("a +b +c "), then the tail.
// A term appends itself to the line: a thousand rows make lines of tens of kilobytes.
template <class Term>
std::string joinedLine(std::string_view head, std::size_t count, const Term& term,
                       std::string_view tail = {}) {
    std::string text(head);
    for (std::size_t index = 0; index < count; ++index) {
        term(text, index);
        text += index + 1 < count ? std::string_view(" +") : std::string_view(" ");
    }
    text += tail;
    return text;
}

// The row numbers 1 to count as texts, written once for the lines that name every x_i.
std::vector<std::string> rowNumbers(std::size_t count) {
    std::vector<std::string> numbers;
    numbers.reserve(count);
    for (std::size_t index = 1; index <= count; ++index) {
        numbers.push_back(std::to_string(index));
    }
    return numbers;
}

// The texts of the values, in order.
std::vector<std::string> textsOf(const std::vector<double>& values, Memo<std::string>& text) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const auto value : values) {
        texts.push_back(text(value));
    }
    return texts;
}

// Each value rounded along the chain, in order.
std::vector<double> roundedAlong(ApproxChain& chain, const std::vector<double>& values) {
    std::vector<double> rounded;
    rounded.reserve(values.size());
    for (const auto value : values) {
        rounded.push_back(chain.round(value));
    }
    return rounded;
}

// E(X) = A / D with the common denominator D of the probabilities typed as fractions, and the
// deviations x - E(X) = (D x - A) / D from whole numbers.
struct ExactExpectation {
    WideWhole sum = 0;
    WideWhole denominator = 1;
    std::vector<long double> probabilities; // each from its fraction
    std::vector<WideWhole> weights;         // D times each probability
    std::vector<std::int64_t> xs;

    long double value() const {
        return static_cast<long double>(sum) / static_cast<long double>(denominator);
    }
    long double deviation(std::int64_t x) const {
        return static_cast<long double>(denominator * x - sum) /
               static_cast<long double>(denominator);
    }
    // sigma^2 = (D sum w x^2 - A^2) / D^2 as a fraction; none where a part leaves 128 bits.
    std::optional<std::pair<WideWhole, WideWhole>> variance() const {
        WideWhole squares = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            WideWhole term = 0;
            if (__builtin_mul_overflow(weights[i], static_cast<WideWhole>(xs[i]), &term) ||
                __builtin_mul_overflow(term, static_cast<WideWhole>(xs[i]), &term) ||
                __builtin_add_overflow(squares, term, &squares)) {
                return std::nullopt;
            }
        }
        WideWhole top = 0;
        WideWhole meanSquare = 0;
        if (__builtin_mul_overflow(denominator, squares, &top) ||
            __builtin_mul_overflow(sum, sum, &meanSquare) ||
            __builtin_sub_overflow(top, meanSquare, &top)) {
            return std::nullopt;
        }
        return std::pair{top, denominator * denominator};
    }
};

// None where a probability is no fraction of its digits or a number leaves 128 bits.
std::optional<ExactExpectation> exactExpectedValue(const QuickStochasticsValues& values) {
    // D and the weights below 2^60, so that D x with |x| < 2^63 stays inside 128 bits.
    constexpr WideWhole limit = WideWhole(1) << 60;
    ExactExpectation exact;
    std::vector<trigonometry::Ratio> ratios;
    for (const auto& row : values) {
        const auto ratio = row.p ? trigonometry::Ratio::ofDigits(*row.p) : std::nullopt;
        if (!ratio) {
            return std::nullopt;
        }
        const WideWhole divisor = greatestCommonDivisor(exact.denominator, ratio->denominator);
        exact.denominator = exact.denominator / divisor * ratio->denominator;
        if (exact.denominator >= limit) {
            return std::nullopt;
        }
        ratios.push_back(*ratio);
        exact.probabilities.push_back(ratio->value());
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const WideWhole weight = ratios[i].numerator * (exact.denominator / ratios[i].denominator);
        WideWhole term = 0;
        if (absoluteWhole(weight) >= limit ||
            __builtin_mul_overflow(weight, static_cast<WideWhole>(values[i].x), &term) ||
            __builtin_add_overflow(exact.sum, term, &exact.sum)) {
            return std::nullopt;
        }
        exact.weights.push_back(weight);
        exact.xs.push_back(values[i].x);
    }
    // D x - A stays inside 128 bits.
    if (absoluteWhole(exact.sum) >= (WideWhole(1) << 125)) {
        return std::nullopt;
    }
    return exact;
}

std::string joinedTexts(const QuickStochasticsFields& rows,
                        std::string QuickStochasticsRow::*member) {
    std::string text;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (index > 0) {
            text += ";";
        }
        text += rows[index].*member;
    }
    return text;
}

} // namespace

std::string KivoQuickStochastics::writeInputStep(std::int64_t mode,
                                                 const QuickStochasticsFields& allFields) {
    const auto events = "x_i = [" + joinedTexts(allFields, &QuickStochasticsRow::event) + "]";
    const auto probabilities =
        mode == 1 ? "\\\\ P(X = x_i) = [" +
                        joinedTexts(allFields, &QuickStochasticsRow::probability) + "]"
                  : std::string();
    auto summary = events + " " + probabilities;
    add(LocalizedString::yourInput(), summary);
    return summary;
}

void KivoQuickStochastics::writeStatistics(std::int64_t mode,
                                           const QuickStochasticsValues& values) {
    if (mode == 0) {
        std::vector<std::int64_t> xs;
        xs.reserve(values.size());
        for (const auto& row : values) {
            xs.push_back(row.x);
        }
        writeSampleStatistics(xs);
    } else if (mode == 1) {
        writeDistributionStatistics(values);
    }
}

void KivoQuickStochastics::writeSampleStatistics(const std::vector<std::int64_t>& values) {
    const auto sum = quickstochastics::checkedSum(values);
    if (values.size() < 2 || !sum) {
        return;
    }
    const auto count = values.size();
    const auto n = static_cast<double>(count);
    // Sums in extended precision, so that the fifteen digits shown are the values' own.
    const auto mean = static_cast<long double>(*sum) / n;
    std::vector<double> xs;
    std::vector<double> deviations;
    std::vector<double> squaredDeviations;
    xs.reserve(count);
    deviations.reserve(count);
    squaredDeviations.reserve(count);
    long double squares = 0.0;
    for (const auto x : values) {
        xs.push_back(static_cast<double>(x));
        const long double away = static_cast<long double>(x) - mean;
        deviations.push_back(static_cast<double>(away));
        squaredDeviations.push_back(static_cast<double>(away * away));
        squares += away * away;
    }
    const long double variance = squares / (n - 1.0);
    const long double deviation = std::sqrt(variance);

    Writing writing;
    auto& number = writing.number;
    auto& plainNumber = writing.plainNumber;
    const auto rows = rowNumbers(count);
    const auto xTexts = textsOf(xs, number);
    const auto N = number(n);
    const auto oneOverN = "\\frac{1}{" + N + "} \\cdot ";
    const auto oneOverNMinus1 = "\\frac{1}{" + N + " - 1} \\cdot ";
    const auto n1 = "\\frac{1}{" + std::to_string(count - 1) + "} \\cdot ";
    ApproxChain chain(writing.rounded);
    chain.round(static_cast<double>(mean));
    // From the extended mean: fifteen digits of a double would show 999999999999999.5 as 10^15.
    const auto M = mean < 0 ? "(" + extendedResult(mean) + ")" : extendedResult(mean);

    add(LocalizedString::sampleSize(), "n = " + N);
    add("", "");
    add(LocalizedString::mean(), "\\bar{x} = \\frac{1}{n} \\cdot \\sum_{i=1}^{n} x_i");
    add(LocalizedString::insert(), "= " + oneOverN + "\\sum_{i=1}^{" + N + "} x_i");
    add("", joinedLine(
                "= " + oneOverN + "(", count,
                [&](std::string& text, std::size_t i) {
                    appendParts(text, {"x_", rows[i]});
                },
                ")"));
    add("", joinedLine(
                "= " + oneOverN + "(", count,
                [&](std::string& text, std::size_t i) { text += xTexts[i]; }, ")"));
    add(LocalizedString::calculateVerb(),
        "= " + oneOverN + "(" + number(static_cast<double>(*sum)) + ")");
    add("", "= " + oneOverN + number(static_cast<double>(*sum)));
    add(LocalizedString::result(), "\\bar{x} " + chain.sign() + " " + M);
    add("", "");
    add(LocalizedString::empiricalVariance(),
        "s^2 = \\frac{1}{n - 1} \\cdot \\sum_{i=1}^{n} (x_i - \\bar{x})^2");
    // Its relation written here, the mean unmarked: the index's "=" is no relation.
    add(LocalizedString::insert(), std::string(relationLatex(!holdsRoundedNumber(M))) + " " +
                                       oneOverNMinus1 + "\\sum_{i=1}^{" + N + "} (x_i - " +
                                       settledLatex(M) + ")^2");
    add("", joinedLine(
                "= " + oneOverNMinus1 + "(", count,
                [&](std::string& text, std::size_t i) {
                    appendParts(text, {"(x_", rows[i], " - ", M, ")^2"});
                },
                ")"));
    add("", joinedLine(
                "= " + oneOverNMinus1 + "(", count,
                [&](std::string& text, std::size_t i) {
                    appendParts(text, {"(", xTexts[i], " - ", M, ")^2"});
                },
                ")"));
    // Each line's sign tells whether any rounding so far was approximate: round, then write.
    const auto roundedDeviations = roundedAlong(chain, deviations);
    add(LocalizedString::calculateVerb(),
        joinedLine(
            chain.sign() + n1 + "(", count,
            [&](std::string& text, std::size_t i) {
                appendParts(text, {"(", plainNumber(roundedDeviations[i]), ")^2"});
            },
            ")"));
    const auto roundedSquares = roundedAlong(chain, squaredDeviations);
    add("", joinedLine(
                chain.sign() + n1 + "(", count,
                [&](std::string& text, std::size_t i) { text += number(roundedSquares[i]); }, ")"));
    const auto Q = number(chain.round(static_cast<double>(squares)));
    add("", chain.sign() + " " + n1 + "(" + Q + ")");
    add("", chain.sign() + " " + n1 + Q);
    chain.round(static_cast<double>(variance));
    const auto S2 = extendedResult(variance);
    add(LocalizedString::result(), "s^2 = " + S2);
    add("", "");
    add(LocalizedString::standardDeviation(),
        "s = \\sqrt{ \\frac{1}{n - 1} \\cdot \\sum_{i=1}^{n} (x_i - \\bar{x})^2 }");
    add(LocalizedString::insert(), chain.sign() + " \\sqrt{ " + S2 + " }");
    const auto S = number(chain.roundRoot(deviation, variance));
    add(LocalizedString::result(), "s " + chain.sign() + " " + S);
}

void KivoQuickStochastics::writeDistributionStatistics(const QuickStochasticsValues& values) {
    const auto count = values.size();
    std::vector<double> xs;
    std::vector<double> ps;
    xs.reserve(count);
    ps.reserve(count);
    for (const auto& row : values) {
        if (!row.p) {
            return;
        }
        xs.push_back(static_cast<double>(row.x));
        ps.push_back(*row.p);
    }
    std::vector<double> products;
    products.reserve(count);
    long double wideExpected = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const long double product = static_cast<long double>(xs[i]) * ps[i];
        products.push_back(static_cast<double>(product));
        wideExpected += product;
    }
    // From the typed fractions where they allow, so that x_i - E(X) is 0 where it is.
    const auto exact = exactExpectedValue(values);
    if (exact) {
        wideExpected = exact->value();
    }
    const auto expected = static_cast<double>(wideExpected);
    std::vector<double> deviations;
    std::vector<double> squares;
    std::vector<double> weighted;
    deviations.reserve(count);
    squares.reserve(count);
    weighted.reserve(count);
    long double wideVariance = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const long double away =
            exact ? exact->deviation(values[i].x) : static_cast<long double>(xs[i]) - wideExpected;
        deviations.push_back(static_cast<double>(away));
        squares.push_back(static_cast<double>(away * away));
        const long double p = exact ? exact->probabilities[i] : ps[i];
        weighted.push_back(static_cast<double>(away * away * p));
        wideVariance += away * away * p;
    }
    const auto variance = static_cast<double>(wideVariance);
    const long double sigma = std::sqrt(wideVariance);

    Writing writing;
    auto& number = writing.number;
    auto& plainNumber = writing.plainNumber;
    const auto rows = rowNumbers(count);
    const auto xTexts = textsOf(xs, number);
    const auto pTexts = textsOf(ps, number);
    const auto N = number(static_cast<double>(count));
    const auto E = number(expected);
    ApproxChain chain(writing.rounded);
    add(LocalizedString::sampleSize(), "n = " + N);
    add("", "");
    add(LocalizedString::expectedValue(), "E(X) = \\sum_{i=1}^{n} x_i \\cdot P(X = x_i)");
    add(LocalizedString::insert(), "= \\sum_{i=1}^{" + N + "} x_i \\cdot P(X = x_i)");
    add("", joinedLine("= ", count, [&](std::string& text, std::size_t i) {
            appendParts(text, {"x_", rows[i], " \\cdot P(X = x_", rows[i], ")"});
        }));
    add("", joinedLine("= ", count, [&](std::string& text, std::size_t i) {
            appendParts(text, {xTexts[i], " \\cdot ", pTexts[i]});
        }));
    // Each line's sign tells whether any rounding so far was approximate: round, then write.
    const auto roundedProducts = roundedAlong(chain, products);
    add(LocalizedString::calculateVerb(),
        joinedLine(chain.sign(), count, [&](std::string& text, std::size_t i) {
            text += plainNumber(roundedProducts[i]);
        }));
    // E(X) is shown unrounded: "=" unless its writer rounds it.
    add(LocalizedString::result(), "E(X) = " + E);
    add("", "");
    add(LocalizedString::variance(), "\\sigma^2 = \\sum_{i=1}^{n} (x_i - E(X))^2 \\cdot P(X=x_i)");
    // Their relation written here, E(X) unmarked: the "=" of the index and of the events is no
    // relation.
    const std::string withE = std::string(relationLatex(!holdsRoundedNumber(E))) + " ";
    const std::string plainE = settledLatex(E);
    add(LocalizedString::insert(),
        withE + "\\sum_{i=1}^{" + N + "} (x_i - " + plainE + ")^2 \\cdot P(X=x_i)");
    add("", joinedLine(withE, count, [&](std::string& text, std::size_t i) {
            appendParts(text, {"(x_", rows[i], " - ", plainE, ")^2 \\cdot P(X=x_", rows[i], ")"});
        }));
    add("", joinedLine("= ", count, [&](std::string& text, std::size_t i) {
            appendParts(text, {"(", xTexts[i], " - ", E, ")^2 \\cdot ", pTexts[i]});
        }));
    const auto roundedDeviations = roundedAlong(chain, deviations);
    add(LocalizedString::calculateVerb(),
        joinedLine(chain.sign(), count, [&](std::string& text, std::size_t i) {
            appendParts(text, {"(", plainNumber(roundedDeviations[i]), ")^2 \\cdot ", pTexts[i]});
        }));
    const auto roundedSquares = roundedAlong(chain, squares);
    add("", joinedLine(chain.sign(), count, [&](std::string& text, std::size_t i) {
            appendParts(text, {number(roundedSquares[i]), " \\cdot ", pTexts[i]});
        }));
    const auto roundedWeighted = roundedAlong(chain, weighted);
    add("", joinedLine(chain.sign(), count, [&](std::string& text, std::size_t i) {
            text += number(roundedWeighted[i]);
        }));
    chain.round(variance);
    // From its fraction where that fits: the extended sum cannot tell an exact sigma^2 of 15
    // digits from a rounded one.
    const auto exactVariance = exact ? exact->variance() : std::nullopt;
    const auto shownVariance =
        exactVariance ? wideRatioNumber(exactVariance->first, exactVariance->second,
                                        NumberStyle::steps(KivoQuickStochastics::decimalPlaces))
                      : std::nullopt;
    const auto V = shownVariance ? markedLatex(*shownVariance) : extendedResult(wideVariance);
    add("", "\\sigma^2 = " + V);
    add("", "");
    add(LocalizedString::standardDeviation(),
        "\\sigma = \\sqrt{ \\sum_{i=1}^{n} (x_i - E(X))^2 \\cdot P(X=x_i) }");
    add(LocalizedString::insert(), chain.sign() + " \\sqrt{ " + V + " }");
    const auto shownSigma = number(chain.roundRoot(sigma, wideVariance));
    add(LocalizedString::result(), "\\sigma " + chain.sign() + " " + shownSigma);
}

} // namespace quarvel
