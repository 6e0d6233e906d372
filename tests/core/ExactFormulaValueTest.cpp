#include "core/ExactFormulaValue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quarvel {
namespace {

// The typed text beside the double it was read into: digits the double dropped are lost, digits
// it holds (also trailing zeros, also beyond 15) are not, and a text that is no plain decimal
// says nothing beyond its double.
TEST(ExactFormulaValue, TypedTextLosesDigitsOnlyWhereItsDoubleDropsThem) {
    struct Case {
        std::string text;
        double z;
        double n;
        bool lost;
    };
    const std::vector<Case> cases = {
        {"0.1", 0.1, 1, false},
        {"-123456789012345", -123456789012345.0, 1, false},
        {"1.000000000000000000000", 1.0, 1, false},
        {"0.30000000000000004", 0.30000000000000004, 1, false},
        {"1.00000000000000000001", 1.0, 1, true},
        {"89.99999999999999999995", 90.0, 1, true},
        {"-2469135780.246913578024", -2469135780.246913578024, 1, true},
        {"-9007199254740991", -9007199254740991.0, 1, false},
        {"9007199254740993", 9007199254740992.0, 1, true},
        {"0." + std::string(400, '0') + "1", 0.0, 1, true},
        {"1" + std::string(400, '0'), 1e308, 1, true},
        {"1/3", 1.0, 3, false},
        {"", 1.0, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(losesTypedDigits(c.text, Digit(c.z, c.n)), c.lost) << c.text;
    }
}

} // namespace
} // namespace quarvel
