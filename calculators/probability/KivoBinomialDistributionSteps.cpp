// The solution steps of the binomial distribution calculator.

#include "calculators/combinatorics/CountingSupport.h"
#include "calculators/probability/BinomialTable.h"
#include "calculators/probability/KivoBinomialDistribution.h"
#include "calculators/probability/ProbabilityModelSupport.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace quarvel {

namespace {

// std::hash<long double> takes the value apart with frexp, which costs more than writing a
// short number; the 80 bits of an x87 value hash for a fraction of that. 0 and -0 are one key.
struct LongDoubleHash {
    std::size_t operator()(long double value) const {
        if constexpr (std::numeric_limits<long double>::digits == 64) {
            if (value == 0) {
                return 0;
            }
            std::uint64_t mantissa = 0;
            std::uint16_t exponent = 0;
            std::memcpy(&mantissa, &value, sizeof mantissa);
            std::memcpy(&exponent, reinterpret_cast<const char*>(&value) + sizeof mantissa,
                        sizeof exponent);
            const std::uint64_t mixed =
                (mantissa ^ (std::uint64_t{exponent} << 47)) * 0x9E3779B97F4A7C15ULL;
            return static_cast<std::size_t>(mixed ^ (mixed >> 32));
        } else {
            return std::hash<long double>{}(value);
        }
    }
};

// The numbers a calculation writes, each written once: the long lists repeat many values. A
// value is rounded to the places, and one that is not 0 but would read 0 is written
// a \cdot 10^{n}, in extended precision so that it keeps its power of ten below a double's range.
class NumberTexts {
public:
    explicit NumberTexts(int places) : places_(places) {}

    const ShownNumber& operator()(long double value) {
        const auto [entry, isNew] = texts_.try_emplace(value);
        if (isNew) {
            entry->second = placedNumber(value, places_);
            if (entry->second.value == 0 && value != 0) {
                entry->second = writtenNumber(value, NumberStyle::steps(0));
            }
        }
        return entry->second;
    }

private:
    int places_;
    std::unordered_map<long double, ShownNumber, LongDoubleHash> texts_;
};

// P(X = j) as a line shows it: the rounded value, or the value itself where that would read 0.
struct ShownTerm {
    long double value = 0;
    std::string text;
    bool isApproximate = false;
};

} // namespace

// What the steps write, computed once from the checked inputs.
struct KivoBinomialDistribution::Values {
    std::string K, N, P;
    int k = 0;
    int n = 0;
    double p = 0;
    long double preciseP = 0;
    long double preciseQ = 1;
    BinomialTable table{0, 0.0};
    std::vector<std::string> outcomes; // 0 ... n as LaTeX, written once for every line
    mutable NumberTexts numberTexts{5};
    std::vector<ShownTerm> terms; // P_0 ... P_n as shown, 5 places
    bool sumTermRounded = false;  // a term of the sum P_0 + ... + P_k was rounded
    bool anyTermRounded = false;
    ShownProbability sum;        // P(X <= k), summed unrounded
    ShownProbability complement; // P(X > k), summed on its own
};

namespace {

using counting::appendParts;
using counting::bold;

std::string bareNumber(double value) {
    return numberLatex(value, {}, {}, {}, 10, true, true);
}

// P(X = j) as the sum lines show it; the other outcomes' share tells a true 1 from a rounded one.
ShownTerm shownTerm(const BinomialTable& table, int j, int places) {
    const ShownProbability shown = shownProbability(
        table.extendedTerm(j), table.extendedAtMost(j - 1) + table.extendedMoreThan(j), places);
    return {shown.value, shown.latex, shown.isApproximate};
}

// "+" between the terms of a sum line, never before the first.
std::string_view plus(int j) {
    return j == 0 ? "" : "+";
}

} // namespace

