/*
 * Prepares the inputs of the counting models and supplies the arithmetic and text pieces of their
 * solutions. Texts go through parseCounts first and the resulting Digits through countsError; only
 * then does wholeValue give a meaningful number for the factorials. An empty field travels along
 * as a Digit without numerator, which the checks let through and wholeValue reads as 0. The
 * functions share no state, and decimal operations that fail yield a default Decimal instead of an
 * error.
 */
#include "calculators/combinatorics/CountingSupport.h"

#include "core/LatexNumberText.h"
#include "core/NumericRoutines.h"
#include "core/StepFormulaBuilders.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <cmath>

namespace quarvel::counting {

// The sign is tested before wholeness, so -1.5 is reported as negative. A fraction such as 6/2 is
// refused although its value is 3, because wholeValue would read the numerator 6.
std::optional<InputError> countError(const Digit& digit) {
    const auto value = digit.value();
    if (!value) {
        return std::nullopt;
    }
    if (*value < 0 || (digit.z && *digit.z < 0)) {
        return InputError::mustNotBeNegative;
    }
    // The models count with the numerator: it must be the whole value itself.
    const bool plain = digit.n == 1.0 && digit.zConstants.empty() && digit.nConstants.empty() &&
                       digit.zVariable.empty() && digit.nVariable.empty();
    // Infinity equals its own truncation, so it needs the separate finiteness test.
    if (!plain || !std::isfinite(*value) || std::trunc(*value) != *value) {
        return InputError::mustBeWholeNumber;
    }
    return std::nullopt;
}

// Any parser failure is passed on with its field ids. On success the result has exactly as many
// entries as there are texts, in the same order, which lets countsError pair them with ids by
// index.
platform::Expected<std::vector<Digit>, InputFailure>
parseCounts(KivoInputManager& inputManager, const std::vector<std::string>& texts,
            const std::vector<std::string>& ids, const std::optional<std::string>& inputTemplate,
            std::int64_t minimumFilled) {
    ParseInputsArguments arguments;
    arguments.texts = texts;
    arguments.ids = ids;
    if (inputTemplate) {
        arguments.inputFormat = {*inputTemplate};
    }
    arguments.showInputSteps = inputTemplate.has_value();
    arguments.isAllFractionIfOccuredOnce = false;
    arguments.isDecimalEliminationForced = false;
    arguments.minimumFilled = minimumFilled;
    const auto parsed = inputManager.parseInputs(arguments);
    if (!parsed) {
        return InputFailure::withIds(parsed.error().error, parsed.error().ids());
    }
    std::vector<Digit> inputs;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        // A result that is absent or null becomes a Digit without numerator, so later inputs keep
        // their positions.
        const auto& digit = index < parsed->inputs.size() ? parsed->inputs[index] : nullptr;
        inputs.push_back(digit ? *digit : Digit(std::nullopt, 1.0));
    }
    return inputs;
}

std::optional<InputFailure> countsError(const std::vector<Digit>& inputs,
                                        const std::vector<std::string>& ids) {
    // Stops at the first bad input, so one field is reported at a time; inputs beyond the last id
    // are not examined.
    for (std::size_t index = 0; index < inputs.size() && index < ids.size(); ++index) {
        if (const auto error = countError(inputs[index])) {
            return InputFailure::withIds(*error, {ids[index]});
        }
    }
    return std::nullopt;
}

long long wholeValue(const Digit& digit) {
    return wholeValue(digit.z.value_or(0.0));
}

long long wholeValue(double value) {
    // Held in range, so that no value outside long long is ever converted.
    constexpr double limit = 1e18;
    // Must come before the clamping: fmin ignores a NaN operand and would return the limit,
    // turning NaN into 10^18.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<long long>(std::fmax(-limit, std::fmin(limit, std::trunc(value))));
}

std::string latex(const Digit& digit) {
    return digitLatex(digit);
}

std::string shortestText(double value) {
    return platform::shortestDescription(value);
}

std::string factorialInsertLine(const std::string& argument, long long whole) {
    return argument + R"(! = \prod\limits_{i = 1}^{)" + argument +
           "}i = " + factorialProductLatex(whole);
}

std::string bold(std::string title) {
    return title + "#bold";
}

std::string coloured(std::string_view colour, std::string_view text) {
    std::string result = "\\color{";
    result += colour;
    result += "}{";
    result += text;
    result += "}";
    return result;
}

// Negative counts also give 1. The cap at 1000 keeps the narrowing to int in range for any long
// long.
platform::Decimal factorialOf(long long count) {
    if (count < 2) {
        return platform::Decimal(1);
    }
    return factorial(static_cast<int>(std::min<long long>(count, 1000)))
        .value_or(platform::Decimal());
}

platform::Decimal product(const platform::Decimal& a, const platform::Decimal& b) {
    return a.multipliedBy(b).value_or(platform::Decimal());
}

// Rounding comes after the fallback, so a failed division is rounded like any other value.
platform::Decimal wholeQuotient(const platform::Decimal& a, const platform::Decimal& b) {
    return a.dividedBy(b).value_or(platform::Decimal()).roundedToWhole();
}

} // namespace quarvel::counting
