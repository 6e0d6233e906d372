/*
 * Drives a calculator screen with two modes, 0 for n! and 1 for a coefficient of n over k, through
 * its controls. Each test shows a new screen, switches mode, types into the fields and calculates,
 * then checks the fields, the recorded calculation, the solution steps and the selected tab. The
 * screen and the tests share the CalcManager singleton: a history pick or kept inputs must be
 * stored there before the screen is shown, and finished calculations are read back from it.
 */
#include "calculators/combinatorics/BCCalculateViewController.h"

#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/CalcManager.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using BC = BCCalculateViewController;

class BCScreenTest : public CalculatorFixture {
protected:
    // The base set-up runs first, and the language and app key are then put on top of it. Both
    // must stand before a screen is shown, since the expected records carry the key "BC".
    void SetUp() override {
        CalculatorFixture::SetUp();
        platform::Strings::shared().setLanguage("en");
        setCurrentAppKey(AppKey::BC);
    }
    std::shared_ptr<BC> showBC() { return show(std::make_shared<BC>()); }
    // The loop runs until idle after the tap, so work queued by the mode change is done before the
    // next expectation reads the screen.
    void selectMode(BC& screen, int mode) {
        screen.segmentedControl()->tapSegment(mode);
        loop().runUntilIdle();
    }
    // Reads the front of the list, so a test may call it only after a calculation has been
    // recorded.
    static const Calculation& newest() { return shell::CalcManager::shared().calculations.front(); }
    // Stores a history record as the selected one. Call it before showBC, because the tests expect
    // the screen to come up with these values already in place.
    static void pick(const std::map<std::string, std::string>& texts, std::int64_t mode) {
        Calculation record;
        record.inputParameters = texts;
        record.setupParameter = {{"appKey", platform::PropertyValue("BC")},
                                 {"inputCalculationSelection", platform::PropertyValue(mode)}};
        shell::CalcManager::shared().currentSelectedCalculation = record;
    }
};

TEST_F(BCScreenTest, SceneIsRegistered) {
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<BC>(registry.instantiate("BCMain", "CalculateViewController")));
}

TEST_F(BCScreenTest, FactorialModeHidesAndEmptiesK) {
    auto screen = showBC();
    const auto k = screen->field(BC::kK);
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_TRUE(k->isHidden());
    EXPECT_TRUE(screen->leftBracketImageView()->isHidden());
    EXPECT_EQ(screen->field(BC::kN)->placeholder(), "n!");

    selectMode(*screen, 1);
    EXPECT_FALSE(k->isHidden());
    EXPECT_FALSE(screen->leftBracketImageView()->isHidden());
    EXPECT_FALSE(screen->rightBracketImageView()->isHidden());
    EXPECT_EQ(screen->field(BC::kN)->placeholder(), "n");
    // The text goes in while k is visible, so the round trip through mode 0 shows that hiding k
    // also empties it: back in mode 1 the "3" must not reappear.
    type(*screen, BC::kK, "3");
    selectMode(*screen, 0);
    EXPECT_EQ(k->text(), "");
    selectMode(*screen, 1);
    EXPECT_EQ(k->text(), "");
}

TEST_F(BCScreenTest, FactorialIsRecordedWithAnEmptyK) {
    auto screen = showBC();
    type(*screen, BC::kN, "5");
    calculate(*screen);
    ASSERT_EQ(shell::CalcManager::shared().calculations.size(), 1U);
    EXPECT_EQ(newest().inputParameters,
              (std::map<std::string, std::string>{{"kTextField", ""}, {"nTextField", "5"}}));
    EXPECT_EQ(newest().latexString, "n = 5");
    EXPECT_EQ(
        newest().setupParameter,
        (platform::PropertyDictionary{{"appKey", platform::PropertyValue("BC")},
                                      {"inputCalculationSelection", platform::PropertyValue(0)}}));
    EXPECT_EQ(solution->solutionSteps().back().at("latexString"), "5! = 120");
    EXPECT_EQ(tabs->selectedIndex(), 2U);
    EXPECT_TRUE(logged("kivo_calculate"));
}

