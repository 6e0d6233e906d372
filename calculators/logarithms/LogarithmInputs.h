#pragma once

#include "calculators/logarithms/LogarithmResult.h"
#include "core/Digit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

class KivoStringOutput;

namespace logarithms {

// Error identifiers of the logarithm models beyond the parser's.
inline constexpr std::string_view kBaseError = "logarithmBaseError";
inline constexpr std::string_view kArgumentError = "logarithmArgumentError";
inline constexpr std::string_view kZeroDivisorError = "inputZeroInDenominator";
inline constexpr std::string_view kValuesTooBig = "valuesToBig";
inline constexpr std::string_view kNothingToCalculate = "nothingToCalculate";
inline constexpr std::string_view kParameterError = "inputParameterError";

// The parsed fields of one calculation, by position; an empty text gives a Digit without
// numerator. The Digits are the model's own copies.
struct ParsedFields {
    std::vector<Digit> digits;
    std::string inputLatex;
};

// Reads the texts with the core's input pipeline in formula mode (the template shows the input
// step), then refuses a value holding a letter or a constant: the logarithm steps work with
// plain numbers only. The error is returned as a result.
struct ParseOutcome {
    std::optional<ParsedFields> fields;
    std::optional<LogarithmResult> failure;
};
ParseOutcome parseFields(const std::vector<std::string>& texts, const std::vector<std::string>& ids,
                         std::string inputTemplate, std::int64_t minimumFilled);

// A failed result naming these fields.
LogarithmResult failure(std::string_view errorKey, std::vector<std::string> fieldIds = {});

// log_t s = ln s / ln t in double precision.
double logarithm(double argument, double base);

// The step texts of numbers: digitLatex and numberLatex with the models' usual arguments.
std::string latex(const Digit& digit);
std::string latex(double value);

// The value of a Digit that has a numerator (0 without one).
double valueOf(const Digit& digit);
// The Digit with the opposite sign.
Digit negated(const Digit& digit);

// True when a step shows an infinite or not-a-number value.
bool showsNonFiniteValue(const SolutionSteps& steps);

// The checks on the values, in field order: the first failing one is the error.
struct DomainCheck {
    std::size_t field;
    std::string_view errorKey;
    bool fails;
};
std::optional<LogarithmResult> firstFailure(const std::vector<DomainCheck>& checks,
                                            const std::vector<std::string>& ids);

// A base must be positive and not 1; an argument positive.
bool isBadBase(double value);
bool isBadArgument(double value);

// The result of a finished calculation: the steps, or valuesToBig on the filled fields when a
// step shows an infinite or not-a-number value.
LogarithmResult finish(const KivoStringOutput& output, const std::string& inputLatex,
                       const std::vector<std::string>& texts, const std::vector<std::string>& ids);
// The same for steps that write infinity as part of their own notation (an interval's open
// end): these pieces of the step LaTeX are no values. Message steps are not checked.
LogarithmResult finish(const KivoStringOutput& output, const std::string& inputLatex,
                       const std::vector<std::string>& texts, const std::vector<std::string>& ids,
                       const std::vector<std::string_view>& notationPieces);

} // namespace logarithms
} // namespace quarvel
