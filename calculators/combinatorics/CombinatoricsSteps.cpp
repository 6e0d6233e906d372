// The worked solutions of the six counting modes.

#include "calculators/combinatorics/CoefficientSteps.h"
#include "calculators/combinatorics/CountingSupport.h"
#include "calculators/combinatorics/KivoCombinatorics.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumericRoutines.h"

namespace quarvel {

using namespace counting;

namespace {

const std::string kFactorialFormula = R"(n! = \prod\limits_{i = 1}^{n}i = 1 \cdot \ldots \cdot n)";
// Both combination modes show this; the one with repetition does so only after n + k - 1 has been
// worked out as the upper number.
const std::string kCoefficientFormula =
    R"(\binom{n}{k} = \frac{n!}{k! \cdot \left( n - k \right) !})";

std::string red(const std::string& text) {
    return coloured(kRed, text);
}
std::string green(const std::string& text) {
    return coloured(kGreen, text);
}

} // namespace

// The first factor comes in as the starting text, so that no separator stands in front: "24" with
// the values 6 and 2 gives "24\cdot 6\cdot 2". Without values the text comes back unchanged.
std::string factorialProductText(const std::vector<platform::Decimal>& values, std::string text) {
    for (const auto& value : values) {
        text += R"(\cdot )" + numberText(value);
    }
    return text;
}

// n is the last input in every mode, after any k values. Its numerator is read without a check
// here, so the inputs must have been validated before.
void KivoCombinatorics::permutationWithoutRepetitionSteps() {
    const auto& n = allInputs_.back();
    const auto nText = latex(n);
    const auto whole = wholeValue(n);
    add(LocalizedString::choosenFormula(), kFactorialFormula);
    add(LocalizedString::insert(), factorialInsertLine(nText, whole));
    add(LocalizedString::result(),
        nText + "! = " + (*n.z <= 1 ? std::string("1") : numberText(factorialOf(whole))));
}

// Writes n! / (n - k)!, with k as input 0 and n as input 1. For n = 5 and k = 2 the difference is
// 3, the factorials are 120 and 6, and the result is 20.
void KivoCombinatorics::variationWithoutRepetitionSteps() {
    const auto& k = allInputs_.at(0);
    const auto& n = allInputs_.at(1);
    const auto nText = latex(n);
    const auto kText = latex(k);
    const double difference = n.value().value_or(0) - k.value().value_or(0);
    const auto d = numberLatex(difference);
    const auto nFactorial = factorialOf(wholeValue(n));
    const auto dFactorial = factorialOf(wholeValue(difference));
    const auto N = numberText(nFactorial);
    const auto DK = numberText(dFactorial);
    const auto R = numberText(wholeQuotient(nFactorial, dFactorial));
    const std::string frac = R"(= \frac{)";
    // Built once and written twice, as quick solution and as closing result, so the two cannot
    // differ.
    const auto quick = R"(\frac{)" + nText + "!}{(" + nText + "-" + kText + ")!} = " + R;
    add(bold(LocalizedString::quickSolution()), quick);
    add("", "");
    add(bold(LocalizedString::fullSolution()), R"(\frac{n!}{(n-k)!})");
    add(LocalizedString::insert(), frac + nText + "!}{(" + nText + "-" + kText + ")!}");
    add(LocalizedString::subtraction(),
        frac + nText + "!}{" + red("(" + nText + "-" + kText + ")") + "!}");
    // From here each red part returns in green as its value on the next line, while the rest of
    // the fraction is repeated unchanged.
    add("", frac + nText + "!}{" + green(d) + "!}");
    add(LocalizedString::factorial(), frac + red(nText + "!") + "}{" + d + "!}");
    add("", frac + green(N) + "}{" + d + "!}");
    add("", frac + N + "}{" + red(d + "!") + "}");
    add("", frac + N + "}{" + green(DK) + "}");
    add(LocalizedString::division(), "= " + red(R"(\frac{)" + N + "}{" + DK + "}"));
    add("", "= " + green(R));
    add(LocalizedString::result(), quick);
}

// The written product and the result come from separate computations: the factors are only text,
// and raiseDigitToPower supplies the value. 2^3 is written as 2\cdot 2\cdot 2 and the line grows
// by one factor for each unit of k.
void KivoCombinatorics::variationWithRepetitionSteps() {
    const auto& k = allInputs_.at(0);
    const auto& n = allInputs_.at(1);
    const auto nText = latex(n);
    const auto power = powerBase(nText) + "^{" + latex(k) + "}";
    const auto count = wholeValue(k);
    add(LocalizedString::choosenFormula(), "n^k");
    // n^0 is the empty product.
    std::string insert = power + "= " + (count < 1 ? std::string("1") : nText);
    // Starts at 1 because the text already holds the first factor; for k = 0 and k = 1 nothing is
    // added.
    for (long long factor = 1; factor < count; ++factor) {
        insert += R"(\cdot )" + nText;
    }
    add(LocalizedString::insert(), std::move(insert));
    add(LocalizedString::result(), power + "= " + latex(raiseDigitToPower(n, *k.z)));
}

// Fills a Coefficient and leaves the middle of the solution to writeCoefficientEvaluation. For n =
// 5 and k = 2 the difference is 3 and the value 10. Both numerators are read directly, so they
// must be present.
void KivoCombinatorics::combinationWithoutRepetitionSteps() {
    const auto& k = allInputs_.at(0);
    const auto& n = allInputs_.at(1);
    Coefficient coefficient;
    coefficient.n = latex(n);
    coefficient.k = latex(k);
    const double difference = *n.z - *k.z;
    // Written with a decimal part, "3.0" for 5 - 2, while the factorial is taken from
    // wholeDifference below.
    coefficient.difference = shortestText(difference);
    coefficient.wholeN = wholeValue(n);
    coefficient.wholeK = wholeValue(k);
    coefficient.wholeDifference = wholeValue(difference);
    const auto result = coefficient.binom() + " = " + numberText(coefficient.value());
    add(bold(LocalizedString::quickSolution()), result);
    add("", "");
    add(bold(LocalizedString::fullSolution()), kCoefficientFormula);
    writeCoefficientEvaluation(output_, coefficient, CoefficientForm::compact);
    add(LocalizedString::result(), result);
}

// Reduces the task to an ordinary coefficient with n + k - 1 as its upper number. For n = 4 and k
// = 2 that is 5 over 2, the difference is 3 and the value 10.
void KivoCombinatorics::combinationWithRepetitionSteps() {
    const auto& k = allInputs_.at(0);
    const auto& n = allInputs_.at(1);
    const auto nText = latex(n);
    const auto kText = latex(k);
    const double m = *n.z + *k.z - 1;
    const double difference = m - *k.z;
    Coefficient coefficient;
    coefficient.n = numberLatex(m);
    coefficient.k = kText;
    coefficient.difference = shortestText(difference);
    coefficient.wholeN = wholeValue(m);
    coefficient.wholeK = wholeValue(k);
    coefficient.wholeDifference = wholeValue(difference);
    // The quick solution and the result keep the sum as entered, "4 + 2 - 1", whereas the
    // evaluation in between prints the computed 5.
    const auto sum = nText + " + " + kText + " - 1";
    const auto task = R"(\binom{)" + sum + "}{" + kText + "}";
    const auto result = task + " = " + numberText(coefficient.value());
    add(bold(LocalizedString::quickSolution()), result);
    add("", "");
    add(bold(LocalizedString::fullSolution()), R"(\binom{n + k - 1}{k})");
    add(LocalizedString::insert(), task);
    add(LocalizedString::calculateVerb(), R"(\binom{)" + red(sum) + "}{" + kText + "}");
    add("", R"(\binom{)" + green(coefficient.n) + "}{" + kText + "}");
    add(LocalizedString::choosenFormula(), kCoefficientFormula);
    writeCoefficientEvaluation(output_, coefficient, CoefficientForm::compact);
    add(LocalizedString::result(), result);
}

// Writes n! divided by the factorial of every listed k. The inputs hold the list first and n last,
// and the list needs at least one value. For n = 5 and the list 3;2 this is 120 / (6 · 2) = 10.
void KivoCombinatorics::permutationWithRepetitionSteps() {
    const std::vector<Digit> list(allInputs_.begin(), allInputs_.end() - 1);
    const auto& n = allInputs_.back();
    const auto count = list.size();
    const auto nText = latex(n);
    const auto s = numberLatex(static_cast<double>(count));
    const auto nFactorial = factorialOf(wholeValue(n.value().value_or(0)));
    const auto N = numberText(nFactorial);

    // Dividing by one factorial after another avoids forming their product, which a double cannot
    // hold for large lists: 100! · 100! is already beyond its range. Here 120 / 6 / 2 gives 10.
    double quick = nFactorial.toDouble();
    for (const auto& value : list) {
        quick /= factorialOf(wholeValue(value)).toDouble();
    }
    const auto formula = R"(\frac{)" + nText + R"(!}{\prod_{i=1}^{)" + s + "}k_i!}";
    add(LocalizedString::sampleSize(), "s = " + s);
    add(bold(LocalizedString::quickSolution()), formula + " = " + numberLatex(quick));
    // A single value has no product to walk through, so the sample size and the quick solution are
    // the whole answer.
    if (count == 1) {
        return;
    }

    // The denominator with each factor in the form the walk gives it.
    const auto denominator = [&](const auto& form) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            text += (i == 0 ? "" : R"(\cdot )") + form(i);
        }
        return text;
    };
    // An index of two or more digits needs braces, as in k_{10}!, because a LaTeX subscript
    // otherwise takes just the first digit.
    const auto placeholder = [](std::size_t i) {
        const auto index = std::to_string(i + 1);
        return "k_" + (index.size() == 1 ? index : "{" + index + "}") + "!";
    };
    // Each text written once: the walk below repeats every factor in every line.
    std::vector<std::string> listTexts;
    for (const auto& value : list) {
        listTexts.push_back(latex(value));
    }
    const auto typed = [&listTexts](std::size_t i) { return listTexts[i] + "!"; };
    const std::string frac = R"(= \frac{)";

    add("", "");
    add(bold(LocalizedString::fullSolution()), R"(\frac{n!}{\prod_{i=1}^{s}k_i!})");
    add(LocalizedString::insert(), "= " + formula);
    add("", frac + nText + "!}{" + denominator(placeholder) + "}");
    const auto typedFactors = denominator(typed);
    add("", frac + nText + "!}{" + typedFactors + "}");
    add(LocalizedString::factorial(), frac + red(nText + "!") + "}{" + typedFactors + "}");
    add("", frac + red(green(N)) + "}{" + typedFactors + "}");

    // Each line of the walk is the factorials computed so far, the factor in hand and the typed
    // factors after it (a tail of typedFactors), put together without rewriting every factor.
    const std::string separator = R"(\cdot )";
    // Offsets in typedFactors at which each factor begins. The 1 stands for the "!" that typed()
    // appends, and the separator must be the one denominator() uses, or the tails are cut in the
    // wrong place. For "3!\cdot 2!" the second factor starts at 1 + 1 + 6 = 8.
    std::vector<std::size_t> typedStarts;
    for (std::size_t i = 0, start = 0; i < count; ++i) {
        typedStarts.push_back(start);
        start += listTexts[i].size() + 1 + separator.size();
    }
    std::vector<platform::Decimal> factorials;
    std::string computedFactors; // each followed by the separator
    for (std::size_t walked = 0; walked < count; ++walked) {
        // For 3;2 the first pass gives 3! and then 6, each followed by the tail "\cdot 2!"; the
        // second pass puts "6\cdot " in front of 2! and then of 2. The last factor has no tail, so
        // the offset after it is never read.
        const auto step = [&](const std::string& factor) {
            std::string line = frac + N + "}{" + computedFactors + factor;
            if (walked + 1 < count) {
                line += separator;
                line.append(typedFactors, typedStarts[walked + 1]);
            }
            return line + "}";
        };
        add("", step(red(typed(walked))));
        factorials.push_back(factorialOf(wholeValue(list[walked].value().value_or(0))));
        const std::string factorialText = numberText(factorials.back());
        add("", step(green(factorialText)));
        // Extended only after both lines are out: step() reads this text by reference, and an
        // earlier append would show the factor twice.
        computedFactors += factorialText + separator;
    }
    platform::Decimal denominatorValue(1);
    for (const auto& factor : factorials) {
        denominatorValue = product(denominatorValue, factor);
    }
    // The first factorial is the starting text and the others are appended, "6\cdot 2" for the
    // list 3;2.
    const auto productText = factorialProductText(
        std::vector<platform::Decimal>(factorials.begin() + 1, factorials.end()),
        numberText(factorials.front()));
    const auto P = numberText(denominatorValue);
    // The long solution divides once by the whole product, 120 / 12 = 10, in Decimal arithmetic,
    // not in double as the quick solution does.
    const auto R = numberText(wholeQuotient(nFactorial, denominatorValue));
    add(LocalizedString::multiplication(), R"(=\frac{)" + N + "}{" + red(productText) + "}");
    add("", R"(=\frac{)" + N + "}{" + green(P) + "}");
    add(LocalizedString::division(), "=" + red(R"(\frac{)" + N + "}{" + P + "}"));
    add("", "= " + green(R));
    std::string values;
    for (std::size_t i = 0; i < count; ++i) {
        values += (i == 0 ? "" : ";") + listTexts[i];
    }
    add(LocalizedString::result(), formula + " = " + R + R"(; \quad k = [)" + values + "]");
}

} // namespace quarvel