void KivoBinomialDistribution::writeSolutionSteps(std::int64_t mode) {
    Values values;
    values.numberTexts = NumberTexts(decimalPlaces_);
    const auto typed = [this](std::size_t index) {
        return typedInputLatex(digitLatex(allInputs_.at(index)), typedText(index));
    };
    values.K = typed(0);
    values.N = typed(1);
    values.P = typed(2);
    values.k = wholeCount(allInputs_[0]);
    values.n = wholeCount(allInputs_[1]);
    values.p = allInputs_[2].value().value_or(0.0);
    // p and q from the typed digits: for p = 0.999999999999, q is 10^-12.
    const Digit& p = allInputs_[2];
    const auto probability = typedProbability(p);
    values.preciseP = probability.p;
    values.preciseQ = probability.q;
    values.table = BinomialTable(values.n, probability);
    for (int j = 0; j <= values.n; ++j) {
        // A count's digits as numberLatex writes them, without a formatter call for each.
        values.outcomes.push_back(std::to_string(j));
        values.terms.push_back(shownTerm(values.table, j, decimalPlaces_));
        values.anyTermRounded = values.anyTermRounded || values.terms.back().isApproximate;
        if (j <= values.k) {
            values.sumTermRounded = values.sumTermRounded || values.terms.back().isApproximate;
        }
    }
    values.sum = shownProbability(values.table.extendedAtMost(values.k),
                                  values.table.extendedMoreThan(values.k), decimalPlaces_);
    values.complement = shownProbability(values.table.extendedMoreThan(values.k),
                                         values.table.extendedAtMost(values.k), decimalPlaces_);

    writeProbabilitySteps(mode, values);
    writeMomentSteps(values);
    if (mode == atMostMode || mode == moreThanMode) {
        writeDistributionList(mode, values);
    }
    addStep({}, {});
}

void KivoBinomialDistribution::writeProbabilitySteps(std::int64_t mode, const Values& v) {
    const bool complementary = mode == moreThanMode;
    const std::string S1 = approximationSign(v.sumTermRounded);
    const std::string sumSign = approximationSign(v.sum.isApproximate);
    const std::string& sumText = v.sum.latex;
    const std::string atMost = "P(" + v.N + ", " + v.P + ",  X \\leq " + v.K + ")";
    const std::string moreThan = "P(" + v.N + ", " + v.P + ",  X > " + v.K + ")";
    const std::string complementFormula = "P(n, p,  X > k) = 1 - P(n, p,  X\\leq k)";

    if (complementary) {
        addStep({}, complementFormula);
    }
    addStep({}, {});
    addStep(bold(LocalizedString::probability()),
            "P(n, p,  X\\leq k) = \\sum_{i=0}^{k} \\binom{n}{i} \\cdot p^i \\cdot (1-p)^{n-i}");
    // p in scientific form is bracketed, so that its exponent reads as its.
    const std::string base = powerBase(v.P);
    addStep(LocalizedString::insert(), atMost + " = \\sum_{i=0}^{" + v.K + "} \\binom{" + v.N +
                                           "}{i} \\cdot " + base + "^i \\cdot (1-" + v.P + ")^{" +
                                           v.N + "-i}");
    // Exponents in braces, so that a two-digit j stays one exponent.
    std::string terms =
        "= \\binom{" + v.N + "}{0} \\cdot " + base + "^0 \\cdot (1-" + v.P + ")^{" + v.N + "-0}";
    std::string values = S1 + " " + v.terms[0].text;
    for (int j = 1; j <= v.k && j <= v.n; ++j) {
        const std::string& J = v.outcomes[static_cast<std::size_t>(j)];
        appendParts(terms, {"+ \\binom{", v.N, "}{", J, "} \\cdot ", base, "^{", J, "} \\cdot (1-",
                            v.P, ")^{", v.N, "-", J, "}"});
        appendParts(values, {"+ ", v.terms[static_cast<std::size_t>(j)].text});
    }
    addStep(LocalizedString::calculateVerb(), terms);
    addStep({}, values);
    addStep(LocalizedString::result(), atMost + " " + sumSign + " " + sumText);
    addStep({}, {});
    if (complementary) {
        addStep(bold(LocalizedString::complementaryProbability()), complementFormula);
        addStep(LocalizedString::insert(),
                moreThan + " = 1 - P(" + v.N + ", " + v.P + ",  X\\leq " + v.K + ")");
        addStep(LocalizedString::calculateVerb(), moreThan + " " + sumSign + " 1 - " + sumText);
        addStep(LocalizedString::result(), moreThan + " " +
                                               approximationSign(v.complement.isApproximate) + " " +
                                               v.complement.latex);
        addStep({}, {});
    }
}

