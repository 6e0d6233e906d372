/*
 * Drives the power and root screen as a user would, by typing, pressing keys, switching the
 * segmented control and tapping buttons, then reads back texts, mode, steps and history. The
 * screen has one layout per mode and each input has a field in both, so several checks compare
 * pairs of texts. State outside the screen passes through the shared CalcManager: a test puts a
 * record there before showing a screen, or reads there what a calculation or a disappearing screen
 * left behind.
 */
#include "calculators/powers/SPCCalculateViewController.h"

#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/CalcManager.h"
#include "shell/ExampleCalculations.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using Screen = SPCCalculateViewController;

class SPCScreenTest : public CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        setCurrentAppKey(AppKey::SPC);
        platform::Strings::shared().setLanguage("en");
    }

    std::shared_ptr<Screen> showScreen() { return show(std::make_shared<Screen>()); }

    // The square root of 9 as the history stores it. The index stays the empty text that was
    // typed, while the LaTeX already shows the 2 it counts as; the mode is an int64 under
    // inputCalculationSelection.
    static Calculation rootRecord() {
        return Calculation{
            {{"aTextField", ""}, {"xTextField", "9"}},
            "\\sqrt[2]{9}",
            {},
            {{"appKey", platform::PropertyValue("SPC")},
             {"inputCalculationSelection", platform::PropertyValue(std::int64_t{1})}}};
    }
};

TEST_F(SPCScreenTest, TheSceneIsRegisteredUnderItsStoryboard) {
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    EXPECT_TRUE(std::dynamic_pointer_cast<Screen>(
        registry.instantiate("SPCMain", "CalculateViewController")));
}

TEST_F(SPCScreenTest, BothLayoutsMirrorEveryEditAndTheControlSwitchesThem) {
    auto screen = showScreen();
    ASSERT_EQ(screen->fields(Screen::kFirstId).size(), 2U);
    ASSERT_EQ(screen->fields(Screen::kSecondId).size(), 2U);
    EXPECT_FALSE(screen->modeAView()->isHidden());
    EXPECT_TRUE(screen->modeBView()->isHidden());

    typeVisible(*screen, Screen::kFirstId, "2/3");
    typeVisible(*screen, Screen::kSecondId, "8");
    // Delete and the key act on the field typed into last, so 8 becomes 9 in both layouts, the
    // hidden one included.
    screen->deleteButton()->tap();
    press(*screen, "9");
    EXPECT_EQ(texts(*screen, Screen::kFirstId), (std::vector<std::string>{"2/3", "2/3"}));
    EXPECT_EQ(texts(*screen, Screen::kSecondId), (std::vector<std::string>{"9", "9"}));

    screen->segmentedControl()->tapSegment(1);
    EXPECT_EQ(screen->mode(), 1);
    EXPECT_TRUE(screen->modeAView()->isHidden());
    EXPECT_FALSE(screen->modeBView()->isHidden());
}

TEST_F(SPCScreenTest, AnErrorMarksBothFieldsOfTheInput) {
    auto screen = showScreen();
    typeVisible(*screen, Screen::kFirstId, "3/");
    typeVisible(*screen, Screen::kSecondId, "2");
    calculate(*screen);
    // Both copies must be marked, the one in the hidden layout too, so the error survives a switch
    // of mode.
    for (const auto& field : screen->fields(Screen::kFirstId)) {
        EXPECT_TRUE(isMarked(*field, ui::SystemColor::SystemRed));
    }
    for (const auto& field : screen->fields(Screen::kSecondId)) {
        EXPECT_TRUE(isNeutral(*field));
    }
    // A refused input leaves no history record and does not leave the calculating state on.
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());
    EXPECT_FALSE(shell::isCalculating());
}

