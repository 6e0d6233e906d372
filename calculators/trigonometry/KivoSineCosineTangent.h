#pragma once

#include "calculators/frame/Solution.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"
#include "core/TrigonometricType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// Discusses f(x) = a · sin(b · x), a · cos(b · x) or a · tan(b · x): domain, range, period, the
// values at x, -x and x + T when x is given, and the k-th zero, extremum or pole, as numbered
// steps, with the graph of the function. One model per calculation, on the calculation's context.
class KivoSineCosineTangent {
public:
    explicit KivoSineCosineTangent(CalculationContext& context);
    virtual ~KivoSineCosineTangent() = default;

    // Empty a, b and k read as "1", "1" and "0", and the history record keeps them so; an empty x
    // leaves out the evaluation. The failure names the fields by tag. On success the arithmetic
    // is left in fraction mode.
    virtual CalculationResult calculate(std::optional<std::string_view> aText, std::int64_t aTag,
                                        std::optional<std::string_view> bText, std::int64_t bTag,
                                        std::optional<std::string_view> kText, std::int64_t kTag,
                                        std::optional<std::string_view> xText, std::int64_t xTag,
                                        TrigonometricType type);

    // The analyses of the parsed inputs (allInputs holds a, b, k and x).
    virtual void analyzeSine();
    virtual void analyzeCosine();
    virtual void analyzeTangent();

    // The graph: amplitude · f(2π / periodLength · x) from -π/2 to 4π, named functionName.
    static ChartRow makeChartData(TrigonometricType type, double periodLength, double amplitude,
                                  std::string functionName = {});

    KivoMathOperation& operation;
    KivoStringOutput& output;
    KivoInputManager& inputManager;
    // The parsed inputs once calculate has accepted them; absent before and after a failure.
    DigitPtr a;
    DigitPtr b;
    DigitPtr k;
    DigitPtr x;
    std::optional<std::vector<DigitPtr>> allInputs;

private:
    void analyze(TrigonometricType type);

    // a, b, k and x as typed in the last calculation that accepted them.
    std::vector<std::string> typedTexts_;
};

} // namespace quarvel
