/*
 * Drives a calculator screen with six counting modes, from permutation without repetition (0) to
 * combination with repetition (5). The tests tap segments, fields and keypad keys, then check what
 * the mode changes: the name, the picture, whether k is shown, its placeholder and whether the ";"
 * key works. Mode 1 alone takes a list in k, so several tests follow such a list through mode
 * changes, calculation and reopening. Records pass through the shared CalcManager, which must be
 * filled before the screen is shown when a test restores earlier input.
 */
#include "calculators/combinatorics/COCalculateViewController.h"

#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/CalcManager.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using CO = COCalculateViewController;

class COScreenTest : public CalculatorFixture {
protected:
    // The mode names are compared as English text, so the language is fixed here, after the base
    // set-up and before a screen is built.
    void SetUp() override {
        CalculatorFixture::SetUp();
        platform::Strings::shared().setLanguage("en");
        setCurrentAppKey(AppKey::CO);
    }
    std::shared_ptr<CO> showCO() { return show(std::make_shared<CO>()); }
    void selectMode(CO& screen, int mode) {
        screen.segmentedControl()->tapSegment(mode);
        loop().runUntilIdle();
    }
    // The tests tell the state of the ";" key by its opacity: 1.0 when it can be used, 0.5 when it
    // is dimmed.
    static double listKeyAlpha(const CO& screen) { return screen.keyButton(";")->alpha(); }
    static const Calculation& newest() { return shell::CalcManager::shared().calculations.front(); }
};

TEST_F(COScreenTest, SceneIsRegistered) {
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<CO>(registry.instantiate("COMain", "CalculateViewController")));
}

TEST_F(COScreenTest, FreshScreenIsInTheFirstMode) {
    auto screen = showCO();
    EXPECT_EQ(screen->segmentedControl()->numberOfSegments(), 6);
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen->fillInLabel()->text(), "Permutation without repetition");
    EXPECT_EQ(screen->modeImageView()->image(), ui::ImageName::resource("co_ui_a"));
    EXPECT_TRUE(screen->field(CO::kK)->isHidden());
    EXPECT_FALSE(screen->field(CO::kN)->isHidden());
    EXPECT_EQ(listKeyAlpha(*screen), 0.5);
}

// Mode 0 is missing from the rows because the fresh screen test covers it. One screen serves all
// rows, so each mode is reached from the one before it and must replace what that one showed.
TEST_F(COScreenTest, EachModeShowsItsNamePictureAndK) {
    const std::vector<std::tuple<int, const char*, const char*, const char*>> rows{
        {1, "Permutation with repetition", "co_ui_b", "k1; k2; ... ks"},
        {2, "Variation without repetition", "co_ui_c", "k"},
        {3, "Variation with repetition", "co_ui_d", "k"},
        {4, "Combination without repetition", "co_ui_e", "k"},
        {5, "Combination with repetition", "co_ui_f", "k"},
    };
    auto screen = showCO();
    for (const auto& [mode, name, picture, placeholder] : rows) {
        SCOPED_TRACE(mode);
        selectMode(*screen, mode);
        EXPECT_EQ(screen->fillInLabel()->text(), name);
        EXPECT_EQ(screen->modeImageView()->image(), ui::ImageName::resource(picture));
        EXPECT_FALSE(screen->field(CO::kK)->isHidden());
        EXPECT_EQ(screen->field(CO::kK)->placeholder(), placeholder);
    }
}

// The ";" key depends on both the mode and the active field. It works in k of mode 1, is dimmed as
// soon as n is tapped, and stays dimmed in k of mode 4.
TEST_F(COScreenTest, ListKeyTypesOnlyIntoKOfTheListMode) {
    auto screen = showCO();
    selectMode(*screen, 1);
    tapField(*screen, CO::kK);
    EXPECT_EQ(listKeyAlpha(*screen), 1.0);
    press(*screen, "2");
    press(*screen, ";");
    press(*screen, "3");
    EXPECT_EQ(screen->field(CO::kK)->text(), "2;3");
    tapField(*screen, CO::kN);
    EXPECT_EQ(listKeyAlpha(*screen), 0.5);
    // A dimmed key must also do nothing, so n stays empty after this press.
    press(*screen, ";");
    EXPECT_EQ(screen->field(CO::kN)->text(), "");
    tapField(*screen, CO::kK);
    // The mode changes while k is the active field, so the key has to be dimmed by the switch
    // itself and not only by the next tap on a field.
    selectMode(*screen, 4);
    EXPECT_EQ(listKeyAlpha(*screen), 0.5);
    tapField(*screen, CO::kK);
    EXPECT_EQ(listKeyAlpha(*screen), 0.5);
}

