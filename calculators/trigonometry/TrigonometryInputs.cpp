#include "calculators/trigonometry/TrigonometryInputs.h"

#include "core/LatexNumberText.h"

#include <utility>

namespace quarvel::trigonometry {

ParseInputsResult parseTaggedInputs(std::vector<std::string> texts, std::vector<std::int64_t> tags,
                                    std::string inputTemplate) {
    ParseInputsArguments arguments;
    arguments.texts = std::move(texts);
    arguments.tags = std::move(tags);
    arguments.inputFormat = {std::move(inputTemplate)};
    arguments.showInputSteps = true;
    arguments.isAllFractionIfOccuredOnce = false;
    arguments.isDecimalEliminationForced = false;
    arguments.formatMode = FormatMode::formula;
    arguments.minimumFilled = 1;
    KivoInputManager inputManager;
    return inputManager.parseInputs(arguments);
}

std::optional<std::int64_t> fieldWithLetter(const std::vector<DigitPtr>& inputs,
                                            const std::vector<std::int64_t>& tags) {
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

} // namespace quarvel::trigonometry
