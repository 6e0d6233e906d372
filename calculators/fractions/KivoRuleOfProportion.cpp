/*
 * Solves a/b = c/d for the term that is left empty. calculate() stores the four texts and tags,
 * readInputs() fills the terms and refuses zeros that the proportion can't take,
 * findMissingInput() locates the gap and solves for it, and addSolutionSteps() writes the steps
 * into the output of the context. The calls depend on members set by the previous ones, and a
 * failed reading ends the calculation before anything is solved.
 */
#include "calculators/fractions/KivoRuleOfProportion.h"

namespace quarvel {

namespace {

// The placeholders, letters, texts, tags and terms share one index: 0 for a up to 3 for d.
constexpr const char* kInputTemplate = R"(\frac{%0}{%1} = \frac{%2}{%3})";
const std::array<std::string, 4> kLetters{"a", "b", "c", "d"};

} // namespace

KivoRuleOfProportion::KivoRuleOfProportion(CalculationContext& context)
    : outputHelper_(context.output), inputManager_(context.inputManager),
      mathOperation_(context.operation) {}

CalculationResult
KivoRuleOfProportion::calculate(const std::optional<std::string>& aText, std::int64_t aTag,
                                const std::optional<std::string>& bText, std::int64_t bTag,
                                const std::optional<std::string>& cText, std::int64_t cTag,
                                const std::optional<std::string>& dText, std::int64_t dTag) {
    texts_ = {aText.value_or(""), bText.value_or(""), cText.value_or(""), dText.value_or("")};
    tags_ = {aTag, bTag, cTag, dTag};

    if (auto failure = readInputs()) {
        return std::move(*failure);
    }
    findMissingInput();
    addSolutionSteps();
    Solution solution;
    solution.steps = outputHelper_.solutionSteps;
    solution.summary = summaryLatex(texts_, missingInput_);
    return solution;
}

std::optional<InputFailure> KivoRuleOfProportion::readInputs() {
    const ProportionFields fields{
        {texts_.begin(), texts_.end()}, {tags_.begin(), tags_.end()}, kInputTemplate, 3};
    if (auto failure = readProportionFields(inputManager_, fields, terms_, withFraction_)) {
        return failure;
    }
    // b and d stand below a fraction line; a and c do too once b or d is sought, whose value
    // would be 0 otherwise. This takes in the term that the sought one is divided by.
    const int missing = firstMissingTerm(terms_, terms_.size());
    // Example: 2/b = 4/6 gives b = 2 · 6 / 4 = 3. Here c is the divisor, and a zero for a or d
    // would make b itself 0.
    const bool denominatorSought = missing == 1 || missing == 3;
    return zeroTerms(terms_,
                     denominatorSought ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{1, 3},
                     {tags_.begin(), tags_.end()});
}

void KivoRuleOfProportion::findMissingInput() {
    missingInput_ = firstMissingTerm(terms_, terms_.size());
    solution_ = solveProportion(terms_, missingInput_, mathOperation_, texts_);
}

void KivoRuleOfProportion::addSolutionSteps() {
    // Without a solution the terms stay as read, and missingInput_ isn't used as an index.
    if (!solution_) {
        return;
    }
    writeProportionSteps(outputHelper_, terms_, missingInput_, kLetters, *solution_, texts_);
    // The sought term is the exact quotient, constants and letters included.
    terms_[static_cast<std::size_t>(missingInput_)].copyValues(solution_->quotient);
}

std::string KivoRuleOfProportion::summaryLatex(const std::array<std::string, 4>& texts,
                                               int missingInput) {
    // A negative position becomes a very large unsigned number in this cast, so the single
    // comparison below also covers it and falls back to "?".
    const auto sought = static_cast<std::size_t>(missingInput);
    const auto latex = summaryTermsLatex({texts.begin(), texts.end()}, missingInput,
                                         sought < kLetters.size() ? kLetters[sought] : "?");
    return "\\frac{" + latex[0] + "}{" + latex[1] + "} = \\frac{" + latex[2] + "}{" + latex[3] +
           "}";
}

} // namespace quarvel
