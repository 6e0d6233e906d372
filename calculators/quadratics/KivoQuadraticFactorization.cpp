#include "calculators/quadratics/KivoQuadraticFactorization.h"

#include "core/InputGrammar.h"
#include "core/KivoDigitAnalyser.h"
#include "core/KivoInputManager.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "platform/foundation/Decimal.h"
#include "platform/foundation/LocalizedStrings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace quarvel {
namespace {

// c scaled to a whole number must stay an exact double: the divisors are found by integer trial.
constexpr double largestScaledC = 9007199254740992.0; // 2^53

// The divisors of value that are at most limit, ascending; trial division up to the square root.
std::vector<std::int64_t> divisors(std::int64_t value, std::int64_t limit) {
    std::vector<std::int64_t> small;
    std::vector<std::int64_t> large;
    for (std::int64_t i = 1; value > 0 && i <= value / i; ++i) {
        if (value % i == 0) {
            small.push_back(i);
            if (i != value / i) {
                large.push_back(value / i);
            }
        }
    }
    small.insert(small.end(), large.rbegin(), large.rend());
    small.erase(std::remove_if(small.begin(), small.end(),
                               [limit](std::int64_t divisor) { return divisor > limit; }),
                small.end());
    return small;
}

// The scale that makes c whole: 10^d for more than two decimal places, else 100.
double scaleOf(const std::string& cText) {
    const auto decimal = platform::Decimal::fromText(cText);
    if (!decimal) {
        return 100;
    }
    const int places = KivoDigitAnalyser::decimalPlaces(*decimal);
    return places > 2 ? std::pow(10.0, places) : 100;
}

// A variant (A·x + B)(C·x + D) factorises the quadratic only with real A and C whose product is
// a ≠ 0; with a tiny a beside a large b the search can cancel A to exactly 0, which would claim
// "= (0x + B)(Cx + D)".
bool isFactorization(double a, double c) {
    return std::isfinite(a) && std::isfinite(c) && a != 0 && c != 0;
}

struct Places {
    int sum = 0;
    int max = 0;
};

Places placesOf(std::initializer_list<double> values, Places places = {}) {
    for (const double value : values) {
        const int count = KivoDigitAnalyser::decimalPlaces(value);
        places.sum += count;
        places.max = std::max(places.max, count);
    }
    return places;
}

} // namespace

KivoQuadraticFactorization::KivoQuadraticFactorization(CalculationContext& context)
    : outputHelper_(context.output), inputManager_(context.inputManager) {}

CalculationResult
KivoQuadraticFactorization::calculate(const std::optional<std::string>& aText, std::int64_t aTag,
                                      const std::optional<std::string>& bText, std::int64_t bTag,
                                      const std::optional<std::string>& cText, std::int64_t cTag) {
    inputAText_ = aText.value_or("");
    inputBText_ = bText.value_or("");
    inputCText_ = cText.value_or("");
    inputATag_ = aTag;
    inputBTag_ = bTag;
    inputCTag_ = cTag;
    if (auto failure = parseInput()) {
        // The screens mark one field: the first the pipeline names.
        const auto tags = failure->tags();
        failure->fields.clear();
        if (!tags.empty()) {
            failure->fields.push_back(InputField::tagged(tags.front()));
        }
        return std::move(*failure);
    }
    // Without the square term nothing is quadratic: the steps would read "0x^2 + ...".
    if (a_ == 0.0) {
        return InputFailure{InputError::mustNotBeZero, {InputField::tagged(inputATag_)}};
    }
    if (const auto error = solve()) {
        return InputFailure{*error, {}};
    }
    Solution solution;
    solution.steps = outputHelper_.solutionSteps;
    solution.summary = summaryLatex({inputAText_, inputBText_, inputCText_});
    return solution;
}

std::string KivoQuadraticFactorization::summaryLatex(const std::vector<std::string>& texts) {
    // Every text a fraction once one holds "/", as the pipeline reads them.
    std::vector<DigitPtr> digits;
    const bool read = !readFieldTexts(texts, true, digits, {});
    const auto part = [&](std::size_t i) {
        if (!read || i >= digits.size() || !digits[i] || !digits[i]->z) {
            return std::string(missingNumberLatex);
        }
        const std::string latex = digitLatex(*digits[i], {}, BracketMode::never, false, false, 10);
        const auto asTyped = holdsRoundedNumber(latex) ? typedNumberLatex(texts[i]) : std::nullopt;
        return asTyped.value_or(latex);
    };
    return part(0) + "x^2 + " + part(1) + "x + " + part(2);
}

