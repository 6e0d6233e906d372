#include "calculators/combinatorics/KivoQuickStochastics.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumericRoutines.h"

#include <cmath>
#include <functional>
#include <unordered_map>

namespace quarvel {

namespace {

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
    std::unordered_map<double, Result> known_;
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

// Each term followed by " +", the last "+" dropped: "a +b +c ".
std::string joined(std::size_t count, const std::function<std::string(std::size_t)>& term) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        text += term(index);
        text += index + 1 < count ? " +" : " ";
    }
    return text;
}

std::string index1(std::size_t index) {
    return std::to_string(index + 1);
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
    std::vector<double> deviations;
    double squares = 0.0;
    for (const auto x : values) {
        deviations.push_back(static_cast<double>(x) - mean);
        squares += deviations.back() * deviations.back();
    }
    const auto variance = squares / (n - 1.0);
    const auto deviation = std::pow(variance, 0.5);

    Writing writing;
    auto& number = writing.number;
    auto& plainNumber = writing.plainNumber;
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
    add("", "= " + oneOverN + "(" + joined(count, [](auto i) { return "x_" + index1(i); }) + ")");
    add("", "= " + oneOverN + "(" + joined(count, [&](auto i) {
                return number(static_cast<double>(values[i]));
            }) + ")");
    add(LocalizedString::calculateVerb(),
        "= " + oneOverN + "(" + number(static_cast<double>(*sum)) + ")");
    add("", "= " + oneOverN + number(static_cast<double>(*sum)));
    add(LocalizedString::result(), "\\bar{x} " + chain.sign() + " " + M);
    add("", "");
    add(LocalizedString::empiricalVariance(),
        "s^2 = \\frac{1}{n - 1} \\cdot \\sum_{i=1}^{n} (x_i - \\bar{x})^2");
    add(LocalizedString::insert(),
        "= " + oneOverNMinus1 + "\\sum_{i=1}^{" + N + "} (x_i - " + M + ")^2");
    add("", "= " + oneOverNMinus1 + "(" +
                joined(count, [&](auto i) { return "(x_" + index1(i) + " - " + M + ")^2"; }) + ")");
    add("", "= " + oneOverNMinus1 + "(" + joined(count, [&](auto i) {
                return "(" + number(static_cast<double>(values[i])) + " - " + M + ")^2";
            }) + ")");
    std::vector<std::string> terms;
    for (const auto d : deviations) {
        terms.push_back("(" + plainNumber(chain.round(d)) + ")^2");
    }
    add(LocalizedString::calculateVerb(),
        chain.sign() + n1 + "(" + joined(count, [&](auto i) { return terms[i]; }) + ")");
    terms.clear();
    for (const auto d : deviations) {
        terms.push_back(number(chain.round(d * d)));
    }
    add("", chain.sign() + n1 + "(" + joined(count, [&](auto i) { return terms[i]; }) + ")");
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
    for (const auto& row : values) {
        if (!row.p) {
            return;
        }
        xs.push_back(static_cast<double>(row.x));
        ps.push_back(*row.p);
    }
    std::vector<double> products;
    double expected = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        products.push_back(xs[i] * ps[i]);
        expected += products.back();
    }
    std::vector<double> deviations;
    std::vector<double> squares;
    std::vector<double> weighted;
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
    const auto N = number(static_cast<double>(count));
    const auto E = number(expected);
    ApproxChain chain(writing.rounded);
    add(LocalizedString::sampleSize(), "n = " + N);
    add("", "");
    add(LocalizedString::expectedValue(), "E(X) = \\sum_{i=1}^{n} x_i \\cdot P(X = x_i)");
    add(LocalizedString::insert(), "= \\sum_{i=1}^{" + N + "} x_i \\cdot P(X = x_i)");
    add("", "= " + joined(count, [](auto i) {
                return "x_" + index1(i) + " \\cdot P(X = x_" + index1(i) + ")";
            }));
    add("",
        "= " + joined(count, [&](auto i) { return number(xs[i]) + " \\cdot " + number(ps[i]); }));
    std::vector<std::string> terms;
    for (const auto product : products) {
        terms.push_back(plainNumber(chain.round(product)));
    }
    add(LocalizedString::calculateVerb(),
        chain.sign() + joined(count, [&](auto i) { return terms[i]; }));
    add(LocalizedString::result(), "E(X) " + chain.sign() + " " + E);
    add("", "");
    add(LocalizedString::variance(), "\\sigma^2 = \\sum_{i=1}^{n} (x_i - E(X))^2 \\cdot P(X=x_i)");
    add(LocalizedString::insert(), "= \\sum_{i=1}^{" + N + "} (x_i - " + E + ")^2 \\cdot P(X=x_i)");
    add("", "= " + joined(count, [&](auto i) {
                return "(x_" + index1(i) + " - " + E + ")^2 \\cdot P(X=x_" + index1(i) + ")";
            }));
    add("", "= " + joined(count, [&](auto i) {
                return "(" + number(xs[i]) + " - " + E + ")^2 \\cdot " + number(ps[i]);
            }));
    terms.clear();
    for (std::size_t i = 0; i < count; ++i) {
        terms.push_back("(" + plainNumber(chain.round(deviations[i])) + ")^2 \\cdot " +
                        number(ps[i]));
    }
    add(LocalizedString::calculateVerb(),
        chain.sign() + joined(count, [&](auto i) { return terms[i]; }));
    terms.clear();
    for (std::size_t i = 0; i < count; ++i) {
        terms.push_back(number(chain.round(squares[i])) + " \\cdot " + number(ps[i]));
    }
    add("", chain.sign() + joined(count, [&](auto i) { return terms[i]; }));
    terms.clear();
    for (const auto w : weighted) {
        terms.push_back(number(chain.round(w)));
    }
    add("", chain.sign() + joined(count, [&](auto i) { return terms[i]; }));
    const auto V = number(chain.round(variance));
    add("", "\\sigma^2 " + chain.sign() + " " + V);
    add("", "");
    add(LocalizedString::standardDeviation(),
        "\\sigma = \\sqrt{ \\sum_{i=1}^{n} (x_i - E(X))^2 \\cdot P(X=x_i) }");
    add(LocalizedString::insert(), chain.sign() + " \\sqrt{ " + V + " }");
    add(LocalizedString::result(), "\\sigma " + chain.sign() + " " + number(chain.round(sigma)));
}

} // namespace quarvel