// The modes after the list mode take a single k, so "2;3;1" is cut to "2" on the way out. The cut
// is final: returning to mode 1 does not bring the list back.
TEST_F(COScreenTest, AnotherModeKeepsTheFirstListValue) {
    auto screen = showCO();
    selectMode(*screen, 1);
    type(*screen, CO::kK, "2;3;1");
    selectMode(*screen, 4);
    EXPECT_EQ(screen->field(CO::kK)->text(), "2");
    selectMode(*screen, 1);
    EXPECT_EQ(screen->field(CO::kK)->text(), "2");
}

// The "9" is typed in mode 2, where k is visible, and mode 0 then hides the field. The record must
// hold an empty k, or a reopened factorial would carry a value that took no part in it.
TEST_F(COScreenTest, HiddenKIsPassedAndRecordedEmpty) {
    auto screen = showCO();
    selectMode(*screen, 2);
    type(*screen, CO::kK, "9");
    selectMode(*screen, 0);
    type(*screen, CO::kN, "5");
    calculate(*screen);
    ASSERT_EQ(shell::CalcManager::shared().calculations.size(), 1U);
    EXPECT_EQ(newest().inputParameters,
              (std::map<std::string, std::string>{{"kTextField", ""}, {"nTextField", "5"}}));
    EXPECT_EQ(newest().latexString, R"(\text{Permutation without repetition} \\ n = 5)");
    EXPECT_EQ(
        newest().setupParameter,
        (platform::PropertyDictionary{{"appKey", platform::PropertyValue("CO")},
                                      {"inputCalculationSelection", platform::PropertyValue(0)}}));
    EXPECT_EQ(solution->solutionSteps().back().at("latexString"), "5! = 120");
}

// The values 2 and 3 add up to 5, not 6. The fault lies between the list and n, so both fields
// turn red and nothing is recorded.
TEST_F(COScreenTest, ListErrorMarksBothFields) {
    auto screen = showCO();
    selectMode(*screen, 1);
    type(*screen, CO::kK, "2;3");
    type(*screen, CO::kN, "6");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field(CO::kK), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isMarked(*screen->field(CO::kN), ui::SystemColor::SystemRed));
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());
}

// Restoring must not cut the list as a mode change does: k has to come back as "2;3", not "2".
TEST_F(COScreenTest, ReopenedListModeGetsTheWholeList) {
    Calculation record;
    record.inputParameters = {{"kTextField", "2;3"}, {"nTextField", "5"}};
    record.setupParameter = {{"appKey", platform::PropertyValue("CO")},
                             {"inputCalculationSelection", platform::PropertyValue(1)}};
    shell::CalcManager::shared().currentSelectedCalculation = record;
    auto screen = showCO();
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_EQ(screen->modeImageView()->image(), ui::ImageName::resource("co_ui_b"));
    EXPECT_EQ(screen->field(CO::kK)->text(), "2;3");
    EXPECT_EQ(screen->field(CO::kN)->text(), "5");
}

TEST_F(COScreenTest, KeptInputsComeBackInTheFirstMode) {
    shell::CalcManager::shared().currentCalculation =
        Calculation{{{"kTextField", "2"}, {"nTextField", "4"}}, "", {}, {}};
    auto screen = showCO();
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen->field(CO::kN)->text(), "4");
    // Mode 0 hides k, yet the kept "2" stays in the field.
    EXPECT_EQ(screen->field(CO::kK)->text(), "2");
}

// Mode 2 needs both values, and both fields must stay open once they are filled.
TEST_F(COScreenTest, NoFieldIsEverLocked) {
    auto screen = showCO();
    selectMode(*screen, 2);
    type(*screen, CO::kN, "5");
    type(*screen, CO::kK, "2");
    EXPECT_TRUE(screen->field(CO::kN)->isEnabled());
    EXPECT_TRUE(screen->field(CO::kK)->isEnabled());
}

} // namespace
} // namespace quarvel::testsupport
