#include "presentation/charts/ChartNumberText.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

TEST(ChartNumberTextTest, WritesByTheRuleAsPlainText) {
    struct Case {
        double value;
        int places;
        const char* text;
    };
    const Case cases[] = {
        {55, 0, "55"},
        {55.5, 0, "56"}, // half away from zero
        {-55.5, 0, "-56"},
        {12.345, 2, "12.35"},             // on the value as written, not the double below it
        {0.30000000000000004, 10, "0.3"}, // digits past the 15th are noise
        {1.0 / 3, 10, "0.3333333333"},
        {1e-14, 2, "1·10⁻¹⁴"}, // never 0 for a value that is not
        {1.5e-5, 2, "1.5·10⁻⁵"},
        {1e20, 0, "1·10²⁰"},
        {0, 2, "0"},
        {NAN, 2, "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chartNumber(c.value, c.places), c.text) << c.value << " " << c.places;
    }
}

} // namespace
} // namespace quarvel
