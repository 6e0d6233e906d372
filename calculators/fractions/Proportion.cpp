#include "calculators/fractions/Proportion.h"

#include "calculators/fractions/ExactValue.h"
#include "core/BracketMode.h"
#include "core/InputGrammar.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"

#include <cctype>
#include <cmath>
#include <string_view>

namespace quarvel {

namespace {

constexpr int kMaxFractionDigits = 10;

// How one sought position is solved and written. In the templates %0 to %3 stand for the four
// terms (the sought one by its name) and %P for the product; nothing else is replaced.
struct ProportionCase {
    int firstFactor;
    int secondFactor;
    int divisor;
    std::string_view convert;
    std::string_view continuation; // empty: no continuation step
    std::string_view multiplication;
    std::string_view division;
};

// The blank after "\cdot" stands only before a name, never before a number (fill adds one where
// a number starts with a letter, "e").
constexpr std::array<ProportionCase, 4> kCases{{
    {2, 1, 3, R"(\frac{%0}{%1} = \frac{%2}{%3}\quad| \cdot%1)", "", R"(%0 = \frac{%2\cdot%1}{%3})",
     R"(%0 = \frac{%P}{%3})"},
    {0, 3, 2, R"(\frac{%0}{%1} = \frac{%2}{%3}\quad| \cdot %1)",
     R"(%0 = \frac{%2}{%3}\cdot %1\quad| \cdot%3 :%2)", R"(\frac{%0\cdot%3}{%2} = %1)",
     R"(\frac{%P}{%2} = %1)"},
    {0, 3, 1, R"(\frac{%0}{%1} = \frac{%2}{%3}\quad| \cdot%3)", "", R"(\frac{%0\cdot%3}{%1} = %2)",
     R"(\frac{%P}{%1} = %2)"},
    {2, 1, 0, R"(\frac{%0}{%1} = \frac{%2}{%3}\quad| \cdot %3)",
     R"(\frac{%0}{%1}\cdot %3 = %2\quad| \cdot%1 :%0)", R"(%3 = \frac{%2\cdot%1}{%0})",
     R"(%3 = \frac{%P}{%0})"},
}};

const ProportionCase& caseFor(int sought) {
    return kCases.at(static_cast<std::size_t>(sought));
}

// True when the text ends in a LaTeX command name such as "\cdot".
bool endsInCommand(std::string_view text) {
    std::size_t letters = 0;
    while (letters < text.size() &&
           std::isalpha(static_cast<unsigned char>(text[text.size() - 1 - letters]))) {
        ++letters;
    }
    return letters > 0 && letters < text.size() && text[text.size() - 1 - letters] == '\\';
}

// One pass over the template, so that a replacement (a translated name holding "%") is never
// read as a placeholder itself.
std::string fill(std::string_view pattern, const std::array<std::string, 4>& terms,
                 const std::string& product) {
    std::string text;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char next = at + 1 < pattern.size() ? pattern[at + 1] : '\0';
        if (pattern[at] == '%' && next >= '0' && next <= '3') {
            const auto& term = terms[static_cast<std::size_t>(next - '0')];
            // "\cdot" before a term that starts with a letter ("e", "x") needs the blank, or
            // the two would read as one unknown command "\cdote".
            if (!term.empty() && std::isalpha(static_cast<unsigned char>(term.front())) &&
                endsInCommand(text)) {
                text += ' ';
            }
            text += term;
            ++at;
        } else if (pattern[at] == '%' && next == 'P') {
            text += product;
            ++at;
        } else {
            text += pattern[at];
        }
    }
    return text;
}

bool hasWholeDenominator(const Digit& digit) {
    return digit.n == 1.0 && digit.nConstants.empty() && digit.nVariable.empty();
}

// The sought term as the result shows it: a fraction, then its decimal value; a whole number
// alone. A term with a variable has no single value, and one with a constant (2\\pi) keeps it.
std::string resultLatex(const ProportionSolution& solution) {
    const Digit& quotient = solution.quotient;
    const auto value = quotient.value();
    if (!quotient.zVariable.empty() || !quotient.nVariable.empty() || !value ||
        !std::isfinite(*value)) {
        return " = " + proportionTermLatex(quotient);
    }
    // The decimal from the exact quotient or the fraction's own digits, not from its double.
    auto decimal = exactDigitValueNumber(quotient, solution.exactQuotient, kMaxFractionDigits);
    if (decimal && !solution.exactQuotient && solution.hasRoundedTerm) {
        decimal->isExact = false;
    }
    const std::string decimalText =
        decimal ? relationAndNumber(*decimal) : relationAndValueLatex(*value, kMaxFractionDigits);
    // A whole exact quotient is its decimal alone: the Digit's fraction would be written as
    // the double its parts divide to (23999999999976000 / 3 as 7999999999992001).
    const bool wholeExact = solution.exactQuotient && solution.exactQuotient->isWhole();
    if (hasWholeDenominator(quotient) || wholeExact) {
        return quotient.zConstants.empty() ? " " + decimalText
                                           : " = " + proportionTermLatex(quotient);
    }
    return " = " +
           exactFractionLatex(quotient, solution.exactQuotient, proportionTermLatex(quotient)) +
           " " + decimalText;
}

} // namespace

std::string proportionTermLatex(const Digit& term) {
    return digitLatex(term, {}, BracketMode::never, false, false, kMaxFractionDigits);
}

