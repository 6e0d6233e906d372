#include "calculators/combinatorics/CountingSupport.h"
#include "calculators/combinatorics/KivoQuickStochastics.h"
#include "calculators/trigonometry/WorkedNumber.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "core/WideWhole.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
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
    // A number written by the rule: its relation follows from its own exactness.
    const std::string& note(const ShownNumber& shown, std::string& latex) {
        approximate_ = approximate_ || !shown.isExact;
        latex = markedLatex(shown);
        return latex;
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

// Each value rounded along the chain, in order.
std::vector<double> roundedAlong(ApproxChain& chain, const std::vector<double>& values) {
    std::vector<double> rounded;
    rounded.reserve(values.size());
    for (const auto value : values) {
        rounded.push_back(chain.round(value));
    }
    return rounded;
}

using trigonometry::Ratio;
using trigonometry::Worked;

// E(X) = A / D with the common denominator D of the typed probabilities, and D times each of
// them: whole numbers, so that a thousand rows cost no reduction each.
struct ExactExpectation {
    WideWhole sum = 0;
    WideWhole denominator = 1;
    std::vector<WideWhole> weights;
    std::vector<std::int64_t> xs;

    std::optional<Ratio> value() const { return Ratio::of(sum, denominator); }
    // sigma^2 = (D sum w x^2 - A^2) / D^2; none where a part leaves 128 bits.
    std::optional<Ratio> variance() const {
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
        WideWhole bottom = 0;
        if (__builtin_mul_overflow(denominator, squares, &top) ||
            __builtin_mul_overflow(sum, sum, &meanSquare) ||
            __builtin_sub_overflow(top, meanSquare, &top) ||
            __builtin_mul_overflow(denominator, denominator, &bottom)) {
            return std::nullopt;
        }
        return Ratio::of(top, bottom);
    }
};

// None where a probability has no fraction of its typed digits or a number leaves 128 bits.
std::optional<ExactExpectation> exactExpectedValue(const std::vector<Worked>& probabilities,
                                                   const QuickStochasticsValues& values) {
    ExactExpectation exact;
    for (const auto& p : probabilities) {
        if (!p.exact) {
            return std::nullopt;
        }
        const WideWhole divisor = greatestCommonDivisor(exact.denominator, p.exact->denominator);
        if (__builtin_mul_overflow(exact.denominator / divisor, p.exact->denominator,
                                   &exact.denominator)) {
            return std::nullopt;
        }
    }
    for (std::size_t i = 0; i < values.size() && i < probabilities.size(); ++i) {
        const auto& ratio = *probabilities[i].exact;
        WideWhole weight = 0;
        WideWhole term = 0;
        if (__builtin_mul_overflow(ratio.numerator, exact.denominator / ratio.denominator,
                                   &weight) ||
            __builtin_mul_overflow(weight, static_cast<WideWhole>(values[i].x), &term) ||
            __builtin_add_overflow(exact.sum, term, &exact.sum)) {
            return std::nullopt;
        }
        exact.weights.push_back(weight);
        exact.xs.push_back(values[i].x);
    }
    return exact;
}

// A typed x as typed, negative in parentheses; one typed otherwise (4/2) as its value.
std::string eventLatex(const QuickStochasticsValue& row, Memo<std::string>& number) {
    if (const auto typed = typedNumberLatex(row.event)) {
        return trigonometry::bracketedNegative(*typed);
    }
    return number(static_cast<double>(row.x));
}

// A typed probability: its value from all its digits, and its text as typed. One with π or e
// keeps the parser's value, never exact.
struct TypedProbability {
    Worked value;
    std::string latex;
};

TypedProbability typedProbability(const QuickStochasticsValue& row, Memo<std::string>& number) {
    const auto parts = trigonometry::typedParts(row.probability);
    const bool plain = typedNumberLatex(parts.numerator) &&
                       (!parts.denominator || typedNumberLatex(*parts.denominator));
    if (plain) {
        return {trigonometry::typedWorked(row.probability),
                trigonometry::typedLatex(row.probability)};
    }
    const double p = row.p.value_or(0.0);
    return {{std::nullopt, static_cast<WideReal>(p)}, number(p)};
}

// The numbers one row adds to the sums, as the steps write them.
struct RowTerms {
    Worked probability;
    Worked productValue;
    Worked weightedValue;
    ShownNumber product;
    ShownNumber deviation;
    ShownNumber square;
    ShownNumber weighted;
};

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
        writeSampleStatistics(values);
    } else if (mode == 1) {
        writeDistributionStatistics(values);
    }
}

