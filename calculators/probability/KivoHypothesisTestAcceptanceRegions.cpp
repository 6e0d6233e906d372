// Modes A and B: the type I error of a given acceptance region, with the rewriting chains that
// turn P(X ∈ A) and P(X ∈ Ā) into cumulative probabilities.

#include "calculators/probability/BinomialTable.h"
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

// The latex view does not own its text; it stays valid because the chains point it at string
// literals.
struct ChainStep {
    ChainTitle title;
    std::string_view latex; // "$name" stands for the value of that name
};

using Chain = std::vector<ChainStep>;

// P(X < k1) + P(X > k2).
const Chain& twoTailChain() {
    // Built once on first use and shared by reference, since one chain serves A for one shape and
    // Ā for its opposite. Red marks the part about to be rewritten, and green marks what replaced
    // it on the next line. Keep such pairs together when inserting a line.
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

// P(k1 <= X <= k2) = P(X <= k2) − P(X <= k1 − 1).
const Chain& intervalChain() {
    // The lower bound is subtracted at k1 − 1 so that the outcome k1 itself stays counted: for k1
    // = 6 and k2 = 14, P(X <= 14) − P(X <= 5) leaves 6 to 14.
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
        {ChainTitle::none, "$s2 $t2 - \\color{#ff3333}{$D(X \\leq $m)}"},
        {ChainTitle::none, "$s12 $t2 - \\color{#009900}{$t1}"},
        {ChainTitle::none, "$s12 \\color{#ff3333}{$t2 - $t1}"},
        {ChainTitle::none, "$s12 \\color{#009900}{$W}"},
    };
    return chain;
}

// P(X > k2) = 1 − P(X <= k2).
const Chain& upperTailChain() {
    // The sign turns from a fixed "=" into $s2 at the first line that holds a computed number; the
    // lines above it are exact rewritings.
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
    // The event is already cumulative, so this chain goes from inserting to calculating with no
    // conversion.
    static const Chain chain{
        {ChainTitle::insert, "= $D(X \\leq $k2 )"},
        {ChainTitle::calculate, "= \\color{#ff3333}{$D(X \\leq $k2 )}"},
        {ChainTitle::none, "$s2 \\color{#009900}{$t2}"},
    };
    return chain;
}

