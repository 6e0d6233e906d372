#pragma once

#include "calculators/frame/Solution.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// One table row as typed: the value x and, in distribution mode, its probability P(x).
struct QuickStochasticsRow {
    std::string event;
    std::string probability;

    bool operator==(const QuickStochasticsRow&) const = default;
};
using QuickStochasticsFields = std::vector<QuickStochasticsRow>;

// One parsed row: a whole number x and its probability (read in distribution mode only), with
// the texts they were typed as, which the steps echo.
struct QuickStochasticsValue {
    std::int64_t x = 0;
    std::optional<double> p;
    std::string event;
    std::string probability;
};
using QuickStochasticsValues = std::vector<QuickStochasticsValue>;

// The field of a row as its id names it: "event" + row or "probability" + row.
struct QuickStochasticsFieldId {
    bool isProbability = false;
    std::size_t row = 0;
};

namespace quickstochastics {

inline constexpr std::string_view kEventPrefix = "event";
inline constexpr std::string_view kProbabilityPrefix = "probability";

std::string eventId(std::size_t row);
std::string probabilityId(std::size_t row);

// The row an id names; absent when nothing or no decimal row number follows the prefix.
std::optional<QuickStochasticsFieldId> parseFieldId(std::string_view id);

// The history record's inputs: "event" + row and "probability" + row of every row with an x text;
// with keepProbabilityRows also of the rows that hold a P(x) text alone.
std::map<std::string, std::string> recordedInputs(const QuickStochasticsFields& rows,
                                                  bool keepProbabilityRows);

// The sum of the values; absent when it leaves the 64-bit range.
std::optional<std::int64_t> checkedSum(const std::vector<std::int64_t>& values);

} // namespace quickstochastics

// The elements at positions 1, 3, 5, ... (from 0), in order.
std::vector<std::string> elementsAtOddPositions(const std::vector<std::string>& elements);

// Files a parsed field into its row of the value list: x from an event field, p from a
// probability field. A row is appended when the field's row is the list's length; a field of a
// row further on is skipped.
void storeParsedValue(const QuickStochasticsFieldId& field, const Digit& digit,
                      QuickStochasticsValues& values);

// The quick-stochastics calculator: n, mean, empirical variance and s of a sample (mode 0), or
// n, E(X), σ² and σ of a discrete distribution (mode 1), each worked out term by term. One
// object serves one calculation, on the calculation's context.
class KivoQuickStochastics {
public:
    static constexpr int decimalPlaces = 5;

    explicit KivoQuickStochastics(CalculationContext& context);

    // The failure names the fields by id ("event" + row, "probability" + row). The solution's
    // summary is the input line; the history record keeps the rows with an x text.
    CalculationResult calculate(const QuickStochasticsFields& allFields, std::int64_t mode);

    // Appends "Your Input" and returns the summary the history keeps.
    std::string writeInputStep(std::int64_t mode, const QuickStochasticsFields& allFields);
    void writeStatistics(std::int64_t mode, const QuickStochasticsValues& values);
    void writeSampleStatistics(const QuickStochasticsValues& values);
    // Every p must be present.
    void writeDistributionStatistics(const QuickStochasticsValues& values);

private:
    void add(std::string title, std::string latex);

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
};

} // namespace quarvel
