/*
 * Drives the rule-of-proportion and percentage screens through their keys, fields and buttons and
 * checks what reaches the fields, the solution and the history. A case makes its calculator the
 * current one, shows the screen, types, calculates, and then reads the newest record at index 0.
 * The cases share the shell's state and the language of the string table, so the language is put
 * back after each one.
 */
#include "FractionScreenFixture.h"
#include "calculators/fractions/PCCalculateViewController.h"
#include "calculators/fractions/ROPCalculateViewController.h"
#include "core/KivoMathOperation.h"
#include "platform/foundation/LocalizedStrings.h"
#include "shell/CalcManager.h"
#include "shell/ExampleCalculations.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using Inputs = std::map<std::string, std::string>;

class ProportionScreensTest : public FractionScreenFixture {
protected:
    // One case below switches the shared string table to German. Without the reset a later case
    // would find "Prozentwert" where it expects "Part".
    void TearDown() override {
        platform::Strings::shared().setLanguage("en");
        CalculatorFixture::TearDown();
    }
    // The current key is set before the screen is built; the records checked below must name the
    // same key under "appKey".
    std::shared_ptr<ROPCalculateViewController> showRuleOfProportion() {
        setCurrentAppKey(AppKey::ROP);
        return show(std::make_shared<ROPCalculateViewController>());
    }
    std::shared_ptr<PCCalculateViewController> showPercentage() {
        setCurrentAppKey(AppKey::PC);
        return show(std::make_shared<PCCalculateViewController>());
    }
    // One flag per field in the order of allFields(), so a whole screen is compared at once:
    // {true, true, false, true} means that c is greyed while a, b and d take input.
    static std::vector<bool> enabled(const frame::CalculatorScreen& screen) {
        std::vector<bool> states;
        for (const auto& field : screen.allFields()) {
            states.push_back(field->isEnabled());
        }
        return states;
    }
};

// Three given terms determine the fourth, so the one still empty is disabled as soon as the other
// three hold text.
TEST_F(ProportionScreensTest, RuleOfProportionGreysTheFourthFieldAndFreesIt) {
    auto screen = showRuleOfProportion();
    for (const auto& id : {"a", "b", "c", "d"}) {
        EXPECT_EQ(screen->field(id)->placeholder(), id);
    }
    type(*screen, "a", "3");
    type(*screen, "b", "4");
    EXPECT_EQ(enabled(*screen), (std::vector<bool>{true, true, true, true}));
    type(*screen, "d", "8");
    EXPECT_EQ(enabled(*screen), (std::vector<bool>{true, true, false, true}));
    // Delete acts on d, the field typed into last, and takes its single digit. With two terms left
    // nothing is determined yet, so c opens again.
    screen->deleteButton()->tap();
    EXPECT_EQ(enabled(*screen), (std::vector<bool>{true, true, true, true}));
    type(*screen, "d", "8");
    // The minus key toggles the sign of the whole entry.
    press(*screen, "-");
    EXPECT_EQ(screen->field("d")->text(), "-8");
    press(*screen, "-");
    EXPECT_EQ(screen->field("d")->text(), "8");
}

