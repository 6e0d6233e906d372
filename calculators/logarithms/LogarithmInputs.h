#pragma once

#include "calculators/frame/Solution.h"
#include "core/Digit.h"
#include "core/InputFailure.h"
#include "platform/foundation/Expected.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

class KivoInputManager;
class KivoStringOutput;

namespace logarithms {

// The parsed fields of one calculation, by position; an empty text gives a Digit without
// numerator. The Digits are the model's own copies.
struct ParsedFields {
    std::vector<Digit> digits;
    // Each field as the steps write it: as latex writes its Digit, but a plain decimal that it
    // would round as typed (0.999999999999 shown as 1 would read as other mathematics).
    std::vector<std::string> shown;
    std::string inputLatex;
};

// Reads the texts with the calculation's input pipeline in formula mode (the template shows the
// input step), then refuses a value holding a letter or a constant: the logarithm steps work with
// plain numbers only.
platform::Expected<ParsedFields, InputFailure> parseFields(KivoInputManager& inputManager,
                                                           const std::vector<std::string>& texts,
                                                           const std::vector<std::string>& ids,
                                                           std::string inputTemplate,
                                                           std::int64_t minimumFilled);

// The step texts of numbers: digitLatex and numberLatex with the models' usual arguments.
std::string latex(const Digit& digit);
std::string latex(double value);

// An open interval "]lower, upper[" set as one term, so that "D = " keeps its space before the
// bracket: "\\left]0, \\infty\\right[". lower and upper are LaTeX.
std::string openIntervalLatex(std::string_view lower, std::string_view upper);

// The value of a Digit that has a numerator (0 without one).
double valueOf(const Digit& digit);
// The Digit with the opposite sign.
Digit negated(const Digit& digit);

// True when a step shows an infinite or not-a-number value.
bool showsNonFiniteValue(const SolutionSteps& steps);

// The checks on the values, in field order: the first failing one is the error.
struct DomainCheck {
    std::size_t field;
    InputError error;
    bool fails;
};
std::optional<InputFailure> firstFailure(const std::vector<DomainCheck>& checks,
                                         const std::vector<std::string>& ids);

// A base must be positive and not 1; an argument positive.
bool isBadBase(double value);
bool isBadArgument(double value);

// The result of a finished calculation: the steps with the input step's LaTeX as summary, or
// valuesToBig on the filled fields when a step shows an infinite or not-a-number value.
CalculationResult finish(const KivoStringOutput& output, const std::string& inputLatex,
                         const std::vector<std::string>& texts,
                         const std::vector<std::string>& ids);
// The same for steps that write infinity as part of their own notation (an interval's open
// end): these pieces of the step LaTeX are no values. Message steps are not checked.
CalculationResult finish(const KivoStringOutput& output, const std::string& inputLatex,
                         const std::vector<std::string>& texts, const std::vector<std::string>& ids,
                         const std::vector<std::string_view>& notationPieces);

} // namespace logarithms
} // namespace quarvel
