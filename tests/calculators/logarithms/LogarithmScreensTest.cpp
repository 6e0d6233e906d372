/*
 * Drives the SL and LI calculator screens through their controls and checks what the user would
 * see and what gets stored. A test shows a screen, types into fields, picks a mode, calculates,
 * then reads the fields, the newest entry in the shared CalcManager and, for SL, the solution
 * steps. That manager is global state: a calculation adds to its list, and a selected calculation
 * placed in it beforehand is restored when a screen is shown. The SL tests centre on letters that
 * have several field copies, the LI tests on fields that a mode hides.
 */
#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "calculators/logarithms/LICalculateViewController.h"
#include "calculators/logarithms/SLCalculateViewController.h"
#include "core/KivoMathOperation.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/CalcManager.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using SL = SLCalculateViewController;
using LI = LICalculateViewController;

class LogarithmScreensTest : public CalculatorFixture {
protected:
    // The base setup runs first, then the language is pinned to English for the texts the screens
    // show.
    void SetUp() override {
        CalculatorFixture::SetUp();
        platform::Strings::shared().setLanguage("en");
    }

    // The app key is set before the screen is shown; a stored record is expected to carry it as
    // "appKey".
    std::shared_ptr<SL> showSL() {
        setCurrentAppKey(AppKey::SL);
        return show(std::make_shared<SL>());
    }
    std::shared_ptr<LI> showLI() {
        setCurrentAppKey(AppKey::LI);
        return show(std::make_shared<LI>());
    }
    // The user's tap on a mode, on the calculator tab.
    void selectMode(ui::SegmentedControl& control, int mode) {
        // Bring the calculator tab forward and let pending work finish, so the tap reaches a
        // screen that is in place.
        tabs->select(1);
        loop().runUntilIdle();
        control.tapSegment(mode);
        EXPECT_EQ(control.selectedSegmentIndex(), mode);
    }
    // New records go to the front of the list. front() on an empty list is undefined, so callers
    // assert the size first.
    static const Calculation& newest() { return shell::CalcManager::shared().calculations.front(); }
};

TEST_F(LogarithmScreensTest, BothScenesAreRegistered) {
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    // Both screens use the same scene name, so only the first argument tells them apart. The cast
    // gives null for a wrong type, which fails the check.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<SL>(registry.instantiate("SLMain", "CalculateViewController")));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<LI>(registry.instantiate("LIMain", "CalculateViewController")));
}

TEST_F(LogarithmScreensTest, SLCopiesOfALetterStayEqualAcrossModes) {
    auto screen = showSL();
    typeVisible(*screen, SL::kA, "3");
    typeVisible(*screen, SL::kB, "9");
    // Comparing with a whole vector checks the number of copies as well as their text: a has four.
    EXPECT_EQ(texts(*screen, SL::kA), std::vector<std::string>(4, "3"));
    selectMode(*screen->segmentedControl(), 1);
    EXPECT_TRUE(screen->modeViews()[0]->isHidden());
    EXPECT_FALSE(screen->modeViews()[1]->isHidden());
    EXPECT_EQ(texts(*screen, SL::kB), std::vector<std::string>(4, "9"));

    // Mode 2 keeps c; going back to mode 0 empties c and d; mode 3 empties x.
    selectMode(*screen->segmentedControl(), 2);
    typeVisible(*screen, SL::kC, "2");
    EXPECT_EQ(texts(*screen, SL::kC), std::vector<std::string>(2, "2"));
    selectMode(*screen->segmentedControl(), 0);
    EXPECT_EQ(texts(*screen, SL::kC), std::vector<std::string>(2, ""));
    // With a and b given, x is locked under mode 0; a restored x is emptied by mode 3.
    screen->fields(SL::kX)[0]->setText("5");
    selectMode(*screen->segmentedControl(), 3);
    EXPECT_EQ(texts(*screen, SL::kX), std::vector<std::string>(3, ""));
    // Emptying x must not touch the letters that mode 3 keeps.
    EXPECT_EQ(texts(*screen, SL::kA), std::vector<std::string>(4, "3"));
}

