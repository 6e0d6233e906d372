/*
 * Helpers between the typed fields and the trigonometry models: they set up the parser call,
 * reduce its failures to tags, find inputs that contain letters, and write values as LaTeX. Texts,
 * tags, templates and parsed digits are matched by position, so callers must pass them in the same
 * field order.
 */
#include "calculators/trigonometry/TrigonometryInputs.h"

#include "calculators/trigonometry/WorkedNumber.h"
#include "core/LatexNumberText.h"
#include "core/NumberRule.h"

#include <utility>

namespace quarvel::trigonometry {

ParseInputsResult parseTaggedInputs(KivoInputManager& inputManager, std::vector<std::string> texts,
                                    std::vector<std::int64_t> tags, std::string inputTemplate) {
    ParseInputsArguments arguments;
    arguments.texts = std::move(texts);
    arguments.tags = std::move(tags);
    arguments.inputFormat = {std::move(inputTemplate)};
    arguments.showInputSteps = true;
    arguments.isAllFractionIfOccuredOnce = false;
    arguments.isDecimalEliminationForced = false;
    arguments.formatMode = FormatMode::formula;
    arguments.minimumFilled = 1;
    return inputManager.parseInputs(arguments);
}

InputFailure failureByTags(const InputFailure& failure) {
    return InputFailure::withTags(failure.error, failure.tags());
}

std::optional<std::int64_t> fieldWithLetter(const std::vector<DigitPtr>& inputs,
                                            const std::vector<std::int64_t>& tags) {
    // Stops at the shorter list and skips empty digits, so the tag returned is that of the first
    // field, in order, with either kind of variable.
    for (std::size_t index = 0; index < inputs.size() && index < tags.size(); ++index) {
        const auto& digit = inputs[index];
        if (digit && (!digit->zVariable.empty() || !digit->nVariable.empty())) {
            return tags[index];
        }
    }
    return std::nullopt;
}

std::string latexOf(const Digit& digit) {
    return digitLatex(digit, {}, BracketMode::never, false, false, 10);
}

std::string summaryOf(const std::vector<std::string>& templates,
                      const std::vector<std::string>& texts) {
    // If parsing gives nothing, every part below keeps its "?".
    const auto digits = parseDigits(texts, true);
    std::string summary;
    for (std::size_t index = 0; index < templates.size(); ++index) {
        std::string part = templates[index];
        const bool typed = index < texts.size() && !texts[index].empty();
        if (typed && digits && index < digits->size() && (*digits)[index]) {
            const auto at = part.find('?');
            if (at != std::string::npos) {
                // A number in scientific form before the degree sign is braced.
                const std::string value = typedInputLatex(latexOf(*(*digits)[index]), texts[index]);
                // Looked up before the replacement, while the position still refers to the
                // template. A "?" at the very end is fine: comparing from the string's end sees an
                // empty piece, which is not "^".
                const bool beforeSuperscript = part.compare(at + 1, 1, "^") == 0;
                part.replace(at, 1, beforeSuperscript ? superscriptBase(value) : value);
            }
        }
        // The separator goes before every part but the first, so two parts a and b give "a \quad
        // b".
        summary += (index == 0 ? "" : " \\quad ") + part;
    }
    return summary;
}

} // namespace quarvel::trigonometry
