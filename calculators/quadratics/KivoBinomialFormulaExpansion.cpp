/*
 * Writes the solution steps for two terms that are already read and normalised. expandFormula
 * works out the squares, the product and the doubled product of a_ and b_, then passes them to
 * expandNumbers when neither term has a letter and to expandWithVariables otherwise. Both take the
 * formula's text from formulaLatex and append to the shared outputHelper_, so the order of the
 * statements is the reading order of the solution. a_ and b_ must be set by then, since both are
 * dereferenced without a test.
 */
#include "calculators/quadratics/KivoBinomialFormula.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"

namespace quarvel {
namespace {

// Red marks the part being worked on, green a value that has just been worked out.
constexpr std::string_view red = "#ff3333";
constexpr std::string_view green = "#009900";

// \color{c}{text}; without a colour the text alone (KaTeX refuses an empty colour).
std::string colored(std::string_view color, const std::string& text) {
    if (color.empty()) {
        return text;
    }
    return "\\color{" + std::string(color) + "}{" + text + "}";
}

// The square of a term: a term with a letter or a denominator is bracketed first.
std::string squareLatex(const Digit* value, const std::string& term, std::string_view color) {
    // termLatex already brackets a negative term, so -3 becomes (-3)^2 and gets no second pair.
    const bool bracketed = term.size() >= 2 && term.front() == '(' && term.back() == ')';
    // A null value stands for the bare letter a or b and needs no brackets. One half does: without
    // them the power would seem to belong to the numerator or the denominator alone.
    if (value != nullptr && (!value->zVariable.empty() || value->n != 1.0) && !bracketed) {
        return colored(color, "\\left(" + term + "\\right)^2");
    }
    return colored(color, term + "^2");
}

// Works on its own copy, so the caller's product keeps its sign; an absent numerator stays absent.
Digit negated(Digit digit) {
    if (digit.z) {
        digit.z = -*digit.z;
    }
    return digit;
}

} // namespace

std::string KivoBinomialFormula::formulaLatex(const Digit* a, const Digit* b, std::int64_t formula,
                                              bool expanded) {
    // The colour hangs on a alone: with a null, both squares stay uncoloured, as in the formula
    // written in letters.
    const std::string_view color = a != nullptr ? red : std::string_view{};
    const std::string ta = a != nullptr ? termLatex(*a) : "a";
    const std::string tb = b != nullptr ? termLatex(*b) : "b";
    const std::string sa = squareLatex(a, ta, color);
    const std::string sb = squareLatex(b, tb, color);
    switch (formula) {
    case 0:
        return "(" + ta + " + " + tb + ")^2" +
               (expanded ? " = " + sa + " + 2 \\cdot " + ta + " \\cdot " + tb + " + " + sb : "");
    case 1:
        return "(" + ta + " - " + tb + ")^2" +
               (expanded ? " = " + sa + " - 2 \\cdot " + ta + " \\cdot " + tb + " + " + sb : "");
    case 2:
        return "(" + ta + " + " + tb + ") \\cdot (" + ta + " - " + tb + ")" +
               (expanded ? " = " + sa + " - " + sb : "");
    // A formula outside 0 to 2 gives this text rather than a failure, and the callers would write
    // it into their steps.
    default:
        return "ERROR";
    }
}

// The doubled product is built from the cancelled ab times 2/1, so ab has to come first. For a =
// 1/2 and b = 3 this gives aa = 1/4, bb = 9, ab = 3/2 and tab = 6/2, cancelled to 3.
void KivoBinomialFormula::expandFormula() {
    const Digit& a = *a_;
    const Digit& b = *b_;
    const Digit aa = cancelledProduct(a, a);
    const Digit bb = cancelledProduct(b, b);
    const Digit ab = cancelledProduct(a, b);
    const Digit tab = cancelledProduct(ab, Digit(2.0, 1.0));
    // One letter is enough to rule out a single number as the result, so both terms must be free
    // of letters here.
    if (a.zVariable.empty() && b.zVariable.empty()) {
        expandNumbers(aa, bb, tab);
    } else {
        expandWithVariables(aa, bb, ab, tab);
    }
}

// Adds aa + middle + last. For a = 1/2, b = 1/3 and formula 0 that is 1/4 + 1/3 + 1/9, in value
// 25/36.
void KivoBinomialFormula::expandNumbers(const Digit& aa, const Digit& bb, const Digit& tab) {
    Digit middle = tab;
    Digit last = bb;
    // Formula 0 uses the parts as they are, formula 1 subtracts the doubled product, and formula 2
    // has no middle term and subtracts b².
    if (choosenFormula_ == 1) {
        middle = negated(tab);
    } else if (choosenFormula_ == 2) {
        middle = Digit(0.0, 1.0);
        last = negated(bb);
    }
    Digit sum = addDigits(addDigits(aa, middle), last);
    // Decimals are summed in doubles, where a² - 2ab + b² cancels digits that the formula's own
    // form (a - b)² keeps.
    const Digit& a = *a_;
    const Digit& b = *b_;
    // Fractions and terms with constants keep the sum from above. For a = 100000001 and b =
    // 100000000, a² no longer fits a double exactly, while a - b is exactly 1.
    if (a.n == 1.0 && b.n == 1.0 && a.zConstants.empty() && b.zConstants.empty() && sum.n == 1.0 &&
        a.z && b.z) {
        const double plus = *a.z + *b.z;
        const double minus = *a.z - *b.z;
        // For 5 and 3 the three formulas give 8 · 8 = 64, 2 · 2 = 4 and 8 · 2 = 16.
        sum.z = choosenFormula_ == 0   ? plus * plus
                : choosenFormula_ == 1 ? minus * minus
                                       : plus * minus;
    }
    // The result worked out on the digits takes precedence; the sum is written where that one is
    // absent.
    const auto exact = exactDecimalResult(a, b, choosenFormula_);
    outputHelper_.addStep(LocalizedString::result(),
                          formulaLatex(a_.get(), b_.get(), choosenFormula_, false) + " = " +
                              (exact ? *exact : computedTermLatex(sum)));
}

void KivoBinomialFormula::expandWithVariables(const Digit& aa, const Digit& bb, const Digit& ab,
                                              const Digit& tab) {
    const std::int64_t f = choosenFormula_;
    const bool isDifference = f == 2;
    const std::string A = termLatex(*a_);
    const std::string B = termLatex(*b_);
    const std::string AA = computedTermLatex(aa);
    const std::string BB = computedTermLatex(bb);
    const std::string AB = computedTermLatex(ab);
    const std::string TAB = computedTermLatex(tab);
    // s is the sign inside the squared bracket, s1 and s2 those of the first and second bracket in
    // the full solution: + + for formula 0, - - for formula 1, + - for formula 2.
    const std::string s = f == 0 ? "+" : "-";
    const std::string s1 = f == 1 ? "-" : "+";
    const std::string s2 = f == 0 ? "+" : "-";
    const std::string FA = formulaLatex(a_.get(), b_.get(), f, false);
    const std::string FE = formulaLatex(a_.get(), b_.get(), f, true);
    const auto numbered = [this](const std::string& text) {
        return outputHelper_.nextStepTitle(text);
    };
    const auto greenTerm = [](const std::string& text) { return colored(green, text); };
    const auto redTerm = [](const std::string& text) { return colored(red, text); };

    // Quick solution: the formula applied at once.
    outputHelper_.addStep(LocalizedString::quickSolution() + "#bold",
                          formulaLatex(nullptr, nullptr, f, true));
    outputHelper_.addStep(numbered(LocalizedString::square()), FE);
    // Formula 2 has no doubled product, so its squares are already the result; the others need one
    // more step to multiply out 2 · A · B.
    if (isDifference) {
        outputHelper_.addStep(numbered(LocalizedString::result()), FA + " = " + AA + " - " + BB);
    } else {
        outputHelper_.addStep(numbered(LocalizedString::multiplication()),
                              FA + " = " + greenTerm(AA) + " " + s + " " +
                                  redTerm("2 \\cdot " + A + " \\cdot " + B) + " + " +
                                  greenTerm(BB));
        outputHelper_.addStep(LocalizedString::result(),
                              FA + " = " + AA + " " + s + " " + greenTerm(TAB) + " + " + BB);
    }

    // Full solution: both brackets multiplied out term by term.
    outputHelper_.addStep(LocalizedString::fullSolution() + "#bold",
                          isDifference ? std::string("(a + b) \\cdot (a - b)")
                                       : formulaLatex(nullptr, nullptr, f, false) + " = (a " + s +
                                             " b) \\cdot (a " + s + " b)");
    outputHelper_.addStep(numbered(LocalizedString::insert()),
                          isDifference ? "(" + A + " + " + B + ") \\cdot (" + A + " - " + B + ")"
                                       : FA + " = (" + A + " " + s + " " + B + ") \\cdot (" + A +
                                             " " + s + " " + B + ")");

    // The four products; P is the sum so far, Q the same with the newest term green.
    const std::string t2 = s2;
    // The last sign is the product of s1 and s2: minus times minus gives plus in formula 1, and
    // just formula 2 ends in a minus.
    const std::string t3 = s1;
    const std::string t4 = isDifference ? "-" : "+";
    const std::string firstA = "(" + redTerm(A) + " " + s1 + " " + B + ")";
    const std::string firstB = "(" + A + " " + redTerm(s1 + " " + B) + ")";
    const std::string secondA = "(" + redTerm(A) + " " + s2 + " " + B + ")";
    const std::string secondB = "(" + A + " " + redTerm(s2 + " " + B) + ")";
    // Each q is built from p before p takes the same term, or the term would appear twice. With a
    // = 2x, b = 3 and formula 1, p grows from 4x² to 4x² - 6x to 4x² - 6x - 6x, and the last q
    // adds 9.
    std::string p = AA;
    std::string q = greenTerm(AA);
    outputHelper_.addStep(numbered(""), firstA + " \\cdot " + secondA + " = " + q + " ...");
    q = p + t2 + " " + greenTerm(AB);
    p += t2 + " " + AB;
    outputHelper_.addStep(numbered(""), firstA + " \\cdot " + secondB + " = " + q + " ...");
    q = p + t3 + " " + greenTerm(AB);
    p += t3 + " " + AB;
    outputHelper_.addStep(numbered(""), firstB + " \\cdot " + secondA + " = " + q + " ...");
    q = p + greenTerm(t4 + " " + BB);
    outputHelper_.addStep(numbered(""), firstB + " \\cdot " + secondB + " = " + q);

    // In formula 2 the two mixed products have opposite signs and drop out; otherwise they are
    // equal and join into the doubled product.
    if (isDifference) {
        outputHelper_.addStep(numbered(LocalizedString::addition()),
                              AA + " " + redTerm("- " + AB + " + " + AB) + " - " + BB + " = " + AA +
                                  " - " + BB);
        outputHelper_.addStep(LocalizedString::result(), FA + " = " + AA + " - " + BB);
    } else {
        outputHelper_.addStep(numbered(LocalizedString::addition()),
                              AA + " " + redTerm(s + " " + AB + " " + s + " " + AB) + " + " + BB +
                                  " = " + AA + " " + greenTerm(s + " " + TAB) + " + " + BB);
        outputHelper_.addStep(LocalizedString::result(),
                              FA + " = " + AA + " " + s + " " + TAB + " + " + BB);
    }
}

} // namespace quarvel
