/*
 * Turns field texts into digits with display text, checks their domain and packs the recorded
 * steps into a result. A calculator calls parseFields first, runs its own table through
 * firstFailure, writes its steps and ends with finish. Overflow is noticed only in finish, by
 * searching the written LaTeX for non-finite numbers, so the arithmetic in between needs no check
 * of its own.
 */
#include "calculators/logarithms/LogarithmInputs.h"

#include "core/KivoInputManager.h"
#include "core/KivoStringOutput.h"
#include "core/LatexNumberText.h"
#include "core/NumberRule.h"

#include <cmath>
#include <utility>

namespace quarvel::logarithms {

namespace {

// A value the steps cannot raise or take the logarithm of as a plain number.
bool holdsSymbol(const Digit& digit) {
    return !digit.zConstants.empty() || !digit.nConstants.empty() || !digit.zVariable.empty() ||
           !digit.nVariable.empty() || digit.powerOfZVariable != 0.0 ||
           digit.powerOfNVariable != 0.0;
}

// The steps, or valuesToBig on the filled fields when the checked texts show such a value.
CalculationResult finishChecked(const KivoStringOutput& output, const std::string& inputLatex,
                                const std::vector<std::string>& texts,
                                const std::vector<std::string>& ids, const SolutionSteps& checked) {
    // The checked steps may be a stripped copy; the solution below takes the collector's own
    // steps.
    if (showsNonFiniteValue(checked)) {
        std::vector<std::string> filled;
        for (std::size_t index = 0; index < texts.size() && index < ids.size(); ++index) {
            if (!texts[index].empty()) {
                filled.push_back(ids[index]);
            }
        }
        return InputFailure::withIds(InputError::valuesToBig, filled);
    }
    Solution solution;
    solution.steps = output.solutionSteps;
    solution.summary = inputLatex;
    return solution;
}

} // namespace

platform::Expected<ParsedFields, InputFailure> parseFields(KivoInputManager& inputManager,
                                                           const std::vector<std::string>& texts,
                                                           const std::vector<std::string>& ids,
                                                           std::string inputTemplate,
                                                           std::int64_t minimumFilled) {
    ParseInputsArguments arguments;
    arguments.texts = texts;
    arguments.ids = ids;
    arguments.inputFormat = {std::move(inputTemplate)};
    arguments.showInputSteps = true;
    arguments.isAllFractionIfOccuredOnce = false;
    arguments.isDecimalEliminationForced = false;
    arguments.formatMode = FormatMode::formula;
    arguments.minimumFilled = minimumFilled;

    auto parsed = inputManager.parseInputs(arguments);
    if (!parsed) {
        return parsed.error();
    }
    ParsedFields fields;
    for (std::size_t index = 0; index < parsed->inputs.size(); ++index) {
        const auto& digit = parsed->inputs[index];
        // An empty field becomes a digit without z, which is how callers recognise the letter they
        // have to solve for.
        fields.digits.push_back(digit ? *digit : Digit(std::nullopt, 1.0));
        // One field holding a constant or a variable refuses the whole input and names that field.
        if (digit && digit->z && holdsSymbol(*digit) && index < ids.size()) {
            return InputFailure::withIds(InputError::inputParameterError, {ids[index]});
        }
    }
    // Ensures one digit per text, so callers can index by field position even if the parser
    // returned fewer.
    fields.digits.resize(texts.size(), Digit(std::nullopt, 1.0));
    for (std::size_t index = 0; index < fields.digits.size(); ++index) {
        auto written = latex(fields.digits[index]);
        // The typed text is used only where the generated LaTeX would show a rounded number; if it
        // cannot be converted, the generated form stays.
        const auto typed =
            holdsRoundedNumber(written) ? typedNumberLatex(texts[index]) : std::nullopt;
        fields.shown.push_back(typed.value_or(std::move(written)));
    }
    // The first recorded step is the input line and serves as the summary; without it the summary
    // stays empty.
    const auto& steps = parsed->solutionSteps;
    if (!steps.empty()) {
        if (auto latexText = steps.front().find(std::string(solutionStepKey::latexString));
            latexText != steps.front().end()) {
            fields.inputLatex = latexText->second;
        }
    }
    return fields;
}

std::string latex(const Digit& digit) {
    return digitLatex(digit);
}

std::string latex(double value) {
    return numberLatex(value);
}

std::string openIntervalLatex(std::string_view lower, std::string_view upper) {
    return "\\left]" + std::string(lower) + ", " + std::string(upper) + "\\right[";
}

// A digit without a value reads as 0, so this cannot tell an empty field from a typed zero.
double valueOf(const Digit& digit) {
    return digit.value().value_or(0.0);
}

Digit negated(const Digit& digit) {
    Digit copy = digit;
    if (copy.z) {
        copy.z = -*copy.z;
    }
    return copy;
}

bool showsNonFiniteValue(const SolutionSteps& steps) {
    for (const auto& step : steps) {
        for (const auto& [key, text] : step) {
            // Titles are skipped because ordinary words may contain these letters. The search is
            // by plain substring, so a step's LaTeX must not carry "inf" or "nan" for other
            // reasons.
            if (key != solutionStepKey::title &&
                (text.find("\\infty") != std::string::npos ||
                 text.find("NaN") != std::string::npos || text.find("nan") != std::string::npos ||
                 text.find("inf") != std::string::npos)) {
                return true;
            }
        }
    }
    return false;
}

// The negated comparison also refuses NaN, which value <= 0.0 would let through. Base 1 is
// excluded because its logarithm is 0 and cannot divide.
bool isBadBase(double value) {
    return !(value > 0.0) || value == 1.0;
}

bool isBadArgument(double value) {
    return !(value > 0.0);
}

// The first failing check in list order is reported, so callers put the more important ones first.
// A field index beyond ids yields an empty id.
std::optional<InputFailure> firstFailure(const std::vector<DomainCheck>& checks,
                                         const std::vector<std::string>& ids) {
    for (const auto& check : checks) {
        if (check.fails) {
            return InputFailure::withIds(check.error,
                                         {check.field < ids.size() ? ids[check.field] : ""});
        }
    }
    return std::nullopt;
}

CalculationResult finish(const KivoStringOutput& output, const std::string& inputLatex,
                         const std::vector<std::string>& texts,
                         const std::vector<std::string>& ids) {
    return finishChecked(output, inputLatex, texts, ids, output.solutionSteps);
}

// For steps that use a searched-for sign as notation, such as an infinite interval end: the given
// pieces are cut from copies of the step texts, and only what remains is checked.
CalculationResult finish(const KivoStringOutput& output, const std::string& inputLatex,
                         const std::vector<std::string>& texts, const std::vector<std::string>& ids,
                         const std::vector<std::string_view>& notationPieces) {
    SolutionSteps values;
    for (const auto& step : output.solutionSteps) {
        const auto found = step.find(std::string(solutionStepKey::latexString));
        if (found == step.end()) {
            continue;
        }
        std::string text = found->second;
        for (const auto piece : notationPieces) {
            // Searching resumes where the piece was cut. Pieces must not be empty, since an empty
            // one would match at the same place forever.
            for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
                text.erase(at, piece.size());
            }
        }
        values.push_back({{std::string(solutionStepKey::latexString), std::move(text)}});
    }
    return finishChecked(output, inputLatex, texts, ids, values);
}

} // namespace quarvel::logarithms