// Each row leaves out another term of 3/4 = 6/8. The sought one follows from a * d = b * c = 24,
// for example a = 4 * 6 / 8 = 3.
TEST_F(ProportionScreensTest, RuleOfProportionRecordsAndSummariesPerSoughtTerm) {
    struct Row {
        Inputs typed;
        const char* summary;
        const char* result;
    };
    const std::vector<Row> rows{
        {{{"b", "4"}, {"c", "6"}, {"d", "8"}}, "\\frac{a}{4} = \\frac{6}{8}", "a = 3"},
        {{{"a", "3"}, {"c", "6"}, {"d", "8"}}, "\\frac{3}{b} = \\frac{6}{8}", "b = 4"},
        {{{"a", "3"}, {"b", "4"}, {"d", "8"}}, "\\frac{3}{4} = \\frac{c}{8}", "c = 6"},
        {{{"a", "3"}, {"b", "4"}, {"c", "6"}}, "\\frac{3}{4} = \\frac{6}{d}", "d = 8"},
    };
    auto screen = showRuleOfProportion();
    for (const auto& row : rows) {
        // The row before filled three fields and so locked the fourth, which this row has to type
        // into; clearing frees it. A successful calculation also leaves the solution tab open, so
        // tab 1 is selected again before typing.
        screen->handleClearAllButton();
        tabs->select(1);
        loop().runUntilIdle();
        for (const auto& [id, text] : row.typed) {
            type(*screen, id, text);
        }
        calculate(*screen);
        EXPECT_EQ(lastLatex(*screen), row.result) << row.summary;
        // These records keep the sought term under its id with an empty text, so all four ids are
        // expected, not just the three typed.
        Inputs expected{{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}};
        for (const auto& [id, text] : row.typed) {
            expected[id] = text;
        }
        // Index 0 is read next, so an empty history has to stop the case here.
        ASSERT_FALSE(history().empty());
        EXPECT_EQ(history()[0].inputParameters, expected) << row.summary;
        EXPECT_EQ(history()[0].latexString, row.summary);
        EXPECT_EQ(history()[0].setupParameter,
                  (platform::PropertyDictionary{{"appKey", platform::PropertyValue("ROP")}}));
    }
    EXPECT_EQ(history().size(), rows.size());
    EXPECT_EQ(solution->solutionSteps(), screen->solutionSteps());
    EXPECT_TRUE(logged("kivo_calculate"));
    EXPECT_FALSE(shell::isCalculating());
}

TEST_F(ProportionScreensTest, RuleOfProportionErrorsMarkTheirFields) {
    auto screen = showRuleOfProportion();
    type(*screen, "a", "3");
    type(*screen, "d", "8");
    // Two of the four terms are missing. Both empty fields turn orange, the colour for missing
    // input, and the filled ones stay neutral.
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field("b"), ui::SystemColor::SystemOrange));
    EXPECT_TRUE(isMarked(*screen->field("c"), ui::SystemColor::SystemOrange));
    EXPECT_TRUE(isNeutral(*screen->field("a")));

    // b is a denominator, so 0 is refused and marked red, the colour for a bad value. Three terms
    // are now given, which makes c the sought one, and its orange mark from the first attempt has
    // to go.
    type(*screen, "b", "0");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field("b"), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isNeutral(*screen->field("c")));
    EXPECT_TRUE(history().empty());
    EXPECT_FALSE(logged("kivo_calculate"));
    EXPECT_FALSE(shell::isCalculating());
}

TEST_F(ProportionScreensTest, TheFirstStartRuleOfProportionExampleReopensAndCalculates) {
    // The pick has to stand before the screen is shown, because its inputs are filled in as the
    // screen opens.
    pick(shell::exampleCalculation(AppKey::ROP));
    auto screen = showRuleOfProportion();
    EXPECT_EQ(screen->field("a")->text(), "1");
    EXPECT_EQ(screen->field("c")->text(), "4");
    EXPECT_EQ(screen->field("d")->text(), "");
    // Restored texts count like typed ones: a, b and c are filled, so d is locked at once. From
    // 1/5 = 4/d follows d = 5 * 4 / 1 = 20.
    EXPECT_FALSE(screen->field("d")->isEnabled());
    calculate(*screen);
    EXPECT_EQ(lastLatex(*screen), "d = 20");
    ASSERT_EQ(history().size(), 1U);
    EXPECT_EQ(history()[0].latexString, "\\frac{1}{5} = \\frac{4}{d}");
}