TEST_F(SPCScreenTest, ARootIsRecordedWithItsModeAndReopensOnTheRootLayout) {
    auto screen = showScreen();
    screen->segmentedControl()->tapSegment(1);
    typeVisible(*screen, Screen::kSecondId, "9");
    calculate(*screen);
    ASSERT_FALSE(screen->solutionSteps().empty());
    // The negative root comes last, after the line with 3.
    EXPECT_EQ(screen->solutionSteps().back().at("latexString"), "\\sqrt[2]{9} = -3");
    const auto& history = shell::CalcManager::shared().calculations;
    ASSERT_EQ(history.size(), 1U);
    EXPECT_EQ(history[0].inputParameters, rootRecord().inputParameters);
    EXPECT_EQ(history[0].latexString, "\\sqrt[2]{9}");
    EXPECT_EQ(history[0].setupParameter, rootRecord().setupParameter);
    EXPECT_TRUE(logged("kivo_calculate"));

    // The record has to be in place before the screen is shown, since the new screen takes its
    // mode and texts from it.
    shell::CalcManager::shared().currentSelectedCalculation = rootRecord();
    auto reopened = showScreen();
    EXPECT_EQ(reopened->mode(), 1);
    EXPECT_FALSE(reopened->modeBView()->isHidden());
    EXPECT_EQ(texts(*reopened, Screen::kSecondId), (std::vector<std::string>{"9", "9"}));
}

// 7 is an integer outside the two modes, and "1" is a string rather than an int64; both fall back
// to mode 0.
TEST_F(SPCScreenTest, OnlyTheModesZeroAndOneAreRestored) {
    for (const auto& selection :
         {platform::PropertyValue(std::int64_t{7}), platform::PropertyValue("1")}) {
        auto record = rootRecord();
        record.setupParameter["inputCalculationSelection"] = selection;
        shell::CalcManager::shared().currentSelectedCalculation = record;
        auto screen = showScreen();
        EXPECT_EQ(screen->mode(), 0);
        EXPECT_FALSE(screen->modeAView()->isHidden());
    }
}

TEST_F(SPCScreenTest, KeptInputsCarryNoModeAndClearAllKeepsIt) {
    auto screen = showScreen();
    screen->segmentedControl()->tapSegment(1);
    typeVisible(*screen, Screen::kSecondId, "4");
    // The typed text is kept without a calculation. Its record has no mode, so the rebuilt screen
    // starts in mode 0 although this one was left in mode 1.
    screen->viewWillDisappear(false);
    auto& history = shell::CalcManager::shared();
    ASSERT_TRUE(history.currentCalculation);
    EXPECT_EQ(history.currentCalculation->inputParameters.at(Screen::kSecondId), "4");
    EXPECT_FALSE(history.currentCalculation->setupParameter.contains("inputCalculationSelection"));

    auto rebuilt = showScreen();
    EXPECT_EQ(visibleField(*rebuilt, Screen::kSecondId)->text(), "4");
    EXPECT_EQ(rebuilt->mode(), 0);

    // Mode 1 is chosen again because the rebuilt screen starts at 0; only from 1 can a kept mode
    // be told from a reset one.
    rebuilt->segmentedControl()->tapSegment(1);
    rebuilt->clearAllButton()->tap();
    EXPECT_EQ(texts(*rebuilt, Screen::kSecondId), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(rebuilt->mode(), 1);
}

TEST_F(SPCScreenTest, TheFirstStartExampleReopensAndCalculates) {
    shell::CalcManager::shared().currentSelectedCalculation =
        shell::exampleCalculation(AppKey::SPC);
    auto screen = showScreen();
    EXPECT_EQ(screen->mode(), 0);
    EXPECT_EQ(screen->field(Screen::kFirstId)->text(), "-2");
    EXPECT_EQ(screen->field(Screen::kSecondId)->text(), "3/2");
    calculate(*screen);
    // The first step is the input and the last the result: (3/2)^-2 is (2/3)^2 = 4/9, shown with
    // the rounded decimal 0.44444.
    ASSERT_FALSE(screen->solutionSteps().empty());
    EXPECT_EQ(screen->solutionSteps().front().at("latexString"),
              "\\left(\\frac{3}{2}\\right)^{-2}");
    EXPECT_EQ(screen->solutionSteps().back().at("latexString"),
              "\\left(\\frac{3}{2}\\right)^{-2} = \\frac{4}{9} \\approx 0.44444");
}

TEST_F(SPCScreenTest, TheHelpButtonIsThere) {
    auto screen = showScreen();
    ASSERT_TRUE(screen->manualButton());
    EXPECT_EQ(screen->settings().manualImageName, "spc_info");
}

} // namespace
} // namespace quarvel::testsupport
