#include "calculators/combinatorics/CountingSupport.h"
#include "calculators/combinatorics/KivoQuickStochastics.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumericRoutines.h"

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

RoundedValue roundedOf(double value) {
    return roundToDecimalPlaces(KivoQuickStochastics::decimalPlaces, value);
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

private:
    Memo<RoundedValue>& rounded_;
    bool approximate_ = false;
};

using counting::appendParts;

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
    const auto mean = static_cast<double>(*sum) / n;
    std::vector<double> xs;
    std::vector<double> deviations;
    std::vector<double> squaredDeviations;
    xs.reserve(count);
    deviations.reserve(count);
    squaredDeviations.reserve(count);
    double squares = 0.0;
    for (const auto x : values) {
        xs.push_back(static_cast<double>(x));
        deviations.push_back(xs.back() - mean);
        squaredDeviations.push_back(deviations.back() * deviations.back());
        squares += squaredDeviations.back();
    }
    const auto variance = squares / (n - 1.0);
    const auto deviation = std::pow(variance, 0.5);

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
    const auto M = number(chain.round(mean));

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
    add(LocalizedString::insert(),
        "= " + oneOverNMinus1 + "\\sum_{i=1}^{" + N + "} (x_i - " + M + ")^2");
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
    const auto Q = number(chain.round(squares));
    add("", chain.sign() + " " + n1 + "(" + Q + ")");
    add("", chain.sign() + " " + n1 + Q);
    const auto S2 = number(chain.round(variance));
    add(LocalizedString::result(), "s^2 " + chain.sign() + " " + S2);
    add("", "");
    add(LocalizedString::standardDeviation(),
        "s = \\sqrt{ \\frac{1}{n - 1} \\cdot \\sum_{i=1}^{n} (x_i - \\bar{x})^2 }");
    add(LocalizedString::insert(), chain.sign() + " \\sqrt{ " + S2 + " }");
    const auto S = number(chain.round(deviation));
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
    double expected = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        products.push_back(xs[i] * ps[i]);
        expected += products.back();
    }
    std::vector<double> deviations;
    std::vector<double> squares;
    std::vector<double> weighted;
    deviations.reserve(count);
    squares.reserve(count);
    weighted.reserve(count);
    double variance = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        deviations.push_back(xs[i] - expected);
        squares.push_back(deviations.back() * deviations.back());
        weighted.push_back(squares.back() * ps[i]);
        variance += weighted.back();
    }
    const auto sigma = std::pow(variance, 0.5);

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
    add(LocalizedString::result(), "E(X) " + chain.sign() + " " + E);
    add("", "");
    add(LocalizedString::variance(), "\\sigma^2 = \\sum_{i=1}^{n} (x_i - E(X))^2 \\cdot P(X=x_i)");
    add(LocalizedString::insert(), "= \\sum_{i=1}^{" + N + "} (x_i - " + E + ")^2 \\cdot P(X=x_i)");
    add("", joinedLine("= ", count, [&](std::string& text, std::size_t i) {
            appendParts(text, {"(x_", rows[i], " - ", E, ")^2 \\cdot P(X=x_", rows[i], ")"});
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
    const auto V = number(chain.round(variance));
    add("", "\\sigma^2 " + chain.sign() + " " + V);
    add("", "");
    add(LocalizedString::standardDeviation(),
        "\\sigma = \\sqrt{ \\sum_{i=1}^{n} (x_i - E(X))^2 \\cdot P(X=x_i) }");
    add(LocalizedString::insert(), chain.sign() + " \\sqrt{ " + V + " }");
    add(LocalizedString::result(), "\\sigma " + chain.sign() + " " + number(chain.round(sigma)));
}

} // namespace quarvel
