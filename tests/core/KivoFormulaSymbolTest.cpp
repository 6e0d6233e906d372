/*
 * Reads symbol tables from test data and checks the records, the lookups by shape and key, the
 * rules drawn from them, and the two kinds of error a failed read can give. The fixture starts
 * with an empty table, so a test that needs records calls loadGood first. The last test uses named
 * instead of read and checks that asking twice for one catalogue gives equal results.
 */
#include "core/KivoFormulaSymbol.h"

#include "core/KivoFormula.h"
#include "platform/foundation/Resources.h"

#include <gtest/gtest.h>
#include <variant>

namespace quarvel {
namespace {

class SymbolTableTest : public ::testing::Test {
protected:
    platform::Resources resources{QUARVEL_TEST_DATA "/core"};
    std::shared_ptr<const KivoFormulaSymbol> table = KivoFormulaSymbol::empty();

    void loadGood() {
        auto loaded = KivoFormulaSymbol::read(resources, "s_good");
        // A failed ASSERT leaves only this helper and not the calling test, which then goes on
        // with the empty table. Tests that index records therefore assert the count first.
        ASSERT_TRUE(loaded.hasValue());
        table = *loaded;
    }
};

TEST_F(SymbolTableTest, StartsEmptyAndLoadsEveryRecordInFileOrder) {
    EXPECT_TRUE(table->symbols.empty());
    loadGood();
    ASSERT_EQ(table->symbols.size(), 6u);
    const Symbol& first = table->symbols[0];
    EXPECT_EQ(first.category, "Mathematics");
    EXPECT_EQ(first.subcategory, "Geometry");
    EXPECT_EQ(first.topic, "Circular Cone");
    EXPECT_EQ(first.key, "r");
    EXPECT_EQ(first.latex, "r");
    EXPECT_EQ(first.name, "Radius");
    EXPECT_EQ(first.unit, "m");
    EXPECT_EQ(first.rules, (std::map<std::string, double>{{"greaterThan", 0.0}}));
    // Null and missing rules both read as absent, while an empty object stays an empty map; the
    // three must not be confused.
    EXPECT_EQ(table->symbols[1].rules, std::nullopt) << "null rules";
    EXPECT_EQ(table->symbols[5].rules, std::nullopt) << "missing rules";
    EXPECT_EQ(table->symbols[3].rules, (std::map<std::string, double>{})) << "empty rules";
    EXPECT_EQ(table->symbols[2].latex, "\\alpha");
}

TEST_F(SymbolTableTest, FilterMatchesSubcategoryTopicAndKeyExactly) {
    loadGood();
    const auto radii = filterSymbols(table->symbols, "Geometry", "Circular Cone", "r");
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_EQ(radii[0].latex, "r") << "table order: callers take the first";
    EXPECT_EQ(radii[1].latex, "r_{2}");
    EXPECT_TRUE(filterSymbols(table->symbols, "Geometry", "Circular Cone", "x").empty());
    EXPECT_TRUE(filterSymbols(table->symbols, "geometry", "Circular Cone", "r").empty());
    EXPECT_TRUE(filterSymbols(table->symbols, "Geometry", "circular cone", "r").empty());
    // The sphere has an r of its own, so the key alone does not identify a symbol.
    EXPECT_EQ(filterSymbols(table->symbols, "Geometry", "Sphere", "r").size(), 1u);

    const auto first = firstSymbol(table->symbols, "Geometry", "Circular Cone", "r");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->latex, "r");
    EXPECT_FALSE(firstSymbol(table->symbols, "Geometry", "circular cone", "r"));
}

TEST_F(SymbolTableTest, EmptyValuesHaveOneAbsentEntryPerKeyOfTheShape) {
    loadGood();
    // Five of the six records belong to the cone, but r occurs twice among them and leaves a
    // single entry, hence four keys.
    const auto values = table->emptyValuesByKey("Geometry", "Circular Cone");
    EXPECT_EQ(values, (std::map<std::string, std::optional<std::string>>{{"V", std::nullopt},
                                                                         {"alpha", std::nullopt},
                                                                         {"h_a", std::nullopt},
                                                                         {"r", std::nullopt}}));
    EXPECT_TRUE(table->emptyValuesByKey("Geometry", "Pyramid").empty());
}

TEST_F(SymbolTableTest, RulesByKeyTurnsNamesIntoRuleKeys) {
    loadGood();
    const auto rules = table->rulesByKey("Geometry", "Circular Cone");
    using Bounds = std::map<RuleKey, double>;
    EXPECT_EQ(rules.at("alpha"), (Bounds{{RuleKey::greaterThan, 0.0}, {RuleKey::lessThan, 180.0}}))
        << "an unknown rule name is left out";
    EXPECT_EQ(rules.at("V"), Bounds{});
    EXPECT_EQ(rules.at("h_a"), Bounds{}) << "a symbol without rules has nothing to check";
    // The cone's second r replaces the rules of the first instead of adding to them, so > 0 is
    // gone and >= 1 remains. firstSymbol goes the other way and takes the earlier record.
    EXPECT_EQ(rules.at("r"), (Bounds{{RuleKey::greaterThanOrEqual, 1.0}})) << "the last one wins";
}

TEST_F(SymbolTableTest, EachFileIsItsOwnTable) {
    loadGood();
    const auto second = KivoFormulaSymbol::read(resources, "s_second");
    ASSERT_TRUE(second.hasValue());
    ASSERT_EQ((*second)->symbols.size(), 1u);
    EXPECT_EQ((*second)->symbols[0].key, "d");
    EXPECT_EQ(table->symbols.size(), 6u);
}

TEST_F(SymbolTableTest, MissingFileIsConfigurationFailed) {
    // The second name leads out of the folder and back to a file that exists, yet it must be
    // refused like a name without a file.
    for (const char* name : {"s_noSuchFile", "../core/s_good", ""}) {
        const auto result = KivoFormulaSymbol::read(resources, name);
        ASSERT_FALSE(result.hasValue()) << name;
        EXPECT_TRUE(std::holds_alternative<FormulaError>(result.error())) << name;
        EXPECT_EQ(describe(result.error()), "configurationFailed");
    }
}

TEST_F(SymbolTableTest, MalformedFileIsADecodingError) {
    // These files are found but do not decode, which gives a platform error with a message, so
    // callers can tell the two failures apart by type.
    for (const char* name :
         {"s_missingMember", "s_nullMember", "s_wrongRuleType", "s_notAnArray", "s_truncated"}) {
        const auto result = KivoFormulaSymbol::read(resources, name);
        ASSERT_FALSE(result.hasValue()) << name;
        // std::get throws if the variant holds the other type, so the type is asserted first.
        ASSERT_TRUE(std::holds_alternative<platform::Error>(result.error())) << name;
        EXPECT_FALSE(std::get<platform::Error>(result.error()).message.empty()) << name;
    }
}

// The app's files are read once and then shared; a file that does not read is no catalogue.
TEST(SharedCatalogues, TheSameFileGivesTheSameCatalogue) {
    const auto cone = KivoFormulaSymbol::named("s_circularCone");
    const auto again = KivoFormulaSymbol::named("s_circularCone");
    const auto pyramid = KivoFormulaSymbol::named("s_pyramid");
    ASSERT_TRUE(cone && again && pyramid);
    EXPECT_EQ(*cone, *again);
    EXPECT_NE(*cone, *pyramid);
    const auto formulas = KivoFormula::named("f_circularCone");
    ASSERT_TRUE(formulas);
    EXPECT_EQ(*formulas, *KivoFormula::named("f_circularCone"));
    // Unlike read, named reports a name without a file as an empty result, with no error to
    // inspect.
    EXPECT_FALSE(KivoFormulaSymbol::named("s_noSuchShape"));
    EXPECT_FALSE(KivoFormula::named("f_noSuchShape"));
}

} // namespace
} // namespace quarvel