TEST_F(LogarithmScreensTest, SLLocksTheThirdFieldOnlyWhereTheModeNeedsTwo) {
    auto screen = showSL();
    typeVisible(*screen, SL::kA, "2");
    typeVisible(*screen, SL::kB, "8");
    // Two given values, 2 and 8, already determine x under mode 0, so its field is locked until
    // one of them is removed.
    const auto shownX = screen->fields(SL::kX)[0]; // on the first panel
    EXPECT_FALSE(shownX->isEnabled());
    typeVisible(*screen, SL::kA, "");
    // Once a is empty only b is left, so x has to open again; retyping a locks it once more.
    screen->deleteButton()->tap();
    EXPECT_EQ(screen->field(SL::kA)->text(), "");
    EXPECT_TRUE(shownX->isEnabled());
    typeVisible(*screen, SL::kA, "2");
    EXPECT_FALSE(shownX->isEnabled());
    selectMode(*screen->segmentedControl(), 3);
    typeVisible(*screen, SL::kA, "2");
    for (const auto& field : screen->allFields()) {
        EXPECT_TRUE(field->isEnabled());
    }
}

TEST_F(LogarithmScreensTest, SLSuccessIsRecordedWithEveryIdAndTheMode) {
    auto screen = showSL();
    typeVisible(*screen, SL::kA, "2");
    typeVisible(*screen, SL::kB, "8");
    calculate(*screen);
    ASSERT_EQ(shell::CalcManager::shared().calculations.size(), 1U);
    // The maps are compared exactly, so the ids of empty fields must be present too, each with an
    // empty string.
    EXPECT_EQ(newest().inputParameters, (std::map<std::string, std::string>{{"aTextField", "2"},
                                                                            {"bTextField", "8"},
                                                                            {"cTextField", ""},
                                                                            {"dTextField", ""},
                                                                            {"xTextField", ""}}));
    EXPECT_EQ(newest().latexString, "2^x = 8");
    EXPECT_EQ(newest().setupParameter,
              (platform::PropertyDictionary{
                  {"appKey", platform::PropertyValue("SL")},
                  {"inputCalculationSelection", platform::PropertyValue(std::int64_t{0})}}));
    // Must stop the test on a wrong size, since back() below needs at least one step. The last
    // step solves 2^x = 8 as x = 3.
    ASSERT_EQ(solution->solutionSteps().size(), 9U);
    EXPECT_EQ(solution->solutionSteps().back().at("latexString"), "x = 3");
    EXPECT_TRUE(logged("kivo_calculate"));
    EXPECT_FALSE(shell::isCalculating());

    // A second one is the newest record.
    selectMode(*screen->segmentedControl(), 1);
    // Nothing is retyped: 2 and 8 carry over from mode 0, and the new mode turns them into a
    // logarithm.
    calculate(*screen);
    ASSERT_EQ(shell::CalcManager::shared().calculations.size(), 2U);
    EXPECT_EQ(newest().latexString, "x = \\log_{2}8");
}

TEST_F(LogarithmScreensTest, SLErrorsMarkEveryCopyAndStoreNothing) {
    auto screen = showSL();
    // Base 1 cannot work, because 1^x is 1 for every x and never 8, so the error belongs to a.
    typeVisible(*screen, SL::kA, "1");
    typeVisible(*screen, SL::kB, "8");
    calculate(*screen);
    for (const auto& field : screen->fields(SL::kA)) {
        EXPECT_TRUE(isMarked(*field, ui::SystemColor::SystemRed));
    }
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());
    EXPECT_FALSE(logged("kivo_calculate"));

    // Every letter given (as a restored record can leave them): nothing to calculate, no field
    // marked, nothing stored.
    for (const auto* id : {SL::kA, SL::kX}) {
        for (const auto& field : screen->fields(id)) {
            field->setText(std::string(id) == SL::kA ? "2" : "3");
        }
    }
    calculate(*screen);
    for (const auto& field : screen->allFields()) {
        // This also shows that the red marks left by the previous error are gone.
        EXPECT_TRUE(isNeutral(*field));
    }
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());
}

