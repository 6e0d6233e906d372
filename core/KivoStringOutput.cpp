/*
 * Gathers the titled formulas of one calculation in the order they arrive and numbers their
 * titles. The counter moves when a title is made, not when a step is stored, so each title asked
 * for uses up a number even if no step follows.
 */
#include "core/KivoStringOutput.h"

#include "core/LocalizedString.h"
#include "core/NumberRule.h"

#include <utility>

namespace quarvel {

std::string KivoStringOutput::nextStepTitle(std::string_view text) {
    ++solutionStepCounter;
    std::string title = LocalizedString::step();
    title += ' ';
    title += std::to_string(solutionStepCounter);
    title += "    ";
    title += text;
    return title;
}

void KivoStringOutput::addStep(std::string title, std::string latexString) {
    SolutionStep step;
    step.emplace(std::string(solutionStepKey::title), std::move(title));
    // A text without a rounded number stays as it is; a long one is not copied for that.
    step.emplace(std::string(solutionStepKey::latexString), holdsRoundedNumber(latexString)
                                                                ? settledLatex(latexString)
                                                                : std::move(latexString));
    solutionSteps.push_back(std::move(step));
}

std::string KivoStringOutput::firstLatexString() const {
    if (solutionSteps.empty()) {
        return {};
    }
    const auto& first = solutionSteps.front();
    const auto found = first.find(std::string(solutionStepKey::latexString));
    // A first step that carries only a message has no such key and gives an empty text, just as an
    // empty list does.
    return found == first.end() ? std::string() : found->second;
}

void KivoStringOutput::reset() {
    solutionSteps.clear();
    solutionStepCounter = 0;
}

} // namespace quarvel