TEST_F(ProportionScreensTest, PercentageGreysTheThirdFieldAndKeepsTheHundred) {
    auto screen = showPercentage();
    EXPECT_EQ(screen->field("UIPCpart")->placeholder(), "Part");
    EXPECT_EQ(screen->dTextField()->text(), "100");
    EXPECT_FALSE(screen->dTextField()->isEnabled());
    // The fixed 100 is not among the input fields, so two filled fields are enough here to lock
    // the third.
    EXPECT_EQ(screen->allFields().size(), 3U);

    type(*screen, "UIPCpart", "1");
    type(*screen, "UIPCwhole", "4");
    EXPECT_EQ(enabled(*screen), (std::vector<bool>{true, true, false}));
    // This removes the 4 from the whole, the field typed into last, and the percent field opens
    // again.
    screen->deleteButton()->tap();
    EXPECT_EQ(enabled(*screen), (std::vector<bool>{true, true, true}));

    screen->handleClearAllButton();
    EXPECT_EQ(screen->field("UIPCpart")->text(), "");
    EXPECT_EQ(screen->dTextField()->text(), "100");
}

// The whole is 1 * 100 / 44 = 2.2727..., which does not end, so the result is shown with ten
// decimals and an approximation sign.
TEST_F(ProportionScreensTest, PercentageRecordIsKeyedByTheStringKeys) {
    auto screen = showPercentage();
    type(*screen, "UIPCpart", "1");
    type(*screen, "UIPCpercent", "44");
    calculate(*screen);
    EXPECT_EQ(lastLatex(*screen), "\\text{Whole} \\approx 2.2727272727");
    ASSERT_EQ(history().size(), 1U);
    // The record is keyed by the field ids, not by the labels shown, which change with the
    // language.
    EXPECT_EQ(history()[0].inputParameters,
              (Inputs{{"UIPCpart", "1"}, {"UIPCwhole", ""}, {"UIPCpercent", "44"}}));
    EXPECT_EQ(history()[0].latexString, "\\frac{1}{?} = \\frac{44}{100\\%}");
    EXPECT_EQ(history()[0].setupParameter,
              (platform::PropertyDictionary{{"appKey", platform::PropertyValue("PC")}}));

    // Kept on leaving under the same keys.
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    ASSERT_TRUE(shell::CalcManager::shared().currentCalculation);
    // The kept inputs leave the empty whole out, whereas the history record above holds it as an
    // empty text.
    EXPECT_EQ(shell::CalcManager::shared().currentCalculation->inputParameters,
              (Inputs{{"UIPCpart", "1"}, {"UIPCpercent", "44"}}));
}

TEST_F(ProportionScreensTest, PercentageRecordReopensAfterTheLanguageChanged) {
    // The example is picked before the language changes, so its texts find their fields by id
    // although the labels are German by then.
    pick(shell::exampleCalculation(AppKey::PC));
    platform::Strings::shared().setLanguage("de");
    auto screen = showPercentage();
    EXPECT_EQ(screen->field("UIPCpart")->placeholder(), "Prozentwert");
    EXPECT_EQ(screen->field("UIPCpart")->text(), "1");
    EXPECT_EQ(screen->field("UIPCwhole")->text(), "");
    EXPECT_EQ(screen->field("UIPCpercent")->text(), "44");
    calculate(*screen);
    EXPECT_EQ(lastLatex(*screen), "\\text{Grundwert} \\approx 2.2727272727");
    ASSERT_EQ(history().size(), 1U);
    // The summary marks the sought term with a question mark instead of a word, so it matches the
    // example's in German too; the result line does carry the translated name.
    EXPECT_EQ(history()[0].latexString, shell::exampleCalculation(AppKey::PC).latexString);
}

TEST_F(ProportionScreensTest, PercentageErrorsMarkTheirFields) {
    auto screen = showPercentage();
    type(*screen, "UIPCpart", "1");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field("UIPCwhole"), ui::SystemColor::SystemOrange));
    EXPECT_TRUE(isMarked(*screen->field("UIPCpercent"), ui::SystemColor::SystemOrange));

    // The whole is the denominator, so 0 is refused in red. Part and whole are now both given, so
    // the percentage is the sought term and loses its orange mark.
    type(*screen, "UIPCwhole", "0");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field("UIPCwhole"), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isNeutral(*screen->field("UIPCpercent")));
    EXPECT_TRUE(history().empty());
    EXPECT_FALSE(shell::isCalculating());
}

} // namespace
} // namespace quarvel::testsupport
