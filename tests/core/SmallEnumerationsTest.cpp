/*
 * Checks the conversions between small enumerations and their raw numbers or texts. Each test
 * looks a raw value up, compares the optional result, and on a hit converts back to confirm that
 * the round trip returns the same raw value. Unknown input has to give an empty optional, never a
 * default case.
 */
#include "core/OperatorType.h"
#include "core/Quadrant.h"
#include "core/RuleKey.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

TEST(OperatorType, FromRawValueAndSymbols) {
    struct Case {
        long long raw;
        std::optional<OperatorType> expected;
        const char* latex;
        const char* display;
    };
    // Raw 256 guards against narrowing: cut down to one byte it would be 0 and pass as add. The
    // symbols of the rejected rows are placeholders that the loop does not read.
    const std::vector<Case> cases = {
        {0, OperatorType::add, "+", "+"},
        {1, OperatorType::subtract, "-", "-"},
        {2, OperatorType::multiply, "\\cdot", "⋅"},
        {3, OperatorType::divide, ":", ":"},
        {4, std::nullopt, "", ""},
        {-1, std::nullopt, "", ""},
        {256, std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        const auto op = operatorTypeFromRawValue(c.raw);
        EXPECT_EQ(op, c.expected) << "raw " << c.raw;
        // The optional may only be dereferenced after a hit; rejected rows end with the comparison
        // above.
        if (op) {
            EXPECT_EQ(rawValue(*op), c.raw);
            EXPECT_EQ(latexSymbol(*op), c.latex) << "raw " << c.raw;
            EXPECT_EQ(displaySymbol(*op), c.display) << "raw " << c.raw;
        }
    }
}

TEST(Quadrant, FromRawTextOnlyExactRomanNumerals) {
    // Matching is exact: lower case, a trailing blank and the empty text are all refused, so
    // callers must trim beforehand.
    const std::vector<std::pair<const char*, std::optional<Quadrant>>> cases = {
        {"I", Quadrant::first},   {"II", Quadrant::second}, {"III", Quadrant::third},
        {"IV", Quadrant::fourth}, {"V", std::nullopt},      {"i", std::nullopt},
        {"", std::nullopt},       {"IV ", std::nullopt},
    };
    for (const auto& [raw, expected] : cases) {
        const auto quadrant = quadrantFromRawValue(raw);
        EXPECT_EQ(quadrant, expected) << "raw '" << raw << "'";
        if (quadrant) {
            EXPECT_EQ(rawValue(*quadrant), raw);
        }
    }
}

TEST(RuleKey, RawValueIsTheCaseName) {
    // Both near misses are refused: case matters, and a mere beginning such as greater does not
    // select a longer name.
    const std::vector<std::pair<const char*, std::optional<RuleKey>>> cases = {
        {"greaterThanOrEqual", RuleKey::greaterThanOrEqual},
        {"greaterThan", RuleKey::greaterThan},
        {"lessThanOrEqual", RuleKey::lessThanOrEqual},
        {"lessThan", RuleKey::lessThan},
        {"LessThan", std::nullopt},
        {"greater", std::nullopt},
    };
    for (const auto& [raw, expected] : cases) {
        const auto key = ruleKeyFromRawValue(raw);
        EXPECT_EQ(key, expected) << "raw '" << raw << "'";
        if (key) {
            EXPECT_EQ(rawValue(*key), raw);
        }
    }
}

} // namespace
} // namespace quarvel
