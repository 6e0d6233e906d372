/*
 * Checks a catalogue of length units read from resource files, from loading through to the unit
 * texts that a formula or a solution shows. The fixture builds the catalogue over a small test
 * folder with four units in the order mm, cm, m, ft and m as the default. A test chooses a unit by
 * copying it from the list into targetUnit, then asks for rewritten text, a label or the selected
 * row. That target is state kept between calls, so table tests clear it before each case. The last
 * tests cover loads that fail and a catalogue that has no units at all.
 */
#include "core/KivoFormulaUnit.h"

#include "core/UnitLatex.h"
#include "platform/foundation/Resources.h"

#include <gtest/gtest.h>
#include <set>
#include <variant>

namespace quarvel {
namespace {

class LengthUnitsTest : public ::testing::Test {
protected:
    platform::Resources resources{QUARVEL_TEST_DATA "/core"};
    // Must stay below resources: members are built in the order of declaration, and this one takes
    // resources in its initialiser.
    KivoFormulaUnit catalogue{resources};

    // Copies the unit with this key into targetUnit, as a user's choice would. An unknown key
    // fails the test, but FAIL returns from this helper alone, so the caller goes on with the
    // target it had before.
    void pick(std::string_view key) {
        for (const auto& unit : catalogue.units) {
            if (unit.key == key) {
                catalogue.targetUnit = unit;
                return;
            }
        }
        FAIL() << "no unit " << key;
    }
};

TEST_F(LengthUnitsTest, LoadsUnitsOfLengthAtCreation) {
    EXPECT_EQ(catalogue.defaultUnitKey, "m");
    EXPECT_FALSE(catalogue.targetUnit.has_value());
    // An assertion rather than an expectation, because the next line reads index 3.
    ASSERT_EQ(catalogue.units.size(), 4u);
    EXPECT_EQ(catalogue.units[3], (Unit{"ft", "\\mathrm{ft}", "Foot", 0.3048}));
}

TEST_F(LengthUnitsTest, ShippedFileOffersTheCommonUnits) {
    platform::Resources shipped{QUARVEL_SOURCE_DIR "/resources"};
    KivoFormulaUnit shippedCatalogue{shipped};
    std::set<std::string> keys;
    for (const auto& unit : shippedCatalogue.units) {
        keys.insert(unit.key);
        EXPECT_FALSE(unit.latex.empty()) << unit.key;
        EXPECT_FALSE(unit.name.empty()) << unit.key;
        EXPECT_GT(unit.factor, 0.0) << unit.key;
    }
    // Comparing sets leaves the order of the units in the shipped resources free.
    EXPECT_EQ(keys, (std::set<std::string>{"mm", "cm", "dm", "m", "km", "in", "ft", "yd", "mi"}));
    EXPECT_TRUE(shippedCatalogue.selectedUnitIndex().has_value());
}

TEST_F(LengthUnitsTest, ApplyTargetUnitRenamesWholeWordsOnly) {
    struct Case {
        std::optional<std::string_view> target;
        std::string_view text;
        bool useKey;
        std::string_view expected;
    };
    // The letter m is replaced where it stands alone, also inside \frac{m}{2} or before an
    // exponent. In "mm" it is part of a longer word, and in "m_{2}" the subscript makes it a
    // different symbol, so both stay. No target and the default as target leave the text
    // untouched. With useKey the plain key "cm" is put in, otherwise the unit's LaTeX.
    const Case cases[] = {
        {std::nullopt, "m^{3}", false, "m^{3}"},
        {"m", "m^{3}", false, "m^{3}"},
        {"cm", "m^{3}", false, "\\mathrm{cm}^{3}"},
        {"cm", "m", true, "cm"},
        {"cm", "m", false, "\\mathrm{cm}"},
        {"cm", "mm", false, "mm"},
        {"cm", "m_{2}", false, "m_{2}"},
        {"ft", "\\frac{m}{2} + m", false, "\\frac{\\mathrm{ft}}{2} + \\mathrm{ft}"},
        {"ft", "$m", true, "$ft"},
        {"ft", "", true, ""},
    };
    for (const auto& c : cases) {
        // Without this, a case that has no target would run with the unit picked by the case
        // before it.
        catalogue.targetUnit.reset();
        if (c.target) {
            pick(*c.target);
        }
        EXPECT_EQ(catalogue.applyTargetUnit(c.text, c.useKey), c.expected)
            << "target " << c.target.value_or("none") << ", text " << c.text;
    }
}

// A unit a solution shows stands upright, the default one as well, and follows a number after a
// thin space; a degree sign follows at once.
TEST_F(LengthUnitsTest, UnitsStandUprightBehindTheirNumbers) {
    struct Case {
        std::optional<std::string_view> target;
        std::string_view number;
        std::string_view unit;
        std::string_view expected;
    };
    // Unlike applyTargetUnit, unitLatex sets the default unit upright even without a target:
    // "m^{2}" becomes "\mathrm{m}^{2}". The number 5 \cdot 10^{-4} is put in braces before the
    // degree sign, so that the raised circle belongs to the whole product. An empty unit adds
    // neither a space nor a label.
    const Case cases[] = {
        {std::nullopt, "5", "m", "5\\,\\mathrm{m}"},
        {std::nullopt, "78.54", "m^{2}", "78.54\\,\\mathrm{m}^{2}"},
        {"m", "3", "m^{3}", "3\\,\\mathrm{m}^{3}"},
        {"cm", "5", "m^{2}", "5\\,\\mathrm{cm}^{2}"},
        {std::nullopt, "53.13", "^{\\circ}", "53.13^{\\circ}"},
        {std::nullopt, "5 \\cdot 10^{-4}", "^{\\circ}", "{5 \\cdot 10^{-4}}^{\\circ}"},
        {std::nullopt, "1.2", "\\mathrm{rad}", "1.2\\,\\mathrm{rad}"},
        {std::nullopt, "7", "", "7"},
    };
    for (const auto& c : cases) {
        catalogue.targetUnit.reset();
        if (c.target) {
            pick(*c.target);
        }
        EXPECT_EQ(withUnit(std::string(c.number), catalogue.unitLatex(c.unit)), c.expected)
            << "target " << c.target.value_or("none") << ", unit " << c.unit;
    }
}

TEST_F(LengthUnitsTest, PickerRowsAndSelection) {
    // A row is the key, four spaces, a tab and the name, in the order of the list.
    EXPECT_EQ(catalogue.unitPickerRows(),
              (std::vector<std::string>{"mm    \tMillimeter", "cm    \tCentimeter", "m    \tMeter",
                                        "ft    \tFoot"}));
    EXPECT_EQ(catalogue.selectedUnitIndex(), 2u) << "the default unit without a pick";
    pick("ft");
    EXPECT_EQ(catalogue.selectedUnitIndex(), 3u);
    // Yard is not among the four test units, so there is no index for it; the selection does not
    // fall back to the default at 2.
    catalogue.targetUnit = Unit{"yd", "\\mathrm{yd}", "Yard", 0.9144};
    EXPECT_EQ(catalogue.selectedUnitIndex(), std::nullopt) << "a target not in the list";
    EXPECT_EQ(catalogue.unitKeyAtIndex(1), "cm");
    EXPECT_EQ(catalogue.unitKeyAtIndex(4), std::nullopt);
}

// The two kinds of failure differ in the error they carry: a name with no file gives a
// FormulaError, while a file with unusable content gives a platform::Error.
TEST_F(LengthUnitsTest, FailedLoadsKeepThePreviousList) {
    const auto missing = catalogue.loadUnits("u_noSuchFile");
    ASSERT_FALSE(missing.hasValue());
    EXPECT_TRUE(std::holds_alternative<FormulaError>(missing.error()));
    for (const char* name : {"u_factorAsText", "u_missingFactor"}) {
        const auto malformed = catalogue.loadUnits(name);
        ASSERT_FALSE(malformed.hasValue()) << name;
        EXPECT_TRUE(std::holds_alternative<platform::Error>(malformed.error())) << name;
    }
    EXPECT_EQ(catalogue.units.size(), 4u);
    ASSERT_TRUE(catalogue.loadUnits("u_two").hasValue());
    // A successful load replaces the list; appending would give 6 here.
    EXPECT_EQ(catalogue.units.size(), 2u);
}

// Construction succeeds although the folder does not exist. Texts then pass through as they are,
// so even unitLatex returns "m^{2}" without \mathrm.
TEST(LengthUnitsWithoutFile, GoOnWithNoUnits) {
    platform::Resources nowhere{QUARVEL_TEST_DATA "/core/no-such-folder"};
    KivoFormulaUnit catalogue{nowhere};
    EXPECT_TRUE(catalogue.units.empty());
    EXPECT_TRUE(catalogue.unitPickerRows().empty());
    EXPECT_EQ(catalogue.selectedUnitIndex(), std::nullopt);
    EXPECT_EQ(catalogue.applyTargetUnit("m^{2}", false), "m^{2}");
    EXPECT_EQ(catalogue.unitLatex("m^{2}"), "m^{2}");
}

} // namespace
} // namespace quarvel