// Covers two kinds of mark. A missing k turns only k orange and leaves n neutral, while 5 over 7
// has k above n, so both fields turn red. Neither attempt may leave a record behind.
TEST_F(BCScreenTest, CoefficientWithoutKMarksKOrange) {
    auto screen = showBC();
    selectMode(*screen, 1);
    type(*screen, BC::kN, "5");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field(BC::kK), ui::SystemColor::SystemOrange));
    EXPECT_TRUE(isNeutral(*screen->field(BC::kN)));
    type(*screen, BC::kK, "7");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field(BC::kK), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isMarked(*screen->field(BC::kN), ui::SystemColor::SystemRed));
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());
    // The next calculation starts from neutral marks.
    screen->field(BC::kK)->setText("2");
    calculate(*screen);
    EXPECT_TRUE(isNeutral(*screen->field(BC::kK)));
    EXPECT_EQ(newest().latexString, R"(n = 5 \quad k = 2)");
}

// Going to mode 0 empties k, so the mode and the texts depend on each other. Here k must end up
// visible and still hold "3".
TEST_F(BCScreenTest, HistoryPickRestoresTheModeBeforeTheTexts) {
    pick({{"kTextField", "3"}, {"nTextField", "5"}}, 1);
    auto screen = showBC();
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_EQ(screen->field(BC::kK)->text(), "3");
    EXPECT_EQ(screen->field(BC::kN)->text(), "5");
    EXPECT_FALSE(screen->field(BC::kK)->isHidden());
}

TEST_F(BCScreenTest, HistoryPickOfAFactorialLeavesKEmptyAndHidden) {
    pick({{"kTextField", ""}, {"nTextField", "7"}}, 0);
    auto screen = showBC();
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen->field(BC::kN)->text(), "7");
    EXPECT_EQ(screen->field(BC::kK)->text(), "");
    EXPECT_TRUE(screen->field(BC::kK)->isHidden());
}

// The kept calculation has texts but empty setup parameters, so nothing names a mode and the
// screen stays in mode 0.
TEST_F(BCScreenTest, KeptInputsComeBackInTheFirstMode) {
    shell::CalcManager::shared().currentCalculation =
        Calculation{{{"kTextField", "2"}, {"nTextField", "4"}}, "", {}, {}};
    auto screen = showBC();
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen->field(BC::kN)->text(), "4");
}

// The factorial needs one value, so typing n locks k. The coefficient needs two, so the switch
// unlocks k, and both fields stay open once both are filled.
TEST_F(BCScreenTest, RequiredCountFollowsTheMode) {
    auto screen = showBC();
    type(*screen, BC::kN, "5");
    EXPECT_FALSE(screen->field(BC::kK)->isEnabled());
    selectMode(*screen, 1);
    EXPECT_TRUE(screen->field(BC::kK)->isEnabled());
    type(*screen, BC::kK, "2");
    EXPECT_TRUE(screen->field(BC::kN)->isEnabled());
    EXPECT_TRUE(screen->field(BC::kK)->isEnabled());
}

TEST_F(BCScreenTest, ClearAllEmptiesTheFieldsAndKeepsTheMode) {
    auto screen = showBC();
    selectMode(*screen, 1);
    type(*screen, BC::kN, "5");
    type(*screen, BC::kK, "2");
    calculate(*screen);
    screen->clearAllButton()->tap();
    loop().runUntilIdle();
    EXPECT_EQ(screen->field(BC::kN)->text(), "");
    EXPECT_EQ(screen->field(BC::kK)->text(), "");
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_TRUE(solution->solutionSteps().empty());
    // Calculating moves to tab 2, as the factorial test shows; clearing must lead back to tab 1.
    EXPECT_EQ(tabs->selectedIndex(), 1U);
}

} // namespace
} // namespace quarvel::testsupport
