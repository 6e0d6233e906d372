/*
 * Turns the typed k and n into the worked solution of n! or of n over k. calculate parses and
 * checks the texts, keeps the numbers in allInputs_ and lets one of the two step writers append to
 * the shared output_, from which it copies the solution. The writers read the numbers through k()
 * and n() and check no limits themselves, so they must run after calculate's checks.
 */
#include "calculators/combinatorics/KivoBinomialCoefficient.h"

#include "calculators/combinatorics/CoefficientSteps.h"
#include "calculators/combinatorics/CountingSupport.h"
#include "core/InputFailure.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"

namespace quarvel {

using namespace counting;

KivoBinomialCoefficient::KivoBinomialCoefficient(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

void KivoBinomialCoefficient::add(std::string title, std::string latex) {
    output_.addStep(std::move(title), std::move(latex));
}

CalculationResult KivoBinomialCoefficient::calculate(const std::optional<std::string>& kText,
                                                     const std::string& kId,
                                                     const std::optional<std::string>& nText,
                                                     const std::string& nId, std::int64_t mode) {
    // k stands before n here, in the texts below and in k() and n(). The %0 and %1 of the
    // templates follow the same order, so all of these must change together.
    const std::vector<std::string> ids{kId, nId};
    const auto inputTemplate = mode == 0 ? "n = %1" : mode == 1 ? R"(n = %1 \quad k = %0)" : "";
    auto parsed = parseCounts(inputManager_, {kText.value_or(""), nText.value_or("")}, ids,
                              inputTemplate, mode == 0 ? 1 : 2);
    if (!parsed) {
        return parsed.error();
    }
    allInputs_ = std::move(parsed.value());
    // Only n counts in mode 0; a k there would be a second field filled instead of n.
    if (!n().z) {
        return InputFailure::withIds(InputError::notEnoughInputValues, {nId});
    }
    // Counts only: no step is to show "-3! = 1" or the factorial of a fraction.
    if (auto error = countsError(*allInputs_, ids)) {
        return std::move(*error);
    }
    // With k above n refused first, n - k cannot be negative in the steps. A k over the limit now
    // means that n is over it too, and the order of the next two tests decides which field is
    // named: k = 110 with n = 120 names k, k = 5 with n = 120 names n.
    if (k().z && *k().z > *n().z) {
        return InputFailure::withIds(InputError::binomialCoefficientKBiggerThanN, {kId, nId});
    }
    if (k().z && *k().z > kLargestFactorial) {
        return InputFailure::withIds(InputError::factorialBiggerThan100, {kId});
    }
    if (*n().z > kLargestFactorial) {
        return InputFailure::withIds(InputError::factorialBiggerThan100, {nId});
    }
    operation_.setWithFraction(false);
    if (mode == 0) {
        writeFactorialSteps();
    } else if (mode == 1) {
        writeCoefficientSteps();
    }
    Solution solution;
    solution.steps = output_.solutionSteps;
    // front() needs a first step, so an empty list gives an empty summary.
    solution.summary = output_.solutionSteps.empty()
                           ? std::string()
                           : output_.solutionSteps.front().at("latexString");
    return solution;
}

void KivoBinomialCoefficient::writeFactorialSteps() {
    const auto nText = latex(n());
    const auto m = wholeValue(n());
    add(bold(LocalizedString::quickSolution()), nText + "! = " + numberText(factorialOf(m)));
    add("", "");
    add(bold(LocalizedString::fullSolution()),
        R"(n! = \prod\limits_{i = 1}^{n}i = 1 \cdot \ldots \cdot n)");
    add(LocalizedString::insert(), factorialInsertLine(nText, m));
    // 0! and 1! must end here: the multiplication by m after the loop would turn 0! into 0.
    if (n().z.value_or(0) <= 1) {
        add(LocalizedString::result(), nText + "! = 1");
        return;
    }
    platform::Decimal running(1);
    // Each line shows the product up to j, then the factors still to come. For m = 4 the lines are
    // 2 · 3 · 4 and 6 · 4, and the code after the loop adds 24. For m = 2 the loop does not run
    // and 2 follows at once.
    for (long long j = 2; j < m; ++j) {
        running = product(running, platform::Decimal(j));
        std::string line = "= " + numberText(running);
        for (long long i = j + 1; i <= m; ++i) {
            line += R"(\cdot )" + std::to_string(i);
        }
        add(j == 2 ? LocalizedString::multiplication() : "", std::move(line));
    }
    running = product(running, platform::Decimal(m));
    add("", "= " + numberText(running));
    add(LocalizedString::result(), nText + "! = " + numberText(running));
}

void KivoBinomialCoefficient::writeCoefficientSteps() {
    counting::Coefficient coefficient;
    coefficient.n = latex(n());
    coefficient.k = latex(k());
    coefficient.difference = shortestText(*n().z - *k().z);
    coefficient.wholeN = wholeValue(n());
    coefficient.wholeK = wholeValue(k());
    coefficient.wholeDifference = coefficient.wholeN - coefficient.wholeK;
    // Built once, so that the quick solution and the closing result show the same text.
    const auto result = coefficient.binom() + " = " + numberText(coefficient.value());
    add(bold(LocalizedString::quickSolution()), result);
    add("", "");
    add(bold(LocalizedString::fullSolution()),
        R"(\binom{n}{k} = \frac{n!}{k! \cdot \left( n - k \right) !})");
    writeCoefficientEvaluation(output_, coefficient, CoefficientForm::withProducts);
    add(LocalizedString::result(), result);
}

} // namespace quarvel