void KivoBinomialDistribution::writeMomentSteps(const Values& v) {
    const std::string S3 = approximationSign(v.anyTermRounded);
    const auto term = [&v](int j) -> const ShownTerm& {
        return v.terms[static_cast<std::size_t>(j)];
    };
    // Results as the rule writes them, a value too small for the places as a \cdot 10^{n}.
    const NumberStyle style = NumberStyle::steps(decimalPlaces_);

    // The moments of the unrounded distribution, n·p and n·p·(1 − p); the sums below show the
    // rounded terms on the way to them.
    const long double n = allInputs_[1].value().value_or(0.0);
    const ShownNumber expected = writtenNumber(n * v.preciseP, style);
    const ShownNumber variance = writtenNumber(n * v.preciseP * v.preciseQ, style);
    const ShownNumber deviation =
        writtenNumber(std::sqrt(std::max(n * v.preciseP * v.preciseQ, 0.0L)), style);

    // Expected value, summed over the outcomes.
    std::string named = "= 0 \\cdot P(X=0)";
    std::string products = S3 + " ";
    std::string productValues = S3 + " " + " " + v.numberTexts(term(0).value * 0).latex;
    for (int j = 0; j <= v.n; ++j) {
        const std::string& J = v.outcomes[static_cast<std::size_t>(j)];
        if (j > 0) {
            appendParts(named, {"+ ", J, " \\cdot P(X=", J, ")"});
            appendParts(productValues, {"+ ", v.numberTexts(term(j).value * j).latex});
        }
        appendParts(products, {plus(j), " ", J, " \\cdot ", term(j).text});
    }
    addStep(bold(LocalizedString::expectedValue()), "E(X) = \\sum_{k=0}^{n} k \\cdot P(X = k)");
    addStep(LocalizedString::insert(), "E(X) = \\sum_{k=0}^{" + v.N + "} k \\cdot P(X = k)");
    addStep({}, named);
    addStep({}, products);
    addStep(LocalizedString::calculateVerb(), productValues);
    addStep(LocalizedString::result(), "E(X) " + relationAndNumber(expected));
    addStep({}, {});

    // Expected value by n · p.
    addStep(LocalizedString::quickSolution(), "E(X) = n \\cdot p");
    addStep({}, "= " + v.N + " \\cdot " + v.P);
    addStep(LocalizedString::result(), "E(X) " + relationAndNumber(expected));
    addStep({}, {});

    // Variance, summed over the outcomes with E(X) as shown: a rounded E(X) makes every line
    // from the first one on approximate, and each line computes with what the one before shows.
    const std::string EQ = expected.latex;
    const std::string withE(relationLatex(expected.isExact));
    const std::string S4 = approximationSign(v.anyTermRounded || !expected.isExact);
    bool squareRounded = false;
    bool shareRounded = false;
    std::string namedSquares = withE + " (0 - " + EQ + ")^2 \\cdot P(X = 0)";
    std::string squares = S4 + " ";
    std::string deviations = S4 + " ";
    std::string squaredValues;
    std::string weighted;
    for (int j = 0; j <= v.n; ++j) {
        const std::string& J = v.outcomes[static_cast<std::size_t>(j)];
        const double difference = j - expected.value;
        const ShownNumber& square =
            v.numberTexts(static_cast<long double>(difference) * difference);
        const ShownNumber& share = v.numberTexts(square.value * term(j).value);
        squareRounded = squareRounded || !square.isExact;
        shareRounded = shareRounded || !share.isExact;
        if (j > 0) {
            appendParts(namedSquares, {"+ (", J, " - ", EQ, ")^2 \\cdot P(X = ", J, ")"});
        }
        appendParts(squares, {plus(j), " (", J, " - ", EQ, ")^2 \\cdot ", term(j).text});
        appendParts(deviations,
                    {plus(j), " (",
                     tinyNumberLatex(difference, decimalPlaces_).value_or(bareNumber(difference)),
                     ")^2 \\cdot ", term(j).text});
        appendParts(squaredValues, {plus(j), " ", square.latex, " \\cdot ", term(j).text});
        appendParts(weighted, {plus(j), " ", share.latex});
    }
    const bool squaresApproximate = v.anyTermRounded || !expected.isExact || squareRounded;
    addStep(bold(LocalizedString::variance()),
            "Var(X) = \\sum_{k=0}^{n} (k - E(X))^2 \\cdot P(X = k)");
    addStep(LocalizedString::insert(),
            "Var(X) " + withE + " \\sum_{k=0}^{" + v.N + "} (k - " + EQ + ")^2 \\cdot P(X = k)");
    addStep({}, namedSquares);
    addStep({}, squares);
    addStep(LocalizedString::calculateVerb(), deviations);
    addStep({}, approximationSign(squaresApproximate) + " " + squaredValues);
    addStep({}, approximationSign(squaresApproximate || shareRounded) + " " + weighted);
    addStep(LocalizedString::result(), "Var(X) " + relationAndNumber(variance));
    addStep({}, {});

    // Variance by n · p · (1 − p), and the standard deviation from the variance as shown.
    addStep(LocalizedString::quickSolution(), "Var(X) = n \\cdot p \\cdot (1-p)");
    addStep({}, "= " + v.N + " \\cdot " + v.P + " \\cdot (1-" + v.P + ")");
    addStep(LocalizedString::result(), "Var(X) " + relationAndNumber(variance));
    addStep({}, {});
    addStep(bold(LocalizedString::standardDeviation()), "\\sigma = \\sqrt{Var(X)}");
    addStep({}, std::string(relationLatex(variance.isExact)) + " \\sqrt{" + variance.latex + "}");
    addStep(LocalizedString::result(), "\\sigma " + relationAndNumber(deviation));
    addStep({}, {});
}