// P(X < k1) = P(X <= k1 − 1).
const Chain& lowerTailChain() {
    // X takes whole values only, so the strict bound moves down by one: X < 6 becomes X <= 5, with
    // $m standing for the 5.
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

// P(k1 <= X) = 1 − P(X <= k1 − 1).
const Chain& atLeastChain() {
    // Two rewritings come before the calculation, first to the complement X < k1 and then to X <=
    // k1 − 1, so k1 = 6 ends in 1 − P(X <= 5).
    static const Chain chain{
        {ChainTitle::insert, "= $D($k1 \\leq X )"},
        {ChainTitle::convert, "= \\color{#ff3333}{$D($k1 \\leq X )}"},
        {ChainTitle::none, "= \\color{#009900}{1 - $D(X < $k1)}"},
        {ChainTitle::none, "= 1 - \\color{#ff3333}{$D(X < $k1)}"},
        {ChainTitle::none, "= 1 - \\color{#009900}{$D(X \\leq $k1 - 1)}"},
        {ChainTitle::calculate, "= 1 - $D(X \\leq \\color{#ff3333}{$k1 - 1})"},
        {ChainTitle::none, "= 1 - $D(X \\leq \\color{#009900}{$m})"},
        {ChainTitle::none, "= 1 - \\color{#ff3333}{$D(X \\leq $m)}"},
        {ChainTitle::none, "$s1 1 - \\color{#009900}{$t1}"},
        {ChainTitle::none, "$s1 \\color{#ff3333}{1 - $t1}"},
        {ChainTitle::none, "$s1 \\color{#009900}{$c1}"},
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
    // Reached for none: the step gets an empty title.
    return {};
}

using Values = std::map<std::string, std::string, std::less<>>;

// The template with every "$name" replaced by its value; a name runs over letters and digits.
std::string fillIn(std::string_view latex, const Values& values) {
    std::string text;
    std::size_t position = 0;
    while (position < latex.size()) {
        const auto dollar = latex.find('$', position);
        // Without a further "$" the length wraps to a huge number, which substr cuts to the end of
        // the text, so the tail is copied before the loop stops.
        text.append(latex.substr(position, dollar - position));
        if (dollar == std::string_view::npos) {
            break;
        }
        std::size_t end = dollar + 1;
        // The name ends at the first character that is neither letter nor digit, so "$s12 $t1"
        // reads s12 and not s1. A template must not put a letter or digit directly after a name.
        // The cast is needed because isalnum is undefined for negative char values.
        while (end < latex.size() && std::isalnum(static_cast<unsigned char>(latex[end])) != 0) {
            ++end;
        }
        const auto name = latex.substr(dollar + 1, end - dollar - 1);
        // The transparent comparator of Values lets find take the string_view without building a
        // string. An inserted value is not scanned again, so a "$" inside it would stay as it is.
        if (const auto value = values.find(name); value != values.end()) {
            text += value->second;
        }
        position = end;
    }
    return text;
}

// The events the shapes are made of, each with its complement.
enum class Event { outside, between, atMostK2, aboveK2, belowK1, atLeastK1 };

Event complementOf(Event event) {
    // The events form three pairs, and applying the function twice gives back the first event. The
    // last case leaves the switch so that the function ends in a return on every path.
    switch (event) {
    case Event::outside:
        return Event::between;
    case Event::between:
        return Event::outside;
    case Event::atMostK2:
        return Event::aboveK2;
    case Event::aboveK2:
        return Event::atMostK2;
    case Event::belowK1:
        return Event::atLeastK1;
    case Event::atLeastK1:
        break;
    }
    return Event::belowK1;
}

// P(X <= k1 − 1), P(X >= k1), P(X <= k2), P(X > k2) and P(k1 <= X <= k2), unrounded, each tail
// summed on its own in extended precision so that a tiny one keeps its digits.
struct Tails {
    // The order of these fields matters: writeTypeIError fills them by position, and as they share
    // one type a swap would still compile.
    long double belowK1 = 0;
    long double atLeastK1 = 0;
    long double atMostK2 = 0;
    long double aboveK2 = 0;
    long double between = 0;
};

long double probabilityOf(Event event, const Tails& tails) {
    switch (event) {
    case Event::outside:
        // Adding the tails gives a probability only while they do not overlap, that is for k1 <=
        // k2 + 1.
        return tails.belowK1 + tails.aboveK2;
    case Event::between:
        return tails.between;
    case Event::atMostK2:
        return tails.atMostK2;
    case Event::aboveK2:
        return tails.aboveK2;
    case Event::belowK1:
        return tails.belowK1;
    case Event::atLeastK1:
        break;
    }
    return tails.atLeastK1;
}

// An event's probability as shown, rounded to five places (a tiny one written a \cdot 10^{n},
// never 0), and as a percentage.
struct ShownEvent {
    ShownProbability probability;
    std::string percent; // "10.938 \%"
};

constexpr int shownPlaces = 5;

ShownEvent shownEvent(Event event, const Tails& tails) {
    const long double value = probabilityOf(event, tails);
    ShownEvent shown;
    // The complement is passed as its own sum and not as 1 − value, which would lose the digits of
    // a tiny one.
    shown.probability =
        shownProbability(value, probabilityOf(complementOf(event), tails), shownPlaces);
    // Multiplying by 100 moves the point two places, so three places of the percentage match five
    // of the probability. If no tiny form is returned, the percentage comes from the rounded
    // probability, so 0.04139 gives 4.139 and the two figures agree.
    shown.percent =
        tinyExtendedLatex(100 * value, shownPlaces - 2)
            .value_or(numberLatex(static_cast<double>(shown.probability.value) * 100.0)) +
        " \\%";
    return shown;
}

// How a shape of the acceptance region is worked out: which bounds it reads, its rejection region,
// the event p = P(X ∈ A) (α = P(X ∈ Ā) is its complement), and its two chains.
struct ShapeRule {
    // When a flag is false that input is not read and the names derived from it get no value, so
    // the chains of that rule must not use them.
    bool usesK1;
    bool usesK2;
    std::string_view rejectionRegion;
    Event acceptance;
    // Function pointers, so a chain is built only when a solution first needs it.
    const Chain& (*chainForA)();
    const Chain& (*chainForComplement)();
};

ShapeRule shapeRule(AcceptanceRegionShape shape) {
    using S = AcceptanceRegionShape;
    switch (shape) {
    case S::outside:
        // Opposite shapes use the same two chains with the roles swapped, as here and in the
        // between case. A change to one chain therefore shows up in both shapes.
        return {true,           true,         "\\bar{A} = \\{$k1 \\leq X \\leq $k2 \\}",
                Event::outside, twoTailChain, intervalChain};
    case S::between:
        return {true,           true,          "\\bar{A} = \\{X < $k1 \\} \\cup \\{ X > $k2 \\}",
                Event::between, intervalChain, twoTailChain};
    case S::above:
        return {false,          true,           "\\bar{A} = \\{X \\leq $k2 \\}",
                Event::aboveK2, upperTailChain, atMostChain};
    case S::atMost:
        return {false,           true,        "\\bar{A} = \\{ X > $k2 \\}",
                Event::atMostK2, atMostChain, upperTailChain};
    case S::below:
        return {true,           false,          "\\bar{A} = \\{$k1 \\leq X \\}",
                Event::belowK1, lowerTailChain, atLeastChain};
    case S::atLeast:
        return {true,         false,         "\\bar{A} = \\{X < $k1 \\}", Event::atLeastK1,
                atLeastChain, lowerTailChain};
    }
    // Reached only for a value that no case lists. It reads no bound, so k2 becomes n and p is P(X
    // <= n).
    return {false, false, {}, Event::atMostK2, atMostChain, upperTailChain};
}

// "p = 0.10938 \; \hat{=} \; 10.938 \%" and its α twin.
std::string probabilityLine(std::string_view symbol, const ShownEvent& value) {
    return std::string(symbol) + " " + approximationSign(value.probability.isApproximate) + " " +
           value.probability.latex + " \\; \\hat{=} \\; " + value.percent;
}

} // namespace

void KivoHypothesisTestTypeIError::typeIErrorOutside() {
    writeTypeIError(AcceptanceRegionShape::outside);
}

// The shape names the acceptance region, not the rejection region: here X > k2 is accepted and α
// is P(X <= k2).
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
    // D is the notation in front of each bracket: with n shown as 20 and H0 as 0.5, "$D( X > $k2
    // )" starts with P^{20}_{0.5}.
    Values values{{"D", "P^{" + latexAt(nIndex) + "}_{" + latexAt(h0Index) + "}"}};

    // Every probability is summed unrounded and rounded to five places where it is shown; each
    // line with a rounded value carries "≈".
    const BinomialTable table(trials, h0Index < allInputs_.size()
                                          ? typedProbability(allInputs_[h0Index])
                                          : TypedProbability{});
    // A bound the shape does not use takes the end of the range, 0 or n. Its outer tail, P(X <=
    // −1) or P(X > n), is then empty, so the sums for outside and between can be formed for all
    // shapes alike.
    const int k1 = rule.usesK1 ? wholeNumberAt(k1Index) : 0;
    const int k2 = rule.usesK2 ? wholeNumberAt(k2Index) : trials;
    // k1 belongs to the middle part, hence the split at k1 − 1. For k1 = 6 and k2 = 14 the sums
    // are P(X <= 5), P(X > 5), P(X <= 14), P(X > 14) and P(6 <= X <= 14).
    const Tails tails{table.extendedAtMost(k1 - 1), table.extendedMoreThan(k1 - 1),
                      table.extendedAtMost(k2), table.extendedMoreThan(k2),
                      table.extendedBetween(k1, k2)};
    bool rounded1 = false;
    bool rounded2 = false;
    if (rule.usesK1) {
        const ShownEvent t1 = shownEvent(Event::belowK1, tails);
        const ShownEvent c1 = shownEvent(Event::atLeastK1, tails);
        // One sign serves both numbers, because atLeastChain keeps $s1 while its line changes from
        // 1 − $t1 to $c1.
        rounded1 = t1.probability.isApproximate || c1.probability.isApproximate;
        values["k1"] = latexAt(k1Index);
        // Worked out from the whole number, whereas $k1 shows the input through latexAt. For k1 =
        // 0 this is -1.
        values["m"] = std::to_string(k1 - 1);
        values["t1"] = t1.probability.latex;
        values["s1"] = approximationSign(rounded1);
        values["c1"] = c1.probability.latex;
    }
    if (rule.usesK2) {
        const ShownEvent t2 = shownEvent(Event::atMostK2, tails);
        const ShownEvent c2 = shownEvent(Event::aboveK2, tails);
        rounded2 = t2.probability.isApproximate || c2.probability.isApproximate;
        values["k2"] = latexAt(k2Index);
        values["t2"] = t2.probability.latex;
        values["s2"] = approximationSign(rounded2);
        values["c2"] = c2.probability.latex;
    }
    const ShownEvent outside = shownEvent(Event::outside, tails);
    const ShownEvent between = shownEvent(Event::between, tails);
    // $s12 stands before lines that mix both bounds, so rounding in either bound or in a combined
    // result makes it "≈". A flag for an unused bound is still false and has no effect.
    values["s12"] = approximationSign(rounded1 || rounded2 || outside.probability.isApproximate ||
                                      between.probability.isApproximate);
    // Rounded from the unrounded sum, not added up from the shown terms, so the last place can
    // differ. With n = 20, H0 = 0.5, k1 = 6 and k2 = 14 both tails show 0.02069, yet their sum
    // 0.0413895 shows as 0.04139 and not 0.04138.
    values["T"] = outside.probability.latex;
    values["W"] = between.probability.latex;
    const ShownEvent p = shownEvent(rule.acceptance, tails);
    // α comes from its own sum and not from 1 − p, which keeps the digits of a small α.
    const ShownEvent alpha = shownEvent(complementOf(rule.acceptance), tails);

    // The lambda reads values by reference at the time of the call, so each name must be set
    // before the first chain is written.
    const auto writeChain = [&](const Chain& chain) {
        for (const auto& step : chain) {
            addStep(chainTitle(step.title), fillIn(step.latex, values));
        }
    };
    addStep(LocalizedString::rejectionRegion(), fillIn(rule.rejectionRegion, values));
    // The short answer comes first and is repeated as the result under each chain, from the same
    // ShownEvent, so the figures match.
    addStep(LocalizedString::quickSolution() + "#bold", probabilityLine("p", p));
    addStep({}, probabilityLine("\\alpha", alpha));
    addStep({}, {});
    addStep(LocalizedString::fullSolution() + "#bold", "p = P(X \\in A)");
    writeChain(rule.chainForA());
    addStep(LocalizedString::result(), probabilityLine("p", p));
    addStep({}, {});
    addStep(LocalizedString::probabilityOfError(), "\\alpha = P(X \\in \\bar{A})");
    // α gets a full derivation of its own: for the between shape p follows the interval chain and
    // α the two-tail chain.
    writeChain(rule.chainForComplement());
    addStep(LocalizedString::result(), probabilityLine("\\alpha", alpha));
}

} // namespace quarvel
