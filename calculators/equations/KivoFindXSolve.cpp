// The solver entry: check and read, the "Your Input" step, the simplification cycle, then the
// real solutions of what is left and the result steps.

#include "calculators/equations/KivoFindX.h"
#include "calculators/equations/RealRoots.h"
#include "core/LocalizedString.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <cmath>

namespace quarvel {

namespace {

// Degrees up to this are solved from the coefficients; sparser, higher ones by scanning.
constexpr std::int64_t largestDenseDegree = 64;

// The scan over a fixed grid for polynomials of very high degree: sign changes between grid
// points, each refined by halving.
std::vector<double> scannedRoots(const std::map<std::int64_t, double>& terms) {
    const auto f = [&terms](double x) {
        double sum = 0.0;
        for (const auto& [power, coefficient] : terms) {
            sum += coefficient * (power == 0 ? 1.0 : std::pow(x, static_cast<double>(power)));
        }
        return sum;
    };
    std::vector<double> roots;
    const auto refine = [&](double low, double high) {
        double fLow = f(low);
        double fHigh = f(high);
        for (int i = 0; i < 100 && fLow != 0.0 && fHigh != 0.0; ++i) {
            const double middle = (low + high) * 0.5;
            const double fMiddle = f(middle);
            if ((fMiddle < 0.0) == (fLow < 0.0)) {
                low = middle;
                fLow = fMiddle;
            } else {
                high = middle;
                fHigh = fMiddle;
            }
        }
        return std::abs(fLow) < std::abs(fHigh) ? low : high;
    };
    double x = -1000000.0;
    double previous = f(x);
    while (x < 1000000.0) {
        const double step =
            (x > -10.0 && x < 10.0) ? 0.01 : ((x < -1000.0 || x > 1000.0) ? 10.0 : 1.0);
        x += step;
        const double value = f(x);
        if (std::isfinite(previous) && std::isfinite(value) && previous * value <= 0.0) {
            const double root = refine(x - step, x);
            if (roots.empty() ||
                std::abs(roots.back() - root) > 1e-9 * std::max(1.0, std::abs(root))) {
                roots.push_back(root);
            }
        }
        previous = value;
    }
    return roots;
}

// "=" for a whole number or a value whose shortest text has fewer than six characters after
// its last "." (the whole text when it has none); "\approx" otherwise.
bool isExact(double root) {
    if (std::isfinite(root) && root == std::trunc(root)) {
        return true;
    }
    const std::string text = platform::shortestDescription(root);
    const auto point = text.rfind('.');
    const std::size_t after = point == std::string::npos ? text.size() : text.size() - point - 1;
    return after < 6;
}

} // namespace

FindXResult KivoFindX::calculate(std::string_view leftText, std::int64_t leftTag,
                                 std::string_view rightText, std::int64_t rightTag) {
    inputLeftText_ = std::string(leftText);
    inputLeftTag_ = leftTag;
    inputRightText_ = std::string(rightText);
    inputRightTag_ = rightTag;
    FindXResult result;
    result.withFraction = withFraction_;
    if (const auto failure = readTerms()) {
        result.error = failure->error;
        result.errorTag = failure->tag;
        return result;
    }
    outputHelper_.addStep(LocalizedString::yourInput(), equationLatex());

    // Each cycle either moves the right side over or finds it empty: two cycles suffice, the
    // bound only guards against a fault.
    for (int cycle = 0; cycle < 8 && !isFinished_; ++cycle) {
        if (!simplifySide(0) || !simplifySide(1)) {
            result.error = FindXError::unexpectedOperation;
            return result;
        }
        moveRightToLeft();
    }
    if (!isFinished_) {
        result.error = FindXError::unexpectedOperation;
        return result;
    }
    addResultSteps(solve());
    result.steps = outputHelper_.solutionSteps;
    return result;
}

double KivoFindX::evaluate(double x) const {
    double sum = 0.0;
    for (const auto& [index, digit] : allDigits_) {
        const double power = digit.powerOfVariable == 0
                                 ? 1.0
                                 : std::pow(x, static_cast<double>(digit.powerOfVariable));
        sum += (digit.isNegative ? -digit.value : digit.value) * power;
    }
    return sum;
}

KivoFindX::Solutions KivoFindX::solve() const {
    Solutions solutions;
    std::map<std::int64_t, double> terms;
    for (const auto& [index, digit] : allDigits_) {
        if (!std::isfinite(digit.value)) {
            return solutions; // a division by zero: no x makes the equation defined
        }
        terms[digit.powerOfVariable] += digit.isNegative ? -digit.value : digit.value;
    }
    std::erase_if(terms, [](const auto& term) { return term.second == 0.0; });
    const std::int64_t lowest = terms.empty() ? 0 : std::min<std::int64_t>(terms.begin()->first, 0);
    solutions.excludesZero = dividedByX_ || lowest < 0;
    if (terms.empty()) {
        solutions.everyX = true;
        return solutions;
    }
    for (const auto& [power, coefficient] : terms) {
        if (!std::isfinite(coefficient)) {
            return solutions;
        }
    }

    // x^-lowest times the equation has the same roots besides 0 and only powers from 0 up.
    const std::int64_t highest = terms.rbegin()->first;
    std::int64_t degree = 0;
    std::vector<double> roots;
    if (!__builtin_sub_overflow(highest, lowest, &degree) && degree <= largestDenseDegree) {
        std::vector<double> coefficients(static_cast<std::size_t>(degree) + 1, 0.0);
        for (const auto& [power, coefficient] : terms) {
            coefficients[static_cast<std::size_t>(power - lowest)] = coefficient;
        }
        roots = realPolynomialRoots(std::move(coefficients));
    } else {
        std::map<std::int64_t, double> shifted;
        for (const auto& [power, coefficient] : terms) {
            shifted[power - lowest] = coefficient;
        }
        roots = scannedRoots(shifted);
    }
    if (solutions.excludesZero) {
        std::erase(roots, 0.0);
    }
    solutions.roots = std::move(roots);
    return solutions;
}

void KivoFindX::addResultSteps(const Solutions& solutions) {
    if (solutions.everyX) {
        outputHelper_.addStep(outputHelper_.nextStepTitle(LocalizedString::result()),
                              solutions.excludesZero ? "x \\in \\mathbb{R} \\setminus \\{0\\}"
                                                     : "x \\in \\mathbb{R}");
        return;
    }
    if (solutions.roots.empty()) {
        outputHelper_.addStep(outputHelper_.nextStepTitle(LocalizedString::noSolution()), "");
        return;
    }
    int number = 1;
    for (const double root : solutions.roots) {
        std::string title =
            number == 1 ? outputHelper_.nextStepTitle(LocalizedString::result()) : std::string();
        const double shown = root == 0.0 ? 0.0 : root;
        outputHelper_.addStep(std::move(title), "x_{" + std::to_string(number) + "} " +
                                                    (isExact(shown) ? "=" : "\\approx") + " " +
                                                    platform::localizedDecimalText(shown, 5));
        ++number;
    }
}

} // namespace quarvel