void KivoBinomialDistribution::writeDistributionList(std::int64_t mode, const Values& v) {
    const bool complementary = mode == moreThanMode;
    const std::string relation = complementary ? "X > " : "X \\leq ";
    // F(i) is P(X ≤ i); the falling values P(X > i) go by their own name.
    const auto line = [&](int i) {
        const std::string& I = v.outcomes[static_cast<std::size_t>(i)];
        std::string text;
        if (complementary) {
            appendParts(text, {"P(", relation, I, ")"});
        } else {
            appendParts(text, {"F(", I, ")"});
        }
        appendParts(text, {" = P(", v.N, ", ", v.P, ",  ", relation, I, ") "});
        return text;
    };
    // Each value summed unrounded, over its own side of the distribution.
    const auto shown = [&](int i) {
        const long double below = v.table.extendedAtMost(i);
        const long double above = v.table.extendedMoreThan(i);
        return complementary ? shownProbability(above, below, decimalPlaces_)
                             : shownProbability(below, above, decimalPlaces_);
    };
    const auto valueLine = [&](int i) {
        const ShownProbability value = shown(i);
        std::string text = line(i);
        appendParts(text, {approximationSign(value.isApproximate), " ", value.latex});
        return text;
    };
    addStep(complementary ? LocalizedString::moreResults() : bold(LocalizedString::moreResults()),
            valueLine(0));
    if (v.k < 1) {
        return;
    }
    for (int i = 1; i <= v.n; ++i) {
        addStep({}, valueLine(i));
    }
}

} // namespace quarvel
