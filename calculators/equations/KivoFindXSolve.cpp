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

using Terms = std::map<std::int64_t, FindXNumber>;

// The sum of the terms at x, exact where every part is.
FindXNumber valueAt(const Terms& terms, const FindXNumber& x) {
    FindXNumber sum;
    for (const auto& [power, coefficient] : terms) {
        sum = sum + coefficient * x.power(power);
        if (!sum.isExact()) {
            break;
        }
    }
    return sum;
}

// A root found in doubles, made exact when a short decimal next to it makes the terms vanish
// exactly; it stays approximate otherwise, also where the terms outgrow the exact fractions
// and nothing tells whether it is exact.
FindXNumber exactRoot(const Terms& terms, double root) {
    if (root == 0.0) {
        return FindXNumber();
    }
    const FindXNumber near = FindXNumber::approximately(root);
    const double tolerance = 1e-9 * std::abs(root);
    for (int count = 1; count <= 17; ++count) {
        const FindXNumber::Digits digits = near.significantDigits(count);
        std::int64_t mantissa = 0;
        for (const char digit : digits.digits) {
            mantissa = mantissa * 10 + (digit - '0');
        }
        const auto shift = static_cast<std::int64_t>(digits.exponent) -
                           static_cast<std::int64_t>(digits.digits.size()) + 1;
        FindXNumber candidate = FindXNumber(mantissa) * FindXNumber(10).power(shift);
        candidate = root < 0.0 ? candidate.negated() : candidate;
        if (candidate.isExact() && std::abs(candidate.toDouble() - root) <= tolerance) {
            const FindXNumber value = valueAt(terms, candidate);
            if (value.isExact() && value.isZero()) {
                return candidate;
            }
        }
        if (!digits.isCut) {
            break;
        }
    }
    return near;
}

// A root as shown: the relation and the value by the number rule with five places, in the
// number locale. A tiny root is a \cdot 10^{n}, never 0.
std::string rootLatex(const FindXNumber& root) {
    const ShownNumber shown = root.shown(NumberStyle::steps(5));
    const std::string relation = std::string(relationLatex(shown.isExact)) + " ";
    const auto power = shown.latex.find(" \\cdot 10^{");
    if (power == std::string::npos) {
        return relation + platform::localizedDecimalText(shown.value, 5);
    }
    // The mantissa's digits hold in a double, so the formatter only puts in the separators.
    const auto mantissa = platform::strictStrtod(shown.latex.substr(0, power));
    return relation + platform::localizedDecimalText(mantissa.value_or(0.0), 9) +
           shown.latex.substr(power);
}

} // namespace

CalculationResult KivoFindX::calculate(std::string_view leftText, std::int64_t leftTag,
                                       std::string_view rightText, std::int64_t rightTag) {
    inputLeftText_ = std::string(leftText);
    inputLeftTag_ = leftTag;
    inputRightText_ = std::string(rightText);
    inputRightTag_ = rightTag;
    if (auto failure = readTerms()) {
        return std::move(*failure);
    }
    outputHelper_.addStep(LocalizedString::yourInput(), equationLatex());

    // Each cycle either moves the right side over or finds it empty: two cycles suffice, the
    // bound only guards against a fault.
    for (int cycle = 0; cycle < 8 && !isFinished_; ++cycle) {
        if (!simplifySide(0) || !simplifySide(1)) {
            return failure_ ? std::move(*failure_)
                            : sideFailure(InputError::unexpectedOperation, std::nullopt);
        }
        moveRightToLeft();
    }
    if (!isFinished_) {
        return sideFailure(InputError::unexpectedOperation, std::nullopt);
    }
    addResultSteps(solve());
    Solution solution;
    solution.steps = outputHelper_.solutionSteps;
    // The history summary is the typeset equation, the first step.
    solution.summary = "0 = 0";
    if (!solution.steps.empty()) {
        const auto& first = solution.steps.front();
        if (const auto it = first.find(std::string(solutionStepKey::latexString));
            it != first.end()) {
            solution.summary = it->second;
        }
    }
    return solution;
}

