#include "core/ShownNumber.h"

#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

namespace quarvel {
namespace {

TEST(ShownNumber, RoundsTheUnroundedValueToThePlaces) {
    struct Case {
        long double value;
        int places;
        std::string latex;
        bool isExact;
    };
    const long double pi = std::numbers::pi_v<long double>;
    const std::vector<Case> cases = {
        {12 * pi, 2, "37.70", false}, // a rounded value keeps its zeros
        {2.5L, 2, "2.5", true},
        {0.1L + 0.2L, 2, "0.3", true}, // the noise of the last digits is no rounding
        {2.125L, 2, "2.13", false},    // halves away from zero
        {-2.5L, 0, "-3", false},
        {9.995L, 2, "10.00", false},
        {1.0L / 3, 10, "0.3333333333", false},
        {123456.789012345L, 10, "123456.789012", false}, // at most 12 significant digits
        {0, 3, "0", true},
        // Places that would show none of a value give it the form a \cdot 10^{n}.
        {pi * 1e-12L, 2, "3.14 \\cdot 10^{-12}", false},
        {0.004L, 2, "4 \\cdot 10^{-3}", true},
        {0.0049999L, 2, "5.00 \\cdot 10^{-3}", false},
        {0.5L, 0, "5 \\cdot 10^{-1}", true},
        {-5e-11L, 10, "-5 \\cdot 10^{-11}", true},
        // So does a value from 10^12 on, with ten significant digits.
        {4 * pi / 3 * 1e18L, 2, "4.188790205 \\cdot 10^{18}", false},
        {1e12L, 4, "1 \\cdot 10^{12}", true},
        {std::numeric_limits<long double>::quiet_NaN(), 2, "NaN", false},
    };
    for (const auto& c : cases) {
        const auto shown = shownNumber(c.value, c.places);
        EXPECT_EQ(shown.latex, c.latex) << static_cast<double>(c.value) << " to " << c.places;
        EXPECT_EQ(shown.isExact, c.isExact) << static_cast<double>(c.value) << " to " << c.places;
    }
    EXPECT_EQ(shownNumber(12 * pi, 2).value, 37.7);
    EXPECT_EQ(shownNumber(pi * 1e-12L, 2).value, 3.14e-12);
}

} // namespace
} // namespace quarvel
