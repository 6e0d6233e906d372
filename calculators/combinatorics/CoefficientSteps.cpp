/*
 * Turns one binomial coefficient into a chain of LaTeX steps, from the inserted numbers to the
 * final value. The struct carries each number twice: as text, which the steps print, and as a
 * whole value, from which the factorials are computed. Nothing here compares the two, so the
 * caller must fill them consistently. The writer computes all results first and then replaces one
 * part of the fraction after another, adding its lines to the output in reading order.
 */
#include "calculators/combinatorics/CoefficientSteps.h"

#include "calculators/combinatorics/CountingSupport.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/StepFormulaBuilders.h"

namespace quarvel::counting {

platform::Decimal Coefficient::nFactorial() const {
    return factorialOf(wholeN);
}
platform::Decimal Coefficient::kFactorial() const {
    return factorialOf(wholeK);
}
platform::Decimal Coefficient::differenceFactorial() const {
    return factorialOf(wholeDifference);
}
platform::Decimal Coefficient::denominator() const {
    return product(kFactorial(), differenceFactorial());
}
// For 5 over 2 this is 120 / (2 · 6) = 10.
platform::Decimal Coefficient::value() const {
    return wholeQuotient(nFactorial(), denominator());
}
std::string Coefficient::binom() const {
    return R"(\binom{)" + n + "}{" + k + "}";
}

// With n = 5 and k = 2 the values are N = 120, K = 2, D = 6, M = 12 and R = 10. Factors are
// settled from left to right: the numerator, then k!, then the difference, and only then the
// product below the line and the division. Most lines start with "=" and continue the line before,
// so their order matters.
void writeCoefficientEvaluation(KivoStringOutput& output, const Coefficient& c,
                                CoefficientForm form) {
    const bool withProducts = form == CoefficientForm::withProducts;
    const auto N = numberText(c.nFactorial());
    const auto K = numberText(c.kFactorial());
    const auto D = numberText(c.differenceFactorial());
    const auto M = numberText(c.denominator());
    const auto R = numberText(c.value());
    const auto& n = c.n;
    const auto& k = c.k;
    const auto& d = c.difference;
    const auto red = [](const std::string& text) { return coloured(kRed, text); };
    const auto green = [](const std::string& text) { return coloured(kGreen, text); };
    const auto add = [&output](std::string title, std::string latex) {
        output.addStep(std::move(title), std::move(latex));
    };
    const std::string frac = R"(= \frac{)";
    const std::string cdot = R"( \cdot )";

    add(LocalizedString::insert(), c.binom() + R"( = \frac{)" + n + "!}{" + k +
                                       R"(! \cdot \left( )" + n + " - " + k + R"( \right) !})");
    // The fraction with only the difference left open, as that is the one part changing during the
    // subtraction.
    const auto overKAnd = [&](const std::string& difference) {
        return frac + n + "!}{" + k + R"(! \cdot )" + difference + " !}";
    };
    add(LocalizedString::subtraction(),
        overKAnd(red(R"(\left( )" + n + " - " + k + R"( \right))")));
    if (withProducts) {
        add("", overKAnd(red(R"(\left( )" + d + R"( \right))")));
    }
    add("", overKAnd(green(d)));
    if (withProducts) {
        add(LocalizedString::choosenFormula(),
            R"(n! = \prod\limits_{i = 1}^{n}i = 1 \cdot \ldots \cdot n)");
        add(LocalizedString::insert(), factorialInsertLine(n, c.wholeN));
        add("", factorialInsertLine(k, c.wholeK));
        add("", factorialInsertLine(d, c.wholeDifference));
    }
    // The rest of the fraction after the numerator, still unevaluated, shared by the lines that
    // work on n!.
    const auto overKD = "}{" + k + "!" + cdot + d + " !}";
    if (withProducts) {
        // The general formula and its inserts have interrupted the chain of equations, so this
        // line writes the left side again; the compact form has no such break and goes on with
        // "=".
        add(LocalizedString::calculateVerb(), c.binom() + R"( = \frac{)" + red(n + "!") + overKD);
        add("", frac + red(factorialProductLatex(c.wholeN)) + overKD);
    } else {
        add(LocalizedString::factorial(), frac + red(n + "!") + overKD);
    }
    add("", frac + green(N) + overKD);
    // The shorter tail for the lines that work on k!, when only the difference factorial is still
    // open.
    const auto timesD = cdot + d + " !}";
    add("", frac + N + "}{" + red(k + "!") + timesD);
    if (withProducts) {
        add("", frac + N + "}{" + red(factorialProductLatex(c.wholeK)) + timesD);
    }
    add("", frac + N + "}{" + green(K) + timesD);
    add("", frac + N + "}{" + K + cdot + red(d + " !") + "}");
    if (withProducts) {
        add("",
            frac + N + "}{" + K + cdot + red(factorialProductLatex(c.wholeDifference) + " ") + "}");
    }
    add("", frac + N + "}{" + K + cdot + green(D + " ") + "}");
    add(LocalizedString::multiplication(), frac + N + "}{" + red(K + cdot + D + " ") + "}");
    add("", frac + N + "}{" + green(M + " ") + "}");
    add(LocalizedString::division(), "= " + red(R"(\frac{)" + N + "}{" + M + " }"));
    add("", "= " + green(R));
}

} // namespace quarvel::counting
