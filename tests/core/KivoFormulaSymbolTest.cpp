#include "core/KivoFormulaSymbol.h"

#include "platform/foundation/Resources.h"

#include <gtest/gtest.h>
#include <variant>

namespace quarvel {
namespace {

class SymbolTableTest : public ::testing::Test {
protected:
    platform::Resources resources{QUARVEL_TEST_DATA "/core"};
    KivoFormulaSymbol table{resources};

    void loadGood() { ASSERT_TRUE(table.loadSymbols("s_good").hasValue()); }
};

TEST_F(SymbolTableTest, StartsEmptyAndLoadsEveryRecordInFileOrder) {
    EXPECT_TRUE(table.symbols.empty());
    loadGood();
    ASSERT_EQ(table.symbols.size(), 6u);
    const Symbol& first = table.symbols[0];
    EXPECT_EQ(first.category, "Mathematics");
    EXPECT_EQ(first.subcategory, "Geometry");
    EXPECT_EQ(first.topic, "Circular Cone");
    EXPECT_EQ(first.key, "r");
    EXPECT_EQ(first.latex, "r");
    EXPECT_EQ(first.name, "Radius");
    EXPECT_EQ(first.unit, "m");
    EXPECT_EQ(first.rules, (std::map<std::string, double>{{"greaterThan", 0.0}}));
    EXPECT_EQ(table.symbols[1].rules, std::nullopt) << "null rules";
    EXPECT_EQ(table.symbols[5].rules, std::nullopt) << "missing rules";
    EXPECT_EQ(table.symbols[3].rules, (std::map<std::string, double>{})) << "empty rules";
    EXPECT_EQ(table.symbols[2].latex, "\\alpha");
}

TEST_F(SymbolTableTest, FilterMatchesSubcategoryTopicAndKeyExactly) {
    loadGood();
    const auto radii = filterSymbols(table.symbols, "Geometry", "Circular Cone", "r");
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_EQ(radii[0].latex, "r") << "table order: callers take the first";
    EXPECT_EQ(radii[1].latex, "r_{2}");
    EXPECT_TRUE(filterSymbols(table.symbols, "Geometry", "Circular Cone", "x").empty());
    EXPECT_TRUE(filterSymbols(table.symbols, "geometry", "Circular Cone", "r").empty());
    EXPECT_TRUE(filterSymbols(table.symbols, "Geometry", "circular cone", "r").empty());
    EXPECT_EQ(filterSymbols(table.symbols, "Geometry", "Sphere", "r").size(), 1u);

    const auto first = firstSymbol(table.symbols, "Geometry", "Circular Cone", "r");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->latex, "r");
    EXPECT_FALSE(firstSymbol(table.symbols, "Geometry", "circular cone", "r"));
}

TEST_F(SymbolTableTest, EmptyValuesHaveOneAbsentEntryPerKeyOfTheShape) {
    loadGood();
    const auto values = table.emptyValuesByKey("Geometry", "Circular Cone");
    EXPECT_EQ(values, (std::map<std::string, std::optional<std::string>>{{"V", std::nullopt},
                                                                         {"alpha", std::nullopt},
                                                                         {"h_a", std::nullopt},
                                                                         {"r", std::nullopt}}));
    EXPECT_TRUE(table.emptyValuesByKey("Geometry", "Pyramid").empty());
}

TEST_F(SymbolTableTest, RulesByKeyTurnsNamesIntoRuleKeys) {
    loadGood();
    const auto rules = table.rulesByKey("Geometry", "Circular Cone");
    using Bounds = std::map<RuleKey, double>;
    EXPECT_EQ(rules.at("alpha"), (Bounds{{RuleKey::greaterThan, 0.0}, {RuleKey::lessThan, 180.0}}))
        << "an unknown rule name is left out";
    EXPECT_EQ(rules.at("V"), Bounds{});
    EXPECT_EQ(rules.at("h_a"), Bounds{}) << "a symbol without rules has nothing to check";
    EXPECT_EQ(rules.at("r"), (Bounds{{RuleKey::greaterThanOrEqual, 1.0}})) << "the last one wins";
}

TEST_F(SymbolTableTest, SecondFileReplacesTheFirstCompletely) {
    loadGood();
    ASSERT_TRUE(table.loadSymbols("s_second").hasValue());
    ASSERT_EQ(table.symbols.size(), 1u);
    EXPECT_EQ(table.symbols[0].key, "d");
}

TEST_F(SymbolTableTest, MissingFileIsConfigurationFailedAndKeepsTheList) {
    loadGood();
    for (const char* name : {"s_noSuchFile", "../core/s_good", ""}) {
        const auto result = table.loadSymbols(name);
        ASSERT_FALSE(result.hasValue()) << name;
        EXPECT_TRUE(std::holds_alternative<FormulaError>(result.error())) << name;
        EXPECT_EQ(describe(result.error()), "configurationFailed");
        EXPECT_EQ(table.symbols.size(), 6u) << name;
    }
}

TEST_F(SymbolTableTest, MalformedFileIsADecodingErrorAndKeepsTheList) {
    loadGood();
    for (const char* name :
         {"s_missingMember", "s_nullMember", "s_wrongRuleType", "s_notAnArray", "s_truncated"}) {
        const auto result = table.loadSymbols(name);
        ASSERT_FALSE(result.hasValue()) << name;
        ASSERT_TRUE(std::holds_alternative<platform::Error>(result.error())) << name;
        EXPECT_FALSE(std::get<platform::Error>(result.error()).message.empty()) << name;
        EXPECT_EQ(table.symbols.size(), 6u) << name;
    }
}

} // namespace
} // namespace quarvel
