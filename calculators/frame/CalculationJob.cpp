/*
 * Converts the outcome a model returns into the result the frame works with, either an input
 * failure or a solution. A model of the older kind is wrapped by legacy, which runs it and passes
 * its outcome through resultOfOutcome.
 */
#include "calculators/frame/CalculationJob.h"

#include "core/KivoStringOutput.h"

namespace quarvel::frame {

CalculationOutcome CalculationOutcome::failure(std::string error, std::vector<std::int64_t> tags) {
    CalculationOutcome outcome;
    outcome.error = std::move(error);
    outcome.errorTags = std::move(tags);
    return outcome;
}

CalculationResult resultOfOutcome(CalculationOutcome outcome) {
    // An error decides the result alone: steps, charts or a summary set beside it are dropped.
    if (outcome.error) {
        std::vector<InputField> fields;
        // Tagged fields come first, then those known by id, in one list.
        for (const auto tag : outcome.errorTags) {
            fields.push_back(InputField::tagged(tag));
        }
        for (auto& id : outcome.errorFieldIds) {
            fields.push_back(InputField{std::move(id), std::nullopt});
        }
        auto failure = InputFailure::fromRawIdentifier(*outcome.error, fields);
        // Every identifier a model gives is a case; anything else is still a refusal.
        return failure ? std::move(*failure)
                       : InputFailure{InputError::inputParameterError, std::move(fields)};
    }
    Solution solution;
    // An outcome without steps still gives a solution, with an empty set of steps.
    solution.steps = std::move(outcome.steps).value_or(SolutionSteps{});
    solution.charts = std::move(outcome.chartRows);
    solution.summary = std::move(outcome.summary);
    solution.setupEntries = std::move(outcome.setupParameters);
    solution.inputs = std::move(outcome.inputParameters);
    solution.rowHeights = std::move(outcome.configuredRowHeights);
    solution.manualImageName = std::move(outcome.manualImageName);
    return solution;
}

CalculationJob::Function CalculationJob::legacy(std::function<CalculationOutcome()> job) {
    return [job = std::move(job)](CalculationContext&) {
        // The output is shared by all such jobs, so it is emptied first; otherwise steps of an
        // earlier calculation would stay in front of the new ones.
        KivoStringOutput::shared().reset();
        return resultOfOutcome(job());
    };
}

} // namespace quarvel::frame
