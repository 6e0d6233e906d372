#include "calculators/logarithms/KivoPowerAndLogarithmicFunction.h"

#include "../CalculatorModelFixture.h"

#include <array>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

// Texts in the order a, b, c, d, x, z.
using Texts = std::array<std::string, 6>;

class PowerAndLogarithmicFunctionTest : public testsupport::CalculatorModelTest {
protected:
    static PowerAndLogarithmicFunctionResult calculate(const Texts& texts, std::int64_t mode) {
        startNewCalculation();
        return KivoPowerAndLogarithmicFunction().calculate(
            texts[0], "aTextField", texts[1], "bTextField", texts[2], "cTextField", texts[3],
            "dTextField", texts[4], "xTextField", texts[5], "zTextField", mode);
    }
    static std::string transcript(const PowerAndLogarithmicFunctionResult& result) {
        return stepTranscript(result.solutionSteps, 1);
    }
};

TEST_F(PowerAndLogarithmicFunctionTest, Dump) {
    for (const auto& [texts, mode] : std::vector<std::pair<Texts, int>>{
             {{"", "", "", "", "", ""}, 1},
             {{"", "", "", "", "", ""}, 0},
             {{"", "", "", "", "3", ""}, 1},
             {{"3", "2", "3", "-1", "2", "-2"}, 1},
             {{"3", "2", "3", "-1", "2", "-2"}, 0},
             {{"3", "-2", "3", "-1", "1", "1/2"}, 0},
             {{"3", "0", "3", "-1", "1", "1/2"}, 0},
             {{"3", "0", "3", "-1", "1", "1/2"}, 1},
         }) {
        auto result = calculate(texts, mode);
        std::cout << "---- mode " << mode << " " << result.errorKey.value_or("") << "\n"
                  << stepTranscript(result.solutionSteps, 0);
    }
}

} // namespace
} // namespace quarvel
