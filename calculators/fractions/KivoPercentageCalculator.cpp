/*
 * Works a percentage problem as a proportion of four terms whose last term is fixed at 100.
 * calculate() stores texts and tags in members, readInputs() turns them into terms and refuses a
 * zero that would become the divisor, then the gap is located, solved and written out as steps.
 * Each stage reads members that the one before has filled, so their order is fixed. The steps
 * collect in the output of the context and are copied into the solution last.
 */
#include "calculators/fractions/KivoPercentageCalculator.h"

#include "core/LocalizedString.h"

namespace quarvel {

namespace {

// Only the first three terms can be sought. The fourth, at index kFull, is a constant and has no
// field, text or tag.
constexpr std::size_t kQuantities = 3;
constexpr std::size_t kFull = 3;

} // namespace

KivoPercentageCalculator::KivoPercentageCalculator(CalculationContext& context)
    : outputHelper_(context.output), inputManager_(context.inputManager),
      mathOperation_(context.operation) {}

CalculationResult KivoPercentageCalculator::calculate(const std::optional<std::string>& partText,
                                                      std::int64_t partTag,
                                                      const std::optional<std::string>& wholeText,
                                                      std::int64_t wholeTag,
                                                      const std::optional<std::string>& percentText,
                                                      std::int64_t percentTag) {
    texts_ = {partText.value_or(""), wholeText.value_or(""), percentText.value_or("")};
    tags_ = {partTag, wholeTag, percentTag};
    // %0 to %2 stand for the three fields in the order of texts_; the localized text fills the
    // place of the fourth term.
    inputFormat_ = R"(\frac{%0}{%1} = \frac{%2}{)" + LocalizedString::pcFull() + "}";

    if (auto failure = readInputs()) {
        return std::move(*failure);
    }
    computeMissingValue();
    writeSolutionSteps();
    Solution solution;
    solution.steps = outputHelper_.solutionSteps;
    solution.summary = summaryLatex(texts_, missingInput_);
    return solution;
}

std::optional<InputFailure> KivoPercentageCalculator::readInputs() {
    const ProportionFields fields{
        {texts_.begin(), texts_.end()}, {tags_.begin(), tags_.end()}, inputFormat_, 2};
    if (auto failure = readProportionFields(inputManager_, fields, terms_, withFraction_)) {
        return failure;
    }
    terms_[kFull] = Digit(100.0, 1.0);
    // The sought whole is divided by the percentage, the sought percentage by the whole.
    const int missing = firstMissingTerm(terms_, kQuantities);
    if (missing == 1) {
        return zeroTerms(terms_, {2}, {tags_.begin(), tags_.end()});
    }
    if (missing == 2) {
        return zeroTerms(terms_, {1}, {tags_.begin(), tags_.end()});
    }
    // A sought part is whole · percentage / 100, so the divisor is the constant 100 and a zero in
    // either field is accepted here.
    return std::nullopt;
}

void KivoPercentageCalculator::computeMissingValue() {
    missingInput_ = firstMissingTerm(terms_, kQuantities);
    solution_ = solveProportion(terms_, missingInput_, mathOperation_, texts_);
}

void KivoPercentageCalculator::writeSolutionSteps() {
    if (!solution_) {
        return;
    }
    const std::array<std::string, 4> names{LocalizedString::pcPart(), LocalizedString::pcWhole(),
                                           LocalizedString::pcPercent(), LocalizedString::pcFull()};
    writeProportionSteps(outputHelper_, terms_, missingInput_, names, *solution_, texts_);
    // Comes after the steps, which are written while the sought term is still open.
    terms_[static_cast<std::size_t>(missingInput_)].copyValues(solution_->quotient);
}

std::string KivoPercentageCalculator::summaryLatex(const std::array<std::string, 3>& texts,
                                                   int missingInput) {
    // The sign is tested before the cast, and the bound leaves out index 3, since the hundred per
    // cent is never sought.
    if (missingInput < 0 || missingInput >= static_cast<int>(kQuantities)) {
        return {};
    }
    const auto latex = summaryTermsLatex({texts.begin(), texts.end()}, missingInput, "?");
    return "\\frac{" + latex[0] + "}{" + latex[1] + "} = \\frac{" + latex[2] + "}{100\\%}";
}

} // namespace quarvel