std::optional<InputFailure> readProportionFields(KivoInputManager& inputManager,
                                                 const ProportionFields& fields,
                                                 ProportionTerms& terms, bool& withFraction) {
    ParseInputsArguments arguments;
    arguments.texts = fields.texts;
    arguments.tags = fields.tags;
    arguments.inputFormat = {fields.inputTemplate};
    arguments.showInputSteps = true;
    arguments.isAllFractionIfOccuredOnce = true;
    arguments.isDecimalEliminationForced = false;
    arguments.formatMode = FormatMode::formula;
    arguments.minimumFilled = fields.minimumFilled;
    auto parsed = inputManager.parseInputs(arguments);
    if (!parsed) {
        return parsed.error();
    }
    const auto& inputs = parsed.value().inputs;
    for (std::size_t position = 0; position < inputs.size() && position < terms.size();
         ++position) {
        if (inputs[position]) {
            terms[position].copyValues(*inputs[position]);
        }
    }
    withFraction = inputManager.isWithFraction();
    return std::nullopt;
}

int firstMissingTerm(const ProportionTerms& terms, std::size_t count) {
    for (std::size_t position = 0; position < count && position < terms.size(); ++position) {
        if (!terms[position].z) {
            return static_cast<int>(position);
        }
    }
    return 0;
}

std::optional<InputFailure> zeroTerms(const ProportionTerms& terms,
                                      const std::vector<int>& positions,
                                      const std::vector<std::int64_t>& tags) {
    InputFailure failure{InputError::inputZeroInDenominator, {}};
    for (const int position : positions) {
        const auto index = static_cast<std::size_t>(position);
        if (index >= terms.size() || index >= tags.size()) {
            continue;
        }
        const auto value = terms[index].value();
        if (value && *value == 0.0) {
            failure.fields.push_back(InputField::tagged(tags[index]));
        }
    }
    if (failure.fields.empty()) {
        return std::nullopt;
    }
    return failure;
}

std::vector<std::string> summaryTermsLatex(const std::vector<std::string>& texts, int sought,
                                           const std::string& soughtName) {
    // Every text a fraction once one holds "/", as the pipeline reads them.
    std::vector<DigitPtr> digits;
    const bool read = !readFieldTexts(texts, true, digits, {});
    std::vector<std::string> latex;
    for (std::size_t position = 0; position < texts.size(); ++position) {
        const Digit* digit = read && position < digits.size() ? digits[position].get() : nullptr;
        if (static_cast<int>(position) == sought) {
            latex.push_back(soughtName);
        } else if (digit != nullptr && digit->z) {
            latex.push_back(typedTermLatex(*digit, texts[position], proportionTermLatex(*digit)));
        } else {
            latex.push_back(std::string(missingNumberLatex));
        }
    }
    return latex;
}

std::optional<ProportionSolution> solveProportion(const ProportionTerms& terms, int sought,
                                                  KivoMathOperation& operation,
                                                  std::span<const std::string> typed) {
    if (sought < 0 || sought > 3) {
        return std::nullopt;
    }
    const auto& solved = caseFor(sought);
    const auto at = [&terms](int position) -> const Digit& {
        return terms.at(static_cast<std::size_t>(position));
    };
    auto product = operation.multiply(at(solved.firstFactor), at(solved.secondFactor));
    if (!product.result) {
        return std::nullopt;
    }
    auto quotient = operation.divide(*product.result, at(solved.divisor), false);
    if (!quotient.result) {
        return std::nullopt;
    }
    bool hasRoundedTerm = false;
    const auto exact = [&at, typed, &hasRoundedTerm](int position) {
        const auto index = static_cast<std::size_t>(position);
        const auto value =
            exactFieldValue(at(position), index < typed.size() ? typed[index] : std::string());
        hasRoundedTerm = hasRoundedTerm || value != trigonometry::Ratio::ofDigit(at(position));
        return value;
    };
    const auto first = exact(solved.firstFactor);
    const auto second = exact(solved.secondFactor);
    const auto divisor = exact(solved.divisor);
    const auto exactProduct = first && second ? trigonometry::times(*first, *second) : std::nullopt;
    return ProportionSolution{
        std::move(*product.result), std::move(*quotient.result),
        exactProduct && divisor ? trigonometry::dividedBy(*exactProduct, *divisor) : std::nullopt,
        hasRoundedTerm};
}

void writeProportionSteps(KivoStringOutput& output, const ProportionTerms& terms, int sought,
                          const std::array<std::string, 4>& names,
                          const ProportionSolution& solution, std::span<const std::string> typed) {
    if (sought < 0 || sought > 3) {
        return;
    }
    const auto index = static_cast<std::size_t>(sought);
    std::array<std::string, 4> texts;
    for (std::size_t position = 0; position < texts.size(); ++position) {
        const auto& term = terms[position];
        texts[position] = position == index ? names[position]
                          : position < typed.size()
                              ? typedTermLatex(term, typed[position], proportionTermLatex(term))
                              : proportionTermLatex(term);
    }
    const std::string product = proportionTermLatex(solution.product);
    const auto& solved = caseFor(sought);

    output.addStep(output.nextStepTitle(LocalizedString::convert()),
                   fill(solved.convert, texts, product));
    if (!solved.continuation.empty()) {
        output.addStep(std::string(), fill(solved.continuation, texts, product));
    }
    output.addStep(output.nextStepTitle(LocalizedString::multiplication()),
                   fill(solved.multiplication, texts, product));
    output.addStep(output.nextStepTitle(LocalizedString::division()),
                   fill(solved.division, texts, product));
    output.addStep(output.nextStepTitle(LocalizedString::result()),
                   names[index] + resultLatex(solution));
}

} // namespace quarvel
