// Modes C to F: the critical value k of a decision rule for a significance level α, found by
// walking the distribution function upward, and the two sets of outcomes it separates.

#include "calculators/probability/BinomialTable.h"
#include "calculators/probability/KivoHypothesisTestTypeIError.h"
#include "calculators/probability/ProbabilityModelSupport.h"
#include "core/KivoMathOperation.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "platform/foundation/LocalizedStrings.h"

#include <functional>
#include <string_view>
#include <utility>

namespace quarvel {

namespace {

// The places of the probabilities in the check lines.
constexpr int shownPlaces = 3;

// What every step of a decision rule reads of the inputs.
struct RuleInputs {
    std::string distribution; // B = P^{n}_{H0}
    std::string alphaLatex;
    std::string oneMinusAlphaLatex; // 1 − α worked out from the typed α: 1 − 1/3 is 2/3
    std::string nLatex;
    int trials = 0; // N
    double alpha = 0.0;
    TypedProbability h0; // p and q from the typed digits
};

// latex writes the input at an index as the steps show it.
RuleInputs ruleInputs(const std::vector<Digit>& inputs,
                      const std::function<std::string(std::size_t)>& latex, int trials,
                      const KivoMathOperation& operation) {
    const auto value = [&inputs](std::size_t index) {
        return index < inputs.size() ? inputs[index].value().value_or(0.0) : 0.0;
    };
    RuleInputs rule;
    rule.nLatex = latex(4);
    rule.distribution = "P^{" + rule.nLatex + "}_{" + latex(1) + "}";
    rule.alphaLatex = latex(0);
    rule.trials = trials;
    rule.alpha = value(0);
    if (inputs.size() > 1) {
        rule.h0 = typedProbability(inputs[1]);
    }
    const auto oneMinusAlpha =
        inputs.empty() ? std::nullopt : operation.subtract(Digit(1.0, 1.0), inputs[0]).result;
    rule.oneMinusAlphaLatex = oneMinusAlpha && oneMinusAlpha->z ? digitLatex(*oneMinusAlpha)
                                                                : numberLatex(1 - rule.alpha);
    return rule;
}

// P(X <= j) as the check lines show it (a tiny one written a \cdot 10^{n}, never 0).
ShownProbability cumulativeAt(const BinomialTable& table, int index) {
    return shownProbability(table.extendedAtMost(index), table.extendedMoreThan(index),
                            shownPlaces);
}

// A probability within the level α; a sum that equals α in exact arithmetic may miss it in the
// last bits, and α = 0 admits only a true 0.
bool withinLevel(double probability, double alpha) {
    return probability <= alpha * (1 + 1e-12);
}

// Where the walk up the distribution function stopped: the first index whose cumulative
// probability met the condition, or N + 1 when none did, with the probabilities at that index
// and the one before (none before the first index).
struct SearchStop {
    int index = 0;
    std::optional<ShownProbability> atIndex;
    std::optional<ShownProbability> before;
};

// The walk from `first`: 0, or -1 where k - 1 is searched (P(X <= -1) = 0), so that k = 0 is
// found like every other k.
SearchStop search(const RuleInputs& rule, int first,
                  const std::function<bool(double atMost, double moreThan)>& stopsAt) {
    const BinomialTable table(rule.trials, rule.h0);
    SearchStop stop;
    // Only the two indices either side of the stop are written, so only they are shown.
    for (int index = first; index <= rule.trials; ++index) {
        if (stopsAt(table.atMost(index), table.moreThan(index))) {
            stop.index = index;
            stop.atIndex = cumulativeAt(table, index);
            break;
        }
    }
    if (!stop.atIndex) {
        stop.index = rule.trials + 1;
    }
    if (stop.index > first) {
        stop.before = cumulativeAt(table, stop.index - 1);
    }
    return stop;
}

enum class Bound { alpha, oneMinusAlpha };

// B (X \leq j) ≈ 0.021 \leq 0.05 with a green tick when it holds, a red cross when it fails.
std::string checkLine(const RuleInputs& rule, int index, const ShownProbability& cumulative,
                      Bound bound, bool holds) {
    const std::string shown = approximationSign(cumulative.isApproximate) + " " + cumulative.latex;
    const std::string comparison =
        bound == Bound::alpha ? " \\leq " + rule.alphaLatex : " \\geq " + rule.oneMinusAlphaLatex;
    const std::string mark = holds ? "#009900}{\\sqrt{}}" : "#ff3333}{\\times}";
    return rule.distribution + " (X \\leq " + std::to_string(index) + ") " + shown + comparison +
           " \\quad \\color{" + mark;
}

// "A_{1} = \{ 0, ..., 5 \}", "A_{2} = \{ 20 \}"; absent for an empty set. A bound equal to N is
// written as n was typed.
std::optional<std::string> setLine(const RuleInputs& rule, std::string_view name, int first,
                                   int last) {
    if (first > last) {
        return std::nullopt;
    }
    const auto bound = [&rule](int value) {
        return value == rule.trials ? rule.nLatex : std::to_string(value);
    };
    std::string line = std::string(name) + " = \\{ " + bound(first);
    if (last != first) {
        line += ", ..., " + bound(last);
    }
    return line + " \\}";
}

// Appends the steps of one decision rule.
class RuleWriter {
public:
    RuleWriter(KivoStringOutput& output, RuleInputs rule)
        : output_(output), rule_(std::move(rule)) {}