InputFailure KivoFindX::sideFailure(InputError error, std::optional<std::int64_t> tag) {
    InputFailure failure{error, {}};
    if (tag) {
        failure.fields.push_back(InputField::tagged(*tag));
    }
    return failure;
}

double KivoFindX::evaluate(double x) const {
    double sum = 0.0;
    for (const auto& [index, digit] : allDigits_) {
        const double power = digit.powerOfVariable == 0
                                 ? 1.0
                                 : std::pow(x, static_cast<double>(digit.powerOfVariable));
        const double value = digit.value.toDouble();
        sum += (digit.isNegative ? -value : value) * power;
    }
    return sum;
}

KivoFindX::Solutions KivoFindX::solve() const {
    Solutions solutions;
    Terms terms;
    for (const auto& [index, digit] : allDigits_) {
        if (!digit.value.isFinite()) {
            return solutions; // refused before; no x makes such an equation defined
        }
        FindXNumber& sum = terms[digit.powerOfVariable];
        sum = sum + (digit.isNegative ? digit.value.negated() : digit.value);
    }
    std::erase_if(terms, [](const auto& term) { return term.second.isZero(); });
    const std::int64_t lowest = terms.empty() ? 0 : std::min<std::int64_t>(terms.begin()->first, 0);
    solutions.excludesZero = dividedByX_ || lowest < 0;
    if (terms.empty()) {
        solutions.everyX = true;
        return solutions;
    }
    for (const auto& [power, coefficient] : terms) {
        if (!coefficient.isFinite()) {
            return solutions;
        }
    }

    // x^-lowest times the equation has the same roots besides 0 and only powers from 0 up.
    // Powers too far apart to shift stay as they are and are scanned.
    Terms shifted;
    bool isShifted = true;
    for (const auto& [power, coefficient] : terms) {
        std::int64_t shiftedPower = 0;
        isShifted = isShifted && !__builtin_sub_overflow(power, lowest, &shiftedPower);
        shifted[shiftedPower] = coefficient;
    }
    if (!isShifted) {
        shifted = terms;
    }
    const std::int64_t degree = isShifted ? shifted.rbegin()->first : largestDenseDegree + 1;
    std::vector<FindXNumber> roots;
    if (degree == 1) {
        // Linear: the one root is a quotient of the coefficients, exact as they are.
        const FindXNumber constant = shifted.contains(0) ? shifted.at(0) : FindXNumber();
        roots.push_back((constant / shifted.at(1)).negated());
    } else {
        std::vector<double> found;
        if (degree <= largestDenseDegree) {
            std::vector<double> coefficients(static_cast<std::size_t>(degree) + 1, 0.0);
            for (const auto& [power, coefficient] : shifted) {
                coefficients[static_cast<std::size_t>(power)] = coefficient.toDouble();
            }
            found = realPolynomialRoots(std::move(coefficients));
        } else {
            std::map<std::int64_t, double> values;
            for (const auto& [power, coefficient] : shifted) {
                values[power] = coefficient.toDouble();
            }
            found = scannedRoots(values);
        }
        for (const double root : found) {
            if (std::isfinite(root)) {
                roots.push_back(exactRoot(shifted, root));
            }
        }
    }
    std::erase_if(roots, [&solutions](const FindXNumber& root) {
        return !root.isFinite() || (solutions.excludesZero && root.isZero());
    });
    // Two numeric roots may have become the same exact one.
    roots.erase(std::unique(roots.begin(), roots.end(),
                            [](const FindXNumber& a, const FindXNumber& b) {
                                return a.isExact() && b.isExact() && (a - b).isZero();
                            }),
                roots.end());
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
    for (const FindXNumber& root : solutions.roots) {
        std::string title =
            number == 1 ? outputHelper_.nextStepTitle(LocalizedString::result()) : std::string();
        outputHelper_.addStep(std::move(title),
                              "x_{" + std::to_string(number) + "} " + rootLatex(root));
        ++number;
    }
}

} // namespace quarvel
