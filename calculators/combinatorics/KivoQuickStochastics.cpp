#include "calculators/combinatorics/KivoQuickStochastics.h"

#include "core/InputFailure.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace quarvel {

namespace {

// Beyond 2^53 a double no longer holds every whole number, so a typed x would change silently.
constexpr double kLargestValue = 9007199254740992.0;
// Decimal probabilities rarely add up to exactly 1 in doubles (0.7 + 0.2 + 0.1 does not).
constexpr double kSumTolerance = 1e-9;

std::optional<std::size_t> decimalIndex(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::size_t index = 0;
    const auto* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, index);
    if (error != std::errc() || last != end) {
        return std::nullopt;
    }
    return index;
}

// The rows 0 to count - 1 in the order their decimal texts sort ("0", "1", "10", "11", …, "2"),
// the order of the field ids in the history record's map.
std::vector<std::size_t> rowsInTextOrder(std::size_t count) {
    std::vector<std::size_t> order;
    order.reserve(count);
    if (count > 0) {
        order.push_back(0);
    }
    // Depth first through the digits: a number, then every number it begins.
    std::vector<std::size_t> pending;
    for (std::size_t first = 9; first >= 1; --first) {
        pending.push_back(first);
    }
    while (!pending.empty()) {
        const auto row = pending.back();
        pending.pop_back();
        if (row >= count) {
            continue;
        }
        order.push_back(row);
        if (row <= (count - 1) / 10) {
            for (std::size_t digit = 10; digit-- > 0;) {
                pending.push_back(row * 10 + digit);
            }
        }
    }
    return order;
}

// The error of an x that the statistics cannot take exactly as a whole number; absent when fine.
std::optional<InputError> eventError(const Digit& digit) {
    const auto value = digit.value();
    if (!value || !std::isfinite(*value) || std::fabs(*value) > kLargestValue) {
        return InputError::valuesToBig;
    }
    if (std::trunc(*value) != *value || !digit.zVariable.empty() || !digit.nVariable.empty()) {
        return InputError::mustBeWholeNumber;
    }
    return std::nullopt;
}

// The prefix followed by the row's decimal number, written in one go: a thousand rows make two
// thousand ids for the parse and two thousand for the history record.
std::string rowId(std::string_view prefix, std::size_t row) {
    std::array<char, std::numeric_limits<std::size_t>::digits10 + 1> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), row).ptr;
    std::string id(prefix);
    id.append(digits.data(), end);
    return id;
}

// A probability outside [0; 1]: its message names both bounds, which are allowed.
InputFailure probabilityFailure() {
    return InputFailure::betweenInclusive(0, 1, {});
}

// The first kind of fault found, with every field that has it.
class FaultList {
public:
    void add(const InputFailure& kind, const std::string& id) {
        if (!failure_) {
            failure_ = kind;
        }
        if (failure_->error == kind.error) {
            failure_->fields.push_back(InputField{id, std::nullopt});
        }
    }
    const std::optional<InputFailure>& failure() const { return failure_; }

private:
    std::optional<InputFailure> failure_;
};

} // namespace

namespace quickstochastics {

std::string eventId(std::size_t row) {
    return rowId(kEventPrefix, row);
}

std::string probabilityId(std::size_t row) {
    return rowId(kProbabilityPrefix, row);
}

std::optional<QuickStochasticsFieldId> parseFieldId(std::string_view id) {
    const bool probability = id.starts_with(kProbabilityPrefix);
    if (!probability && !id.starts_with(kEventPrefix)) {
        return std::nullopt;
    }
    const auto rest = id.substr(probability ? kProbabilityPrefix.size() : kEventPrefix.size());
    const auto row = decimalIndex(rest);
    if (!row) {
        return std::nullopt;
    }
    return QuickStochasticsFieldId{probability, *row};
}

std::map<std::string, std::string> recordedInputs(const QuickStochasticsFields& rows,
                                                  bool keepProbabilityRows) {
    std::vector<std::size_t> kept;
    for (const auto row : rowsInTextOrder(rows.size())) {
        const auto& [event, probability] = rows[row];
        if (!event.empty() || (keepProbabilityRows && !probability.empty())) {
            kept.push_back(row);
        }
    }
    // Every "event" id sorts before every "probability" id, and each in the order of its row's
    // text: each entry goes at the end of the map, without a search.
    std::map<std::string, std::string> inputs;
    for (const auto row : kept) {
        inputs.emplace_hint(inputs.end(), eventId(row), rows[row].event);
    }
    for (const auto row : kept) {
        inputs.emplace_hint(inputs.end(), probabilityId(row), rows[row].probability);
    }
    return inputs;
}

std::optional<std::int64_t> checkedSum(const std::vector<std::int64_t>& values) {
    std::int64_t sum = 0;
    for (const auto value : values) {
        if (__builtin_add_overflow(sum, value, &sum)) {
            return std::nullopt;
        }
    }
    return sum;
}

} // namespace quickstochastics

