/*
 * Exercises the equation screen with its two text fields, left and right, and the typeset preview
 * above them. The preview is rebuilt from the texts after each key and must stay valid LaTeX even
 * for half-typed input. A calculation either records the inputs and passes its steps on to the
 * solution screen, or marks the side at fault and records nothing. History and the selected record
 * live in the shared calculation manager, and the running state in the shell.
 */
#include "calculators/equations/FXCalculateViewController.h"

#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "calculators/equations/FindXPreview.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/CalcManager.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using Screen = FXCalculateViewController;

// Opens the screen through the shared fixture, which also provides the solution screen and the
// tabs that a finished calculation uses.
class FXScreenTest : public CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        // The current calculator is shell-wide state, so it is set for each test before the screen
        // is created.
        setCurrentAppKey(AppKey::FX);
        platform::Strings::shared().setLanguage("en");
    }

    std::shared_ptr<Screen> showScreen() { return show(std::make_shared<Screen>()); }
};

TEST_F(FXScreenTest, TheSceneIsRegisteredUnderItsStoryboard) {
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    EXPECT_TRUE(std::dynamic_pointer_cast<Screen>(
        registry.instantiate("FXMain", "CalculateViewController")));
}

TEST_F(FXScreenTest, ThePreviewFollowsEveryKey) {
    auto screen = showScreen();
    // An empty side counts as 0, so the preview is a complete equation before anything is typed.
    EXPECT_EQ(screen->latexStringLabel()->latex(), "0 = 0");
    EXPECT_EQ(screen->yourInputLabel()->text(), "Your Input");
    EXPECT_EQ(screen->field(Screen::kLeft)->placeholder(), "0");
    EXPECT_EQ(screen->field(Screen::kRight)->placeholder(), "0");

    type(*screen, Screen::kLeft, "2*x");
    EXPECT_EQ(screen->latexStringLabel()->latex(), "2 \\cdot x = 0");
    EXPECT_EQ(screen->field(Screen::kLeft)->placeholder(), "");
    type(*screen, Screen::kRight, "x^10");
    EXPECT_EQ(screen->latexStringLabel()->latex(), "2 \\cdot x = x^{10}");
    // Deleting the last digit of x^10 leaves x^1. The preview must rebuild the exponent from the
    // text, with the braces closed round the digit that remains.
    screen->deleteButton()->tap();
    EXPECT_EQ(screen->latexStringLabel()->latex(), "2 \\cdot x = x^{1}");
}

// Calls the preview function directly, since some of these texts can't be typed on a keypad.
TEST_F(FXScreenTest, ThePreviewIsValidLatexForAnyText) {
    struct Row {
        const char* left;
        const char* right;
        const char* latex;
    };
    // LaTeX rejects a second superscript on the same base, so x^2^3 gets an empty group before the
    // second exponent, and so do an exponent after a prime and one with no base. An unfinished
    // exponent becomes empty braces. Characters with a meaning in LaTeX are escaped, while the
    // non-ASCII letter and the line break are dropped.
    const std::vector<Row> rows{
        {"x^", "", "x^{} = 0"},
        {"x^2^3", "x'^2", "x^{2}{}^{3} = x\\prime {}^{2}"},
        {"^2", "x^ ^", "{}^{2} = x^{} {}^{}"},
        {"\\frac{1}{2}", "#_%&$~", "\\backslash frac\\{1\\}\\{2\\} = \\#\\_\\%\\&\\$\\sim "},
        {"x\xc3\xa9\n", "3", "x = 3"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(findXPreviewLatex(row.left, row.right), row.latex) << row.left;
    }
}

TEST_F(FXScreenTest, ASolvedEquationIsRecordedWithTheTypesetEquation) {
    auto screen = showScreen();
    type(*screen, Screen::kLeft, "3x");
    type(*screen, Screen::kRight, "6");
    calculate(*screen);

    const auto& history = shell::CalcManager::shared().calculations;
    // The size is asserted first, because the lines below read element 0.
    ASSERT_EQ(history.size(), 1U);
    EXPECT_EQ(history[0].inputParameters,
              (std::map<std::string, std::string>{{"left", "3x"}, {"right", "6"}}));
    EXPECT_EQ(history[0].latexString, "3x = 6");
    EXPECT_EQ(history[0].setupParameter,
              (platform::PropertyDictionary{{"appKey", platform::PropertyValue("FX")}}));
    ASSERT_FALSE(screen->solutionSteps().empty());
    EXPECT_EQ(screen->solutionSteps().front().at("title"), "Your Input");
    EXPECT_EQ(screen->solutionSteps().back().at("latexString"), "x_{1} = 2");
    // The solution screen must show the same steps that the calculating screen holds, and the tab
    // at index 2 must then be selected.
    EXPECT_EQ(solution->solutionSteps(), screen->solutionSteps());
    EXPECT_EQ(tabs->selectedIndex(), 2U);
    EXPECT_TRUE(logged("kivo_calculate"));
    EXPECT_FALSE(shell::isCalculating());
}

TEST_F(FXScreenTest, ModelErrorsLandOnTheSideAtFault) {
    auto screen = showScreen();
    // Both sides are empty, so both are reported as missing, in orange.
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field(Screen::kLeft), ui::SystemColor::SystemOrange));
    EXPECT_TRUE(isMarked(*screen->field(Screen::kRight), ui::SystemColor::SystemOrange));

    type(*screen, Screen::kLeft, "x");
    // The operator lacks its second operand. This is a faulty text and not a missing one, so the
    // mark is red, and the orange mark on the left must be gone after this run.
    type(*screen, Screen::kRight, "2+");
    calculate(*screen);
    EXPECT_TRUE(isNeutral(*screen->field(Screen::kLeft)));
    EXPECT_TRUE(isMarked(*screen->field(Screen::kRight), ui::SystemColor::SystemRed));

    // A division by a bracket concerns no single field: only the message shows.
    screen->clearAllButton()->tap();
    type(*screen, Screen::kLeft, "6/(x+1)");
    type(*screen, Screen::kRight, "2");
    calculate(*screen);
    EXPECT_TRUE(isNeutral(*screen->field(Screen::kLeft)));
    EXPECT_TRUE(isNeutral(*screen->field(Screen::kRight)));

    // A zero divisor is the fault of the side that holds it.
    screen->clearAllButton()->tap();
    type(*screen, Screen::kLeft, "27590315319");
    type(*screen, Screen::kRight, "2.9/0");
    calculate(*screen);
    EXPECT_TRUE(isNeutral(*screen->field(Screen::kLeft)));
    EXPECT_TRUE(isMarked(*screen->field(Screen::kRight), ui::SystemColor::SystemRed));
    // None of the four failed attempts above may leave a record, and the running state must be
    // reset after an error just as after a success.
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());
    EXPECT_FALSE(shell::isCalculating());
}

TEST_F(FXScreenTest, RestoredTextsReappearInTheFieldsAndThePreview) {
    // Set before the screen is shown, because the stored texts are loaded on the way in. The
    // preview must then follow from the restored texts without a key press, so x^2 appears as
    // x^{2}.
    shell::CalcManager::shared().currentSelectedCalculation =
        Calculation{{{"left", "x^2"}, {"right", "4"}}, "", {}, {}};
    auto screen = showScreen();
    EXPECT_EQ(screen->field(Screen::kLeft)->text(), "x^2");
    EXPECT_EQ(screen->field(Screen::kRight)->text(), "4");
    EXPECT_EQ(screen->latexStringLabel()->latex(), "x^{2} = 4");
}

} // namespace
} // namespace quarvel::testsupport