std::optional<InputFailure> KivoQuadraticFactorization::parseInput() {
    ParseInputsArguments arguments;
    arguments.texts = {inputAText_, inputBText_, inputCText_};
    arguments.tags = {inputATag_, inputBTag_, inputCTag_};
    arguments.inputFormat = {inputFormat};
    arguments.showInputSteps = true;
    arguments.isAllFractionIfOccuredOnce = true;
    arguments.isDecimalEliminationForced = false;
    arguments.formatMode = FormatMode::formula;
    const auto parsed = inputManager_.parseInputs(arguments);
    if (!parsed) {
        return parsed.error();
    }
    const auto& inputs = parsed->inputs;
    if (inputs.size() != 3) {
        return std::nullopt;
    }
    // A fraction enters by its value ("1/2" is 0.5), not by its numerator.
    const std::int64_t tags[3] = {inputATag_, inputBTag_, inputCTag_};
    std::optional<double> values[3];
    for (std::size_t i = 0; i < 3; ++i) {
        values[i] = inputs[i] ? inputs[i]->value() : std::nullopt;
        if (values[i] && !std::isfinite(*values[i])) {
            return InputFailure{InputError::valuesToBig, {InputField::tagged(tags[i])}};
        }
    }
    a_ = values[0];
    b_ = values[1];
    c_ = values[2];
    // A typed fraction is written as the fraction, not as its decimal, and a typed decimal with
    // more places than the steps show as it was typed.
    const std::string* typed[3] = {&inputAText_, &inputBText_, &inputCText_};
    for (std::size_t i = 0; i < 3; ++i) {
        const bool fraction = inputs[i] && inputs[i]->z && inputs[i]->n != 1.0;
        coefficientTexts_[i] = fraction ? digitLatex(*inputs[i]) : plainText(values[i].value_or(0));
        if (const auto asTyped = typedNumberLatex(*typed[i]);
            asTyped && holdsRoundedNumber(coefficientTexts_[i])) {
            coefficientTexts_[i] = *asTyped;
        }
    }
    if (c_) {
        scale_ = scaleOf(inputCText_);
        if (!(std::round(std::abs(*c_) * scale_) <= largestScaledC)) {
            return InputFailure{InputError::valuesToBig, {InputField::tagged(inputCTag_)}};
        }
    }
    return std::nullopt;
}

std::optional<InputError> KivoQuadraticFactorization::solve() {
    if (!a_ || !b_ || !c_) {
        return InputError::notEnoughInputValues;
    }
    writeInputStep();
    allTmps_.clear();
    allResults_.clear();
    computeResults();
    chooseExample();
    if (writeSolutionSteps()) {
        writeMoreResults();
    }
    return std::nullopt;
}

void KivoQuadraticFactorization::findFactorPairs() {
    const double c = c_.value_or(0);
    if (c == 0) {
        // x is a common factor: x · (a·x + b).
        allTmps_.push_back(resultContainer{0, 0, 0, 0, 0, b_.value_or(0)});
        return;
    }
    // N is rounded (0.29 · 100 is 28.999...), S is truncated.
    const auto n = static_cast<std::int64_t>(std::round(std::abs(c) * scale_));
    const auto s = static_cast<std::int64_t>(std::sqrt(std::abs(c)) * scale_);
    auto candidates = divisors(n, n);
    const auto ofS = divisors(s, n);
    std::vector<std::int64_t> merged;
    std::set_union(candidates.begin(), candidates.end(), ofS.begin(), ofS.end(),
                   std::back_inserter(merged));
    for (const auto i : merged) {
        const double b = static_cast<double>(i) / scale_;
        allTmps_.push_back(resultContainer{0, 0, b, 0, 0, c / b});
    }
}

void KivoQuadraticFactorization::computeResults() {
    withFraction_ = false;
    findFactorPairs();
    const double a = a_.value_or(0);
    const double bCoefficient = b_.value_or(0);
    for (const auto& tmp : allTmps_) {
        if (tmp.B == 0) {
            allResults_.push_back(resultContainer{1, 1, 0, a, a, tmp.D});
            continue;
        }
        const double h = -tmp.D / tmp.B;
        const double beta = bCoefficient / tmp.B;
        const double q = beta / h;
        const double s = std::sqrt(a / h + q * q * 0.25);
        double a1 = s - q / 2;
        double a2 = -q / 2 - s;
        // A1 and A2 solve A² + q·A − a/h = 0. The root whose terms have the same sign is exact;
        // the other cancels to 0 when a/h is tiny beside q², so it is taken from the product
        // A1·A2 = −a/h instead. C = β + h·A cancels in the same way, so it is a / A (A·C = a).
        if (q < 0 && a1 != 0) {
            a2 = -a / h / a1;
        } else if (q > 0 && a2 != 0) {
            a1 = -a / h / a2;
        }
        const auto cOf = [&](double bigA) { return bigA != 0 ? a / bigA : beta + h * bigA; };
        allResults_.push_back(resultContainer{a1, a2, tmp.B, cOf(a1), cOf(a2), tmp.D});
    }
}