std::vector<std::string> elementsAtOddPositions(const std::vector<std::string>& elements) {
    std::vector<std::string> odd;
    for (std::size_t index = 1; index < elements.size(); index += 2) {
        odd.push_back(elements[index]);
    }
    return odd;
}

void storeParsedValue(const QuickStochasticsFieldId& field, const Digit& digit,
                      QuickStochasticsValues& values) {
    if (field.row > values.size()) {
        return;
    }
    if (field.row == values.size()) {
        values.push_back({});
    }
    auto& row = values[field.row];
    if (field.isProbability) {
        row.p = digit.value();
        return;
    }
    // The caller has checked the value to be whole and within ±2^53.
    row.x = static_cast<std::int64_t>(digit.value().value_or(0.0));
}

KivoQuickStochastics::KivoQuickStochastics(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

void KivoQuickStochastics::add(std::string title, std::string latex) {
    output_.addStep(std::move(title), std::move(latex));
}

CalculationResult KivoQuickStochastics::calculate(const QuickStochasticsFields& allFields,
                                                  std::int64_t mode) {
    operation_.setWithFraction(false);
    // With one row the variance would divide by n - 1 = 0; the screen always has two.
    if (allFields.size() < 2) {
        std::vector<std::string> missing;
        for (auto row = allFields.size(); row < 2; ++row) {
            missing.push_back(quickstochastics::eventId(row));
        }
        return InputFailure::withIds(InputError::notEnoughInputValues, missing);
    }
    const bool distribution = mode == 1;
    ParseInputsArguments arguments;
    // What each parsed field is, known here rather than read back from its id.
    std::vector<QuickStochasticsFieldId> fields;
    const auto fieldCount = allFields.size() * (distribution ? 2 : 1);
    arguments.texts.reserve(fieldCount);
    arguments.ids.reserve(fieldCount);
    fields.reserve(fieldCount);
    for (std::size_t row = 0; row < allFields.size(); ++row) {
        arguments.texts.push_back(allFields[row].event);
        arguments.ids.push_back(quickstochastics::eventId(row));
        fields.push_back({false, row});
        if (distribution) {
            arguments.texts.push_back(allFields[row].probability);
            arguments.ids.push_back(quickstochastics::probabilityId(row));
            fields.push_back({true, row});
        }
    }
    arguments.showInputSteps = false;
    arguments.isAllFractionIfOccuredOnce = true;
    arguments.isDecimalEliminationForced = false;
    arguments.formatMode = FormatMode::formula;
    arguments.minimumFilled = std::nullopt;
    const auto parsed = inputManager_.parseInputs(arguments);
    if (!parsed) {
        return InputFailure::withIds(parsed.error().error, parsed.error().ids());
    }
    const auto& ids = arguments.ids;
    FaultList faults;
    for (std::size_t k = 0; k < parsed->inputs.size() && k < fields.size(); ++k) {
        const auto& digit = parsed->inputs[k];
        if (!digit) {
            continue;
        }
        if (!fields[k].isProbability) {
            if (const auto error = eventError(*digit)) {
                faults.add(InputFailure{*error, {}}, ids[k]);
            }
        } else if (const auto p = digit->value(); !p || !(*p >= 0.0 && *p <= 1.0)) {
            faults.add(probabilityFailure(), ids[k]);
        }
    }
    if (const auto& failure = faults.failure()) {
        return *failure;
    }
    QuickStochasticsValues values;
    values.reserve(allFields.size());
    for (std::size_t k = 0; k < parsed->inputs.size() && k < fields.size(); ++k) {
        if (const auto& digit = parsed->inputs[k]) {
            storeParsedValue(fields[k], *digit, values);
        }
    }
    for (std::size_t row = 0; row < values.size(); ++row) {
        values[row].event = allFields[row].event;
        values[row].probability = allFields[row].probability;
    }
    if (distribution) {
        double sum = 0.0;
        for (const auto& row : values) {
            sum += row.p.value_or(0.0);
        }
        if (values.empty() || std::fabs(sum - 1.0) > kSumTolerance) {
            return InputFailure::withIds(InputError::sumOfProbabilitiesMustBe1,
                                         elementsAtOddPositions(ids));
        }
    } else {
        std::vector<std::int64_t> xs;
        for (const auto& row : values) {
            xs.push_back(row.x);
        }
        if (!quickstochastics::checkedSum(xs)) {
            std::vector<std::string> eventIds;
            for (std::size_t row = 0; row < values.size(); ++row) {
                eventIds.push_back(quickstochastics::eventId(row));
            }
            return InputFailure::withIds(InputError::valuesToBig, eventIds);
        }
    }
    Solution solution;
    solution.summary = writeInputStep(mode, allFields);
    writeStatistics(mode, values);
    solution.steps = std::move(output_.solutionSteps);
    solution.inputs = quickstochastics::recordedInputs(allFields, false);
    return solution;
}

} // namespace quarvel