void KivoQuickStochastics::writeSampleStatistics(const QuickStochasticsValues& rows) {
    std::vector<std::int64_t> values;
    values.reserve(rows.size());
    for (const auto& row : rows) {
        values.push_back(row.x);
    }
    const auto sum = quickstochastics::checkedSum(values);
    if (values.size() < 2 || !sum) {
        return;
    }
    const auto count = values.size();
    const auto n = static_cast<double>(count);
    // Sums in extended precision, so that the fifteen digits shown are the values' own.
    const auto mean = static_cast<long double>(*sum) / n;
    std::vector<double> deviations;
    std::vector<double> squaredDeviations;
    deviations.reserve(count);
    squaredDeviations.reserve(count);
    long double squares = 0.0;
    for (const auto x : values) {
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
    const auto rowTexts = rowNumbers(count);
    std::vector<std::string> xTexts;
    xTexts.reserve(count);
    for (const auto& row : rows) {
        xTexts.push_back(eventLatex(row, number));
    }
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
                    appendParts(text, {"x_", rowTexts[i]});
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
                    appendParts(text, {"(x_", rowTexts[i], " - ", M, ")^2"});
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
    Writing writing;
    auto& number = writing.number;
    std::vector<std::string> xTexts;
    std::vector<std::string> pTexts;
    std::vector<Worked> ps;
    xTexts.reserve(count);
    pTexts.reserve(count);
    ps.reserve(count);
    // Each typed probability read once: a thousand rows repeat few.
    std::unordered_map<std::string_view, TypedProbability> typed;
    for (const auto& row : values) {
        if (!row.p) {
            return;
        }
        auto probability = typed.find(row.probability);
        if (probability == typed.end()) {
            probability = typed.emplace(row.probability, typedProbability(row, number)).first;
        }
        xTexts.push_back(eventLatex(row, number));
        pTexts.push_back(probability->second.latex);
        ps.push_back(probability->second.value);
    }
    // Each row's numbers worked out once for each x and typed probability: a thousand rows
    // repeat few.
    std::map<std::pair<std::int64_t, std::string>, RowTerms> distinct;
    std::vector<RowTerms*> terms;
    terms.reserve(count);
    Worked expected{std::nullopt, 0};
    for (std::size_t i = 0; i < count; ++i) {
        const auto [entry, isNew] = distinct.try_emplace({values[i].x, values[i].probability});
        if (isNew) {
            entry->second.probability = ps[i];
            entry->second.productValue = times(trigonometry::wholeWorked(values[i].x), ps[i]);
        }
        terms.push_back(&entry->second);
        expected.value += entry->second.productValue.value;
    }
    // From the typed fractions where they fit, so that x_i - E(X) is 0 where it is.
    const auto exact = exactExpectedValue(ps, values);
    expected.exact = exact ? exact->value() : std::nullopt;
    const auto minusExpected = trigonometry::negated(expected);
    const auto places = KivoQuickStochastics::decimalPlaces;
    for (auto& [key, row] : distinct) {
        const auto deviation = plus(trigonometry::wholeWorked(key.first), minusExpected);
        const auto square = times(deviation, deviation);
        row.weightedValue = times(square, row.probability);
        row.product = trigonometry::shownWorked(row.productValue, places);
        row.deviation = trigonometry::shownWorked(deviation, places);
        row.square = trigonometry::shownWorked(square, places);
        row.weighted = trigonometry::shownWorked(row.weightedValue, places);
    }
    Worked variance{exact ? exact->variance() : std::nullopt, 0};
    for (const auto* row : terms) {
        variance.value += row->weightedValue.value;
    }
    const auto sigma = trigonometry::squareRoot(variance);

    const auto rows = rowNumbers(count);
    const auto N = number(static_cast<double>(count));
    const auto E =
        trigonometry::bracketedNegative(trigonometry::workedLatex(expected, mostShownPlaces));
    ApproxChain chain(writing.rounded);
    std::string written;
    const auto termOf = [&terms](std::size_t i) -> const RowTerms& { return *terms[i]; };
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
    // Each line's sign tells whether any number so far was rounded: note them, then write.
    std::vector<std::string> shown(count);
    for (std::size_t i = 0; i < count; ++i) {
        shown[i] = chain.note(termOf(i).product, written);
    }
    add(LocalizedString::calculateVerb(),
        joinedLine(chain.sign(), count,
                   [&](std::string& text, std::size_t i) { text += settledLatex(shown[i]); }));
    // E(X) is shown to ten places: "=" unless that rounds it.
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
    // One noted line after another: the relation of each follows every rounding before it.
    const auto notedLine = [&](ShownNumber RowTerms::*member, const auto& write) {
        for (std::size_t i = 0; i < count; ++i) {
            shown[i] = settledLatex(chain.note(termOf(i).*member, written));
        }
        return joinedLine(chain.sign(), count, write);
    };
    add(LocalizedString::calculateVerb(),
        notedLine(&RowTerms::deviation, [&](std::string& text, std::size_t i) {
            appendParts(text, {"(", shown[i], ")^2 \\cdot ", pTexts[i]});
        }));
    add("", notedLine(&RowTerms::square, [&](std::string& text, std::size_t i) {
            appendParts(text, {shown[i], " \\cdot ", pTexts[i]});
        }));
    add("", notedLine(&RowTerms::weighted,
                      [&](std::string& text, std::size_t i) { text += shown[i]; }));
    const auto V = chain.note(trigonometry::shownWorked(variance, places), written);
    add("", "\\sigma^2 = " + V);
    add("", "");
    add(LocalizedString::standardDeviation(),
        "\\sigma = \\sqrt{ \\sum_{i=1}^{n} (x_i - E(X))^2 \\cdot P(X=x_i) }");
    add(LocalizedString::insert(), chain.sign() + " \\sqrt{ " + settledLatex(V) + " }");
    std::string shownSigma;
    chain.note(trigonometry::shownWorked(sigma, places), shownSigma);
    add(LocalizedString::result(), "\\sigma " + chain.sign() + " " + settledLatex(shownSigma));
}

} // namespace quarvel