void KivoQuadraticFactorization::chooseExample() {
    choosenExample_.reset();
    int best = 20;
    int bestMax = 9;
    std::optional<std::size_t> bestIndex;
    std::optional<std::size_t> firstValid;
    bool firstValidIsA1 = true;
    for (std::size_t i = 0; i < allResults_.size(); ++i) {
        const auto& r = allResults_[i];
        const bool valid1 = isFactorization(r.A1, r.C1);
        const bool valid2 = isFactorization(r.A2, r.C2);
        if (!valid1 && !valid2) {
            continue;
        }
        if (!firstValid) {
            firstValid = i;
            firstValidIsA1 = valid1;
        }
        // B and D are shared by both variants: their places are counted once.
        const Places shared = placesOf({r.B, r.D});
        if (valid1) {
            const auto p1 = placesOf({r.A1, r.C1}, shared);
            if (p1.sum <= best && p1.max < bestMax) {
                isA1Example_ = true;
                best = p1.sum;
                bestMax = p1.max;
                bestIndex = i;
            }
        }
        if (valid2) {
            const auto p2 = placesOf({r.A2, r.C2}, shared);
            if (p2.sum <= best) {
                isA1Example_ = false;
                best = p2.sum;
                bestMax = p2.max;
                bestIndex = i;
            }
        }
        if (best == 0) {
            break;
        }
    }
    if (!bestIndex) {
        // No candidate has few enough places: the first one that has numbers at all.
        if (!firstValid) {
            return;
        }
        bestIndex = firstValid;
        isA1Example_ = firstValidIsA1;
    }
    choosenExample_ = allResults_[*bestIndex];
    allResults_.erase(allResults_.begin() + static_cast<std::ptrdiff_t>(*bestIndex));
}

void KivoQuadraticFactorization::writeMoreResults() {
    if (!choosenExample_) {
        return;
    }
    auto title = localized("moreResults");
    // B and D are written once for both variants of a candidate.
    auto add = [this, &title](double a, const FactorNumber& b, double c, const FactorNumber& d) {
        if (!isFactorization(a, c)) {
            return;
        }
        outputHelper_.addStep(title,
                              "\\quad ..." + factorization(factorNumber(a), b, factorNumber(c), d));
        title.clear();
    };
    const auto& example = *choosenExample_;
    if (example.A1 != example.A2) {
        const auto b = factorNumber(example.B);
        const auto d = factorNumber(example.D);
        if (isA1Example_) {
            add(example.A2, b, example.C2, d);
        } else {
            add(example.A1, b, example.C1, d);
        }
    }
    for (const auto& r : allResults_) {
        const bool second = r.A1 != r.A2 && isFactorization(r.A2, r.C2);
        if (!isFactorization(r.A1, r.C1) && !second) {
            continue;
        }
        const auto b = factorNumber(r.B);
        const auto d = factorNumber(r.D);
        add(r.A1, b, r.C1, d);
        if (second) {
            add(r.A2, b, r.C2, d);
        }
    }
}

double KivoQuadraticFactorization::exampleA() const {
    return isA1Example_ ? choosenExample_->A1 : choosenExample_->A2;
}

double KivoQuadraticFactorization::exampleC() const {
    return isA1Example_ ? choosenExample_->C1 : choosenExample_->C2;
}

std::string KivoQuadraticFactorization::plainText(double value) {
    return shortestNumberLatex(value);
}

std::string KivoQuadraticFactorization::numberText(double value) {
    return numberLatex(value, {}, {}, {}, 5, true, false);
}

KivoQuadraticFactorization::FactorNumber KivoQuadraticFactorization::factorNumber(double value) {
    return {numberText(value), roundToDecimalPlaces(5, value).isApproximate};
}

std::string KivoQuadraticFactorization::factorization(double a, double b, double c, double d) {
    return factorization(factorNumber(a), factorNumber(b), factorNumber(c), factorNumber(d));
}

std::string KivoQuadraticFactorization::factorization(const FactorNumber& a, const FactorNumber& b,
                                                      const FactorNumber& c,
                                                      const FactorNumber& d) {
    const bool rounded = a.rounded || b.rounded || c.rounded || d.rounded;
    return std::string(rounded ? " \\approx (" : " = (") + a.text + "x + " + b.text + ")(" +
           c.text + "x + " + d.text + ")";
}

std::string KivoQuadraticFactorization::localized(const char* key) {
    return platform::Strings::shared().localized(key);
}

} // namespace quarvel
