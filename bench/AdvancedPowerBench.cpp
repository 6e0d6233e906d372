/*
 * Times KivoAdvancedPowerCalculator::calculate on fixed inputs for modes 0 to 4, with modes 3 and
 * 4 run once for each of the four operators. Each registration hands its texts, mode and operator
 * to advancedPower, which repeats the same calculation. Every pass makes a new context, so no
 * result carries over and the cost of making the context is part of the time.
 */
#include "calculators/powers/KivoAdvancedPowerCalculator.h"
#include "core/CalculationContext.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using quarvel::CalculationContext;
using quarvel::KivoAdvancedPowerCalculator;
using quarvel::OperatorType;
using Texts = std::vector<std::string>;

// One advanced-power calculation as the screen runs it: the texts a, b, c1, c2, x, y.
void advancedPower(benchmark::State& state, std::vector<std::string> texts, std::int64_t mode,
                   OperatorType op) {
    // Built outside the loop and so not timed. Mode 0 requires only a; the other modes require b
    // too.
    const std::vector<std::string> required =
        mode == 0 ? std::vector<std::string>{"aTextField"}
                  : std::vector<std::string>{"aTextField", "bTextField"};
    for (auto _ : state) {
        CalculationContext context;
        // Pairs each text with its field name by position, so texts must hold six entries, with ""
        // for an empty field.
        auto result = KivoAdvancedPowerCalculator(context).calculate(
            texts[0], "aTextField", texts[1], "bTextField", texts[2], "c1TextField", texts[3],
            "c2TextField", texts[4], "xTextField", texts[5], "yTextField", mode, op, required);
        // Keeps the compiler from dropping a calculation whose result is not used.
        benchmark::DoNotOptimize(result);
    }
}
// The parentheses keep the list one macro argument, as braces do not protect commas. Here a is 3,
// c1 is 2 and x is 4.
BENCHMARK_CAPTURE(advancedPower, modeA, (Texts{"3", "", "2", "", "4", ""}), 0, OperatorType::add);
BENCHMARK_CAPTURE(advancedPower, modeARoot, (Texts{"2/3", "", "", "", "8", ""}), 0,
                  OperatorType::add);
BENCHMARK_CAPTURE(advancedPower, modeB, (Texts{"2", "3", "5", "", "2", ""}), 1, OperatorType::add);
BENCHMARK_CAPTURE(advancedPower, modeC, (Texts{"2", "-3", "2", "", "", ""}), 2, OperatorType::add);
BENCHMARK_CAPTURE(advancedPower, modeDAdd, (Texts{"2", "3", "1", "1", "2", ""}), 3,
                  OperatorType::add);
BENCHMARK_CAPTURE(advancedPower, modeDSubtract, (Texts{"2", "2", "2", "3", "", ""}), 3,
                  OperatorType::subtract);
BENCHMARK_CAPTURE(advancedPower, modeDMultiply, (Texts{"3", "4", "2", "3", "", ""}), 3,
                  OperatorType::multiply);
BENCHMARK_CAPTURE(advancedPower, modeDDivide, (Texts{"5", "2", "6", "3", "2", ""}), 3,
                  OperatorType::divide);
// The only case with all six fields filled.
BENCHMARK_CAPTURE(advancedPower, modeEAdd, (Texts{"2", "1", "2", "5", "3", "4"}), 4,
                  OperatorType::add);
BENCHMARK_CAPTURE(advancedPower, modeESubtract, (Texts{"2", "3", "0", "", "3", ""}), 4,
                  OperatorType::subtract);
BENCHMARK_CAPTURE(advancedPower, modeEMultiply, (Texts{"-3", "2", "2", "3", "", ""}), 4,
                  OperatorType::multiply);
// The only case with y filled and x empty.
BENCHMARK_CAPTURE(advancedPower, modeEDivide, (Texts{"2", "2/3", "-1", "3", "", "3"}), 4,
                  OperatorType::divide);

} // namespace