TEST_F(LogarithmScreensTest, SLRestoresTheModeFirstThenTheTexts) {
    // The selection has to be in place before the screen is shown. The mode goes first because a
    // mode change can empty fields, which would wipe texts already restored.
    shell::CalcManager::shared().currentSelectedCalculation = Calculation{
        {{"aTextField", "2"}, {"bTextField", "8"}, {"cTextField", "3"}, {"xTextField", ""}},
        "",
        {},
        {{"inputCalculationSelection", platform::PropertyValue(std::int64_t{2})}}};
    auto screen = showSL();
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 2);
    EXPECT_FALSE(screen->modeViews()[2]->isHidden());
    EXPECT_EQ(texts(*screen, SL::kC), std::vector<std::string>(2, "3"));

    // A mode the screen does not have is skipped.
    shell::CalcManager::shared().currentSelectedCalculation =
        Calculation{{{"aTextField", "5"}},
                    "",
                    {},
                    {{"inputCalculationSelection", platform::PropertyValue(std::int64_t{9})}}};
    auto other = showSL();
    // Mode 9 is ignored and the screen stays on mode 0, yet the text of a is still restored.
    EXPECT_EQ(other->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_FALSE(other->modeViews()[0]->isHidden());
    EXPECT_EQ(other->field(SL::kA)->text(), "5");
}

TEST_F(LogarithmScreensTest, LIHiddenFieldsKeepTheirTextButCountAsEmpty) {
    // Mode 5 uses all four values, so the formula is the logarithm of 4^6 to the base 2^3.
    shell::CalcManager::shared().currentSelectedCalculation = Calculation{
        {{"aTextField", "2"}, {"bTextField", "3"}, {"uTextField", "4"}, {"vTextField", "6"}},
        "",
        {},
        {{"inputCalculationSelection", platform::PropertyValue(std::int64_t{5})}}};
    auto screen = showLI();
    EXPECT_EQ(screen->modeImageView()->image()->name, "li_mode_f");
    EXPECT_FALSE(screen->field(LI::kB)->isHidden());
    calculate(*screen);
    ASSERT_EQ(shell::CalcManager::shared().calculations.size(), 1U);
    EXPECT_EQ(newest().latexString, "\\log_{2^{3}}\\left(4^{6}\\right)");

    selectMode(*screen->segmentedControl(), 0);
    EXPECT_TRUE(screen->field(LI::kB)->isHidden());
    EXPECT_EQ(screen->modeImageView()->image()->name, "li_ui_a");
    // The 3 in b stays in its hidden field, but the record stores an empty string and the formula
    // has base 2 instead of 2^3.
    calculate(*screen);
    ASSERT_EQ(shell::CalcManager::shared().calculations.size(), 2U);
    EXPECT_EQ(newest().inputParameters.at("bTextField"), "");
    EXPECT_EQ(screen->field(LI::kB)->text(), "3");
    EXPECT_EQ(newest().latexString, "\\log_{2}\\left(4\\cdot6\\right)");

    // Mode 4 swaps the roles: v is hidden while it still holds 6, which makes it the field to
    // watch when everything is cleared.
    selectMode(*screen->segmentedControl(), 4);
    EXPECT_TRUE(screen->field(LI::kV)->isHidden());
    EXPECT_FALSE(screen->field(LI::kB)->isHidden());
    for (const auto& field : screen->allFields()) {
        EXPECT_TRUE(field->isEnabled());
    }
    // Clear all empties the hidden fields too.
    screen->clearAllButton()->tap();
    EXPECT_EQ(screen->field(LI::kV)->text(), "");
}

} // namespace
} // namespace quarvel::testsupport
