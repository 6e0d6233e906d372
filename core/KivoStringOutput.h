#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// One solution step: "title" with "latexString" (a formula without delimiters) or with
// "messageString" (a sentence). A title ending in "#bold" is shown bold.
using SolutionStep = std::map<std::string, std::string>;
using SolutionSteps = std::vector<SolutionStep>;

namespace solutionStepKey {
inline constexpr std::string_view title = "title";
inline constexpr std::string_view latexString = "latexString";
inline constexpr std::string_view messageString = "messageString";
} // namespace solutionStepKey

// The step collector of one calculation; each calculation has its own (CalculationContext).
// Models only add steps.
class KivoStringOutput {
public:
    KivoStringOutput() = default;

    // Advances the counter and returns "Step <n>    <text>" with the localized "Step". The text
    // is taken literally, never as a format.
    std::string nextStepTitle(std::string_view text);

    // The LaTeX is settled: "\approx" beside every number written rounded (core/NumberRule.h).
    void addStep(std::string title, std::string latexString);

    // The "latexString" of the first step (the input step of most models); empty without one.
    std::string firstLatexString() const;

    // Empties the steps and sets the counter back to 0.
    void reset();

    std::int64_t solutionStepCounter = 0; // titles handed out since the last reset
    SolutionSteps solutionSteps;
};

} // namespace quarvel
