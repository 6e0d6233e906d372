#pragma once

#include "calculators/trigonometry/TrigonometryResult.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/TrigonometricType.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quarvel {

// Discusses f(x) = a · sin(b · x), a · cos(b · x) or a · tan(b · x): domain, range, period, the
// values at x, -x and x + T when x is given, and the k-th zero, extremum or pole, as numbered
// steps in the shared collector, with the graph of the function. One model per calculation.
class KivoSineCosineTangent {
public:
    KivoSineCosineTangent();
    virtual ~KivoSineCosineTangent() = default;

    // Empty a, b and k read as "1", "1" and "0"; an empty x leaves out the evaluation. The caller
    // empties the collector first; on success the shared arithmetic is left in fraction mode.
    virtual SineCosineTangentResult
    calculate(std::optional<std::string_view> aText, std::int64_t aTag,
              std::optional<std::string_view> bText, std::int64_t bTag,
              std::optional<std::string_view> kText, std::int64_t kTag,
              std::optional<std::string_view> xText, std::int64_t xTag, TrigonometricType type);

    // The analyses of the parsed inputs (allInputs holds a, b, k and x).
    virtual void analyzeSine();
    virtual void analyzeCosine();
    virtual void analyzeTangent();

    // The graph: amplitude · f(2π / periodLength · x) from -π/2 to 4π.
    static ChartRow makeChartData(TrigonometricType type, double periodLength, double amplitude);

    KivoMathOperation& operation;
    KivoStringOutput& output;
    DigitPtr a;
    DigitPtr b;
    DigitPtr k;
    DigitPtr x;
    std::optional<std::vector<DigitPtr>> allInputs;

private:
    void analyze(TrigonometricType type);
};

} // namespace quarvel
