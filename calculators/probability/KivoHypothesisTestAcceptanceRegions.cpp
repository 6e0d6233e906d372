// Modes A and B: the type I error of a given acceptance region, with the rewriting chains that
// turn P(X ∈ A) and P(X ∈ Ā) into cumulative probabilities.

#include "calculators/probability/KivoHypothesisTestTypeIError.h"
#include "calculators/probability/ProbabilityModelSupport.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"

#include <cctype>
#include <map>
#include <string_view>
#include <vector>

namespace quarvel {

namespace {

enum class ChainTitle { none, insert, convert, calculate };

struct ChainStep {
    ChainTitle title;
    std::string_view latex; // "$name" stands for the value of that name
};

using Chain = std::vector<ChainStep>;

// P(X < k1) + P(X > k2).
const Chain& twoTailChain() {
    static const Chain chain{
        {ChainTitle::insert, "= $D( X < $k1 ) + $D( X > $k2 )"},
        {ChainTitle::convert, "= \\color{#ff3333}{$D( X < $k1 )} + $D( X > $k2 )"},
        {ChainTitle::none, "= \\color{#009900}{$D( X \\leq $k1 - 1 )} + $D( X > $k2 )"},
        {ChainTitle::none, "= $D( X \\leq $k1 - 1 ) + \\color{#ff3333}{$D( X > $k2 )}"},
        {ChainTitle::none, "= $D( X \\leq $k1 - 1 ) + \\color{#009900}{(1 - $D( X \\leq $k2 ))}"},
        {ChainTitle::calculate,
         "= $D( X \\leq \\color{#ff3333}{$k1 - 1 }) + (1 - $D( X \\leq $k2 ))"},
        {ChainTitle::none, "= $D( X \\leq \\color{#009900}{$m}) + (1 - $D( X \\leq $k2 ))"},
        {ChainTitle::none, "= \\color{#ff3333}{$D( X \\leq $m)} + (1 - $D( X \\leq $k2 ))"},
        {ChainTitle::none, "$s1 \\color{#009900}{$t1} + (1 - $D( X \\leq $k2 ))"},
        {ChainTitle::none, "$s1 $t1 + (1 - \\color{#ff3333}{$D( X \\leq $k2 )})"},
        {ChainTitle::none, "$s12 $t1 + (1 - \\color{#009900}{$t2})"},
        {ChainTitle::none, "$s12 $t1 + \\color{#ff3333}{(1 - $t2)}"},
        {ChainTitle::none, "$s12 $t1 + \\color{#009900}{$c2}"},
        {ChainTitle::none, "$s12 \\color{#ff3333}{$t1 + $c2}"},
        {ChainTitle::none, "$s12 \\color{#009900}{$T}"},
    };
    return chain;
}

// P(k1 <= X <= k2) = P(X <= k2) − P(X <= k1 − 1); after the first value only "=".
const Chain& intervalChain() {
    static const Chain chain{
        {ChainTitle::insert, "= $D($k1 \\leq X \\leq $k2 )"},
        {ChainTitle::convert, "= \\color{#ff3333}{$D($k1 \\leq X \\leq $k2 )}"},
        {ChainTitle::none, "= \\color{#009900}{$D(X \\leq $k2 ) - $D(X < $k1)}"},
        {ChainTitle::none, "= $D(X \\leq $k2 ) - \\color{#ff3333}{$D(X < $k1)}"},
        {ChainTitle::none, "= $D(X \\leq $k2 ) - \\color{#009900}{$D(X \\leq $k1 - 1)}"},
        {ChainTitle::calculate, "= $D(X \\leq $k2 ) - $D(X \\leq \\color{#ff3333}{$k1 - 1})"},
        {ChainTitle::none, "= $D(X \\leq $k2 ) - $D(X \\leq \\color{#009900}{$m})"},
        {ChainTitle::none, "= \\color{#ff3333}{$D(X \\leq $k2 )} - $D(X \\leq $m)"},
        {ChainTitle::none, "$s2 \\color{#009900}{$t2} - $D(X \\leq $m)"},
        {ChainTitle::none, "= $t2 - \\color{#ff3333}{$D(X \\leq $m)}"},
        {ChainTitle::none, "= $t2 - \\color{#009900}{$t1}"},
        {ChainTitle::none, "= \\color{#ff3333}{$t2 - $t1}"},
        {ChainTitle::none, "= \\color{#009900}{$W}"},
    };
    return chain;
}

// P(X > k2) = 1 − P(X <= k2).
const Chain& upperTailChain() {
    static const Chain chain{
        {ChainTitle::insert, "= $D( X > $k2 )"},
        {ChainTitle::convert, "= \\color{#ff3333}{$D( X > $k2 )}"},
        {ChainTitle::none, "= \\color{#009900}{1 - $D( X \\leq $k2 )}"},
        {ChainTitle::calculate, "= 1 - \\color{#ff3333}{$D( X \\leq $k2 )}"},
        {ChainTitle::none, "$s2 1 - \\color{#009900}{$t2}"},
        {ChainTitle::none, "$s2 \\color{#ff3333}{1 - $t2}"},
        {ChainTitle::none, "$s2 \\color{#009900}{$c2}"},
    };
    return chain;
}

// P(X <= k2).
const Chain& atMostChain() {
    static const Chain chain{
        {ChainTitle::insert, "= $D(X \\leq $k2 )"},
        {ChainTitle::calculate, "= \\color{#ff3333}{$D(X \\leq $k2 )}"},
        {ChainTitle::none, "$s2 \\color{#009900}{$t2}"},
    };
    return chain;
}

// P(X < k1) = P(X <= k1 − 1).
const Chain& lowerTailChain() {
    static const Chain chain{
        {ChainTitle::insert, "= $D( X < $k1 )"},
        {ChainTitle::convert, "= \\color{#ff3333}{$D( X < $k1 )}"},
        {ChainTitle::none, "= \\color{#009900}{$D( X \\leq $k1 - 1 )}"},
        {ChainTitle::calculate, "= $D( X \\leq \\color{#ff3333}{$k1 - 1 })"},
        {ChainTitle::none, "= $D( X \\leq \\color{#009900}{$m})"},
        {ChainTitle::none, "= \\color{#ff3333}{$D( X \\leq $m)}"},
        {ChainTitle::none, "$s1 \\color{#009900}{$t1}"},
    };
    return chain;
}

// P(k1 <= X) = 1 − P(X <= k1 − 1); every step begins with "=".
const Chain& atLeastChain() {
    static const Chain chain{
        {ChainTitle::insert, "= $D($k1 \\leq X )"},
        {ChainTitle::convert, "= \\color{#ff3333}{$D($k1 \\leq X )}"},
        {ChainTitle::none, "= \\color{#009900}{1 - $D(X < $k1)}"},
        {ChainTitle::none, "= 1 - \\color{#ff3333}{$D(X < $k1)}"},
        {ChainTitle::none, "= 1 - \\color{#009900}{$D(X \\leq $k1 - 1)}"},
        {ChainTitle::calculate, "= 1 - $D(X \\leq \\color{#ff3333}{$k1 - 1})"},
        {ChainTitle::none, "= 1 - $D(X \\leq \\color{#009900}{$m})"},
        {ChainTitle::none, "= 1 - \\color{#ff3333}{$D(X \\leq $m)}"},
        {ChainTitle::none, "= 1 - \\color{#009900}{$t1}"},
        {ChainTitle::none, "= \\color{#ff3333}{1 - $t1}"},
        {ChainTitle::none, "= \\color{#009900}{$c1}"},
    };
    return chain;
}

std::string chainTitle(ChainTitle title) {
    switch (title) {
    case ChainTitle::insert:
        return LocalizedString::insert();
    case ChainTitle::convert:
        return LocalizedString::convert();
    case ChainTitle::calculate:
        return LocalizedString::calculateVerb();
    case ChainTitle::none:
        break;
    }
    return {};
}

using Values = std::map<std::string, std::string, std::less<>>;

// The template with every "$name" replaced by its value; a name runs over letters and digits.
std::string fillIn(std::string_view latex, const Values& values) {
    std::string text;
    std::size_t position = 0;
    while (position < latex.size()) {
        const auto dollar = latex.find('$', position);
        text.append(latex.substr(position, dollar - position));
        if (dollar == std::string_view::npos) {
            break;
        }
        std::size_t end = dollar + 1;
        while (end < latex.size() && std::isalnum(static_cast<unsigned char>(latex[end])) != 0) {
            ++end;
        }
        const auto name = latex.substr(dollar + 1, end - dollar - 1);
        if (const auto value = values.find(name); value != values.end()) {
            text += value->second;
        }
        position = end;
    }
    return text;
}

// How a shape of the acceptance region is worked out: which bounds it reads, its rejection region,
// p = P(X ∈ A) and α = P(X ∈ Ā) from f1 = P(X <= k1 − 1) and f2 = P(X <= k2), and its two chains.
struct ShapeRule {
    bool usesK1;
    bool usesK2;
    std::string_view rejectionRegion;
    double (*acceptance)(double f1, double f2);
    double (*error)(double f1, double f2);
    const Chain& (*chainForA)();
    const Chain& (*chainForComplement)();
};

double outsideProbability(double f1, double f2) {
    return f1 + (1.0 - f2);
}
double insideProbability(double f1, double f2) {
    return f2 - f1;
}
double atMostK2(double /*f1*/, double f2) {
    return f2;
}
double aboveK2(double /*f1*/, double f2) {
    return 1.0 - f2;
}
double belowK1(double f1, double /*f2*/) {
    return f1;
}
double atLeastK1(double f1, double /*f2*/) {
    return 1.0 - f1;
}

ShapeRule shapeRule(AcceptanceRegionShape shape) {
    using S = AcceptanceRegionShape;
    switch (shape) {
    case S::outside:
        return {true,
                true,
                "\\bar{A} = \\{$k1 \\leq X \\leq $k2 \\}",
                outsideProbability,
                insideProbability,
                twoTailChain,
                intervalChain};
    case S::between:
        return {true,
                true,
                "\\bar{A} = \\{X < $k1 \\} \\cup \\{ X > $k2 \\}",
                insideProbability,
                outsideProbability,
                intervalChain,
                twoTailChain};
    case S::above:
        return {false,          true,       "\\bar{A} = \\{X \\leq $k2 \\}", aboveK2, atMostK2,
                upperTailChain, atMostChain};
    case S::atMost:
        return {false,       true,          "\\bar{A} = \\{ X > $k2 \\}", atMostK2, aboveK2,
                atMostChain, upperTailChain};
    case S::below:
        return {true,           false,       "\\bar{A} = \\{$k1 \\leq X \\}", belowK1, atLeastK1,
                lowerTailChain, atLeastChain};
    case S::atLeast:
        return {true,         false,         "\\bar{A} = \\{X < $k1 \\}", atLeastK1, belowK1,
                atLeastChain, lowerTailChain};
    }
    return {false, false, {}, atMostK2, aboveK2, atMostChain, upperTailChain};
}

// "p = 0.10938 \; \hat{=} \; 10.938 \%" and its α twin.
std::string probabilityLine(std::string_view symbol, const std::string& relation, double value) {
    return std::string(symbol) + " " + relation + " " + numberLatex(value) + " \\; \\hat{=} \\; " +
           numberLatex(value * 100.0, "\\%");
}

} // namespace

void KivoHypothesisTestTypeIError::typeIErrorOutside() {
    writeTypeIError(AcceptanceRegionShape::outside);
}

void KivoHypothesisTestTypeIError::typeIErrorAbove() {
    writeTypeIError(AcceptanceRegionShape::above);
}

void KivoHypothesisTestTypeIError::typeIErrorBelow() {
    writeTypeIError(AcceptanceRegionShape::below);
}

void KivoHypothesisTestTypeIError::typeIErrorBetween() {
    writeTypeIError(AcceptanceRegionShape::between);
}

void KivoHypothesisTestTypeIError::typeIErrorAtMost() {
    writeTypeIError(AcceptanceRegionShape::atMost);
}

void KivoHypothesisTestTypeIError::typeIErrorAtLeast() {
    writeTypeIError(AcceptanceRegionShape::atLeast);
}

void KivoHypothesisTestTypeIError::writeTypeIError(AcceptanceRegionShape shape) {
    const ShapeRule rule = shapeRule(shape);
    const int trials = wholeNumberAt(nIndex);
    const double h0 = valueAt(h0Index);
    Values values{{"D", "P^{" + latexAt(nIndex) + "}_{" + latexAt(h0Index) + "}"}};

    // Each cumulative probability is rounded to five places and carries its own sign.
    ProbabilityRecord f1;
    ProbabilityRecord f2;
    if (rule.usesK1) {
        const int k1 = wholeNumberAt(k1Index);
        f1 = cumulativeBinomialProbability(k1 - 1, trials, decimalPlaces_, h0);
        values["k1"] = latexAt(k1Index);
        values["m"] = std::to_string(k1 - 1);
        values["t1"] = f1.text;
        values["s1"] = approximationSign(f1.isApproximate);
        values["c1"] = numberLatex(1.0 - f1.value);
    }
    if (rule.usesK2) {
        f2 = cumulativeBinomialProbability(wholeNumberAt(k2Index), trials, decimalPlaces_, h0);
        values["k2"] = latexAt(k2Index);
        values["t2"] = f2.text;
        values["s2"] = approximationSign(f2.isApproximate);
        values["c2"] = numberLatex(1.0 - f2.value);
    }
    const std::string relation = approximationSign(f1.isApproximate || f2.isApproximate);
    values["s12"] = relation;
    values["T"] = numberLatex(outsideProbability(f1.value, f2.value));
    values["W"] = numberLatex(insideProbability(f1.value, f2.value));
    const double p = rule.acceptance(f1.value, f2.value);
    const double alpha = rule.error(f1.value, f2.value);

    const auto writeChain = [&](const Chain& chain) {
        for (const auto& step : chain) {
            addStep(chainTitle(step.title), fillIn(step.latex, values));
        }
    };
    addStep(LocalizedString::rejectionRegion(), fillIn(rule.rejectionRegion, values));
    addStep(LocalizedString::quickSolution() + "#bold", probabilityLine("p", relation, p));
    addStep({}, probabilityLine("\\alpha", relation, alpha));
    addStep({}, {});
    addStep(LocalizedString::fullSolution() + "#bold", "p = P(X \\in A)");
    writeChain(rule.chainForA());
    addStep(LocalizedString::result(), probabilityLine("p", relation, p));
    addStep({}, {});
    addStep(LocalizedString::probabilityOfError(), "\\alpha = P(X \\in \\bar{A})");
    writeChain(rule.chainForComplement());
    addStep(LocalizedString::result(), probabilityLine("\\alpha", relation, alpha));
}

} // namespace quarvel
