#include "presentation/charts/ChartNumberText.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

// The same table as the page's chart writer (tests/web/chart-numbers.test.mjs): both write a
// chart's numbers, and a tooltip must read as the step beside it.
TEST(ChartNumberTextTest, WritesByTheRuleAsPlainText) {
    struct Case {
        double value;
        int places;
        const char* text;
    };
    const Case cases[] = {
        // ties at the last place, on the value as written, not the double below it
        {1.005, 2, "1.01"},
        {2.675, 2, "2.68"},
        {12.345, 2, "12.35"},
        {1.45, 1, "1.5"},
        {55, 0, "55"},
        {55.5, 0, "56"},
        {0.125, 2, "0.13"},
        {999.995, 2, "1000"},
        // digits past the 15th are noise; no trailing zeros
        {0.1 + 0.2, 10, "0.3"},
        {0.1 + 0.7, 10, "0.8"},
        {0.1 + 0.2, 4, "0.3"},
        {1.5 - 0x1p-52, 0, "2"},
        {1.0 / 3, 10, "0.3333333333"},
        {1183.51067853778, 10, "1183.5106785378"},
        // whole numbers a double holds in full, larger values with a power of ten
        {0x1p53 - 1, 0, "9007199254740991"},
        {123, 1, "123"},
        {1234567890123.4, 3, "1.23456789·10¹²"},
        {1e20, 0, "1·10²⁰"},
        // never 0 for a value that is not
        {-0.004, 2, "-4·10⁻³"},
        {1e-14, 2, "1·10⁻¹⁴"},
        {1.5e-5, 2, "1.5·10⁻⁵"},
        {0.00049999, 3, "4.9999·10⁻⁴"},
        {0, 2, "0"},
        {-0.0, 2, "0"},
        // negatives round away from zero
        {-1.005, 2, "-1.01"},
        {-55.5, 0, "-56"},
        {-(0.1 + 0.2), 10, "-0.3"},
        {NAN, 2, "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chartNumber(c.value, c.places), c.text) << c.value << " " << c.places;
    }
}

} // namespace
} // namespace quarvel