    const RuleInputs& rule() const { return rule_; }

    void add(std::string title, std::string latex) {
        output_.addStep(std::move(title), std::move(latex));
    }
    void addSet(std::string_view name, int first, int last) {
        if (auto line = setLine(rule_, name, first, last)) {
            add({}, std::move(*line));
        }
    }
    // A step that is a sentence, not a formula.
    void addMessage(std::string title, const std::string& key) {
        output_.solutionSteps.push_back({{std::string(solutionStepKey::title), std::move(title)},
                                         {std::string(solutionStepKey::messageString),
                                          platform::Strings::shared().localized(key)}});
    }

private:
    KivoStringOutput& output_;
    RuleInputs rule_;
};

// Modes C and D: the search for P(X <= ...) > α from `first` and its check lines, the last
// index within α with a tick and the first beyond it with a cross. Returns that first index, or
// N + 1.
int searchFromBelow(RuleWriter& writer, int first) {
    const RuleInputs& rule = writer.rule();
    const SearchStop stop = search(rule, first, [alpha = rule.alpha](double atMost, double) {
        return !withinLevel(atMost, alpha);
    });
    if (!stop.before) {
        writer.add(LocalizedString::calculateVerb(),
                   checkLine(rule, stop.index, *stop.atIndex, Bound::alpha, false));
        return stop.index;
    }
    writer.add(LocalizedString::calculateVerb(),
               checkLine(rule, stop.index - 1, *stop.before, Bound::alpha, true));
    if (stop.atIndex) {
        writer.add({}, checkLine(rule, stop.index, *stop.atIndex, Bound::alpha, false));
    }
    return stop.index;
}

// Modes E and F: the search for P(X <= ...) >= 1 − α from `first` and its check lines. P(X <= N)
// is 1, so the search ends at N at the latest; should no index qualify (a level the checks
// refuse), the line for N fails and the search ends at N.
int searchFromAbove(RuleWriter& writer, int first) {
    const RuleInputs& rule = writer.rule();
    // P(X <= j) >= 1 − α holds when P(X > j) <= α, which keeps its digits near 1.
    const SearchStop stop = search(rule, first, [alpha = rule.alpha](double, double moreThan) {
        return withinLevel(moreThan, alpha);
    });
    if (!stop.atIndex) {
        writer.add({}, checkLine(rule, rule.trials, *stop.before, Bound::oneMinusAlpha, false));
        return rule.trials;
    }
    if (stop.before) {
        writer.add({}, checkLine(rule, stop.index - 1, *stop.before, Bound::oneMinusAlpha, false));
    }
    writer.add({}, checkLine(rule, stop.index, *stop.atIndex, Bound::oneMinusAlpha, true));
    return stop.index;
}

// Modes E and F: 1 − P(X <= bound) <= α turned into P(X <= bound) >= 1 − α and filled in.
void writeComplementRewriting(RuleWriter& writer, const std::string& bound,
                              std::string firstTitle) {
    const RuleInputs& rule = writer.rule();
    const std::string probability = "P (X \\leq " + bound + ")";
    writer.add(std::move(firstTitle), "1 - " + probability + " \\leq \\alpha \\quad | -1");
    writer.add({}, "- " + probability + " \\leq \\alpha - 1 \\quad | \\cdot (-1)");
    writer.add({}, probability + " \\geq 1 - \\alpha");
    writer.add(LocalizedString::insert(),
               rule.distribution + " (X \\leq " + bound + ") \\geq 1 - " + rule.alphaLatex);
    writer.add(LocalizedString::calculateVerb(),
               rule.distribution + " (X \\leq " + bound + ") \\geq " + rule.oneMinusAlphaLatex);
}

// k from the k - 1 the search found: "k - 1 = 5 | +1", "k = 5 + 1".
void writeOneAdded(RuleWriter& writer, int kMinusOne) {
    writer.add({}, "k - 1 = " + std::to_string(kMinusOne) + " \\quad | +1");
    writer.add({}, "k = " + std::to_string(kMinusOne) + " + 1");
}

} // namespace

void KivoHypothesisTestTypeIError::criticalValueAtMost() {
    RuleWriter writer(output_, ruleInputs(
                                   allInputs_, [this](std::size_t index) { return latexAt(index); },
                                   wholeNumberAt(nIndex), operation_));
    const RuleInputs& rule = writer.rule();
    writer.add(LocalizedString::insert(),
               rule.distribution + " (X \\leq k) \\leq " + rule.alphaLatex);
    const int i = searchFromBelow(writer, 0);
    if (i == 0) {
        // Already P(X <= 0) exceeds α: no outcome may be rejected.
        writer.addMessage(LocalizedString::result(), "noCriticalValue");
        writer.addSet("A_{2}", 0, rule.trials);
        return;
    }
    const int k = i - 1;
    writer.add(LocalizedString::result(), "k = " + std::to_string(k));
    writer.add({},
               rule.distribution + " (X \\leq " + std::to_string(k) + ") \\leq " + rule.alphaLatex);
    writer.addSet("A_{1}", 0, k);
    writer.addSet("A_{2}", k + 1, rule.trials);
}

void KivoHypothesisTestTypeIError::criticalValueBelow() {
    RuleWriter writer(output_, ruleInputs(
                                   allInputs_, [this](std::size_t index) { return latexAt(index); },
                                   wholeNumberAt(nIndex), operation_));
    const RuleInputs& rule = writer.rule();
    writer.add(LocalizedString::convert(), "P (X \\leq k - 1) \\leq \\alpha");
    writer.add(LocalizedString::insert(),
               rule.distribution + " (X \\leq k - 1) \\leq " + rule.alphaLatex);
    // P(X < 0) = 0 is within every level, so k is at least 0; with α = 1 it is N + 1.
    const int k = searchFromBelow(writer, -1);
    writeOneAdded(writer, k - 1);
    writer.add(LocalizedString::result(), "k = " + std::to_string(k));
    // This line has always shown "=" after B; solutions keep reading the same.
    writer.add({},
               rule.distribution + " = (X < " + std::to_string(k) + ") \\leq " + rule.alphaLatex);
    writer.addSet("A_{1}", 0, k - 1);
    writer.addSet("A_{2}", k, rule.trials);
}

void KivoHypothesisTestTypeIError::criticalValueAtLeast() {
    RuleWriter writer(output_, ruleInputs(
                                   allInputs_, [this](std::size_t index) { return latexAt(index); },
                                   wholeNumberAt(nIndex), operation_));
    const RuleInputs& rule = writer.rule();
    writer.add(LocalizedString::convert(), "1 - P (X < k) \\leq \\alpha");
    writeComplementRewriting(writer, "k - 1", {});
    // P(X >= 0) = 1 is within α = 1: there k = 0, found at k - 1 = -1.
    const int i = searchFromAbove(writer, -1);
    const int k = i + 1;
    writeOneAdded(writer, i);
    std::string result = "k = " + std::to_string(k);
    if (k > rule.trials) {
        result += " \\leq " + rule.nLatex + " = n \\quad \\color{#ff3333}{\\times}";
    }
    writer.add(LocalizedString::result(), result);
    if (k <= rule.trials) {
        writer.add({}, rule.distribution + " (X \\geq " + std::to_string(k) + ") \\leq " +
                           rule.alphaLatex);
        writer.addSet("A_{1}", k, rule.trials);
    }
    writer.addSet("A_{2}", 0, k - 1);
}

void KivoHypothesisTestTypeIError::criticalValueAbove() {
    RuleWriter writer(output_, ruleInputs(
                                   allInputs_, [this](std::size_t index) { return latexAt(index); },
                                   wholeNumberAt(nIndex), operation_));
    const RuleInputs& rule = writer.rule();
    writeComplementRewriting(writer, "k", LocalizedString::convert());
    const int k = searchFromAbove(writer, 0);
    writer.add(LocalizedString::result(), "k = " + std::to_string(k));
    writer.add({}, rule.distribution + " (X > " + std::to_string(k) + ") \\leq " + rule.alphaLatex);
    if (k < rule.trials) {
        writer.addSet("A_{1}", k + 1, rule.trials);
    } else {
        writer.add({}, "n = " + rule.nLatex + " \\geq X > " + std::to_string(rule.trials) +
                           " \\quad \\color{#ff3333}{\\times}");
    }
    writer.addSet("A_{2}", 0, k);
}

} // namespace quarvel
