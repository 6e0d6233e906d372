/*
 * Exercises the entry rules for the two terms a and b of a binomial and the screen that computes
 * with them. The table tests hand binomialTyping a text and a cursor and compare the edit it
 * returns; the fixture tests open a screen with showScreen, drive it by taps and keys, and read
 * back texts, focus, picture and steps. Calculations pass through the shared CalcManager, so what
 * a test stores there before showScreen decides what the new screen restores.
 */
#include "calculators/quadratics/BFCalculateViewController.h"

#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/CalcManager.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using Screen = BFCalculateViewController;

TEST(BinomialTyping, KeysFollowTheTermRules) {
    struct Row {
        std::string title;
        char letter;
        std::string text;
        std::int64_t cursor;
        std::string expected;
        std::int64_t expectedCursor;
    };
    // A plain key goes in at the cursor: 4 into 12 at 1 gives 142 with the cursor at 2. The letter
    // key puts a text with a slash in brackets and appends the letter, so 1/2 becomes (1/2)x and
    // the cursor ends at 6, the full length.
    const Row rows[] = {
        {"x/y", 'x', "", 0, "x", 1},
        {"x/y", 'x', "12", 2, "12x", 3},
        {"x/y", 'y', "1/2", 3, "(1/2)y", 6},
        {"x/y", 'x', "1/2", 1, "(1/2)x", 6}, // after the bracket wherever the cursor stands
        {"x/y", 'x', "1/2", 0, "(1/2)x", 6},
        {"5", 'y', "3y", 2, "5", 1}, // a term holding its letter starts anew
        {"x/y", 'y', "3y", 1, "y", 1},
        {"-", 'x', "(1/2)x", 6, "-", 1},
        {"4", 'x', "12", 1, "142", 2},
        {"/", 'x', "3", 1, "3/", 2},
    };
    for (const auto& row : rows) {
        const auto edit = binomialTyping::keyEdit(row.title, row.letter, row.text, row.cursor);
        EXPECT_EQ(edit.text, row.expected) << row.title << " into " << row.text;
        EXPECT_EQ(edit.cursor, row.expectedCursor) << row.title << " into " << row.text;
    }
}

TEST(BinomialTyping, DeletingALetterDropsTheBrackets) {
    struct Row {
        std::string removed;
        frame::TextEdit edit;
        std::string expected;
        std::int64_t expectedCursor;
    };
    // Each edit holds text and cursor as the deletion left them. When the letter is among the
    // removed characters, the brackets go too, and the cursor moves back by one for each bracket
    // lost before it: 5 becomes 3 if both were left, 4 becomes 3 if just the opening one was. In
    // (1/)x the letter is still there, so the text stays as it is.
    const Row rows[] = {
        {"x", {"(1/2)", 5}, "1/2", 3},
        {"(1/", {"2)y", 0}, "2)y", 0}, // only what was removed
                                       // counts
        {")y", {"(1/2", 4}, "1/2", 3},
        {"2", {"(1/)x", 3}, "(1/)x", 3},
        {"y", {"3", 1}, "3", 1},
    };
    for (const auto& row : rows) {
        const auto edit = binomialTyping::afterDelete(row.removed, row.edit);
        EXPECT_EQ(edit.text, row.expected) << row.removed;
        EXPECT_EQ(edit.cursor, row.expectedCursor) << row.removed;
    }
}

class BFScreenTest : public CalculatorFixture {
protected:
    // App key and language are shared by the whole process, so both are set again before each
    // test; the history entries compared below carry the key BF.
    void SetUp() override {
        CalculatorFixture::SetUp();
        setCurrentAppKey(AppKey::BF);
        platform::Strings::shared().setLanguage("en");
    }

    std::shared_ptr<Screen> showScreen() { return show(std::make_shared<Screen>()); }

    // A view without a picture gives an empty name, so the comparison fails instead of a null
    // image being read.
    static std::string imageOf(const Screen& screen) {
        const auto& image = screen.formulaImageView()->image();
        return image ? image->name : "";
    }
};

TEST_F(BFScreenTest, TheSceneIsRegisteredUnderItsStoryboard) {
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    EXPECT_TRUE(std::dynamic_pointer_cast<Screen>(
        registry.instantiate("BFMain", "CalculateViewController")));
}

TEST_F(BFScreenTest, TheLetterKeyTypesTheTermsLetterAndMovesOn) {
    auto screen = showScreen();
    auto a = screen->field(Screen::kA);
    auto b = screen->field(Screen::kB);
    tapField(*screen, Screen::kA);
    press(*screen, "x/y");
    EXPECT_EQ(a->text(), "x");
    EXPECT_EQ(a->selectedRange().location, 1);
    EXPECT_FALSE(a->isFirstResponder());
    EXPECT_TRUE(b->isFirstResponder());
    EXPECT_EQ(screen->currentTextField(), b);

    press(*screen, "3");
    press(*screen, "x/y");
    EXPECT_EQ(b->text(), "3y");
    // b is the last term, so its letter gives up focus and leaves neither field active.
    EXPECT_FALSE(b->isFirstResponder());
    EXPECT_FALSE(a->isFirstResponder());

    tapField(*screen, Screen::kB);
    press(*screen, "5");
    EXPECT_EQ(b->text(), "5"); // the term starts anew
}

TEST_F(BFScreenTest, AFractionGetsItsLetterAfterTheBracketAndLosesItOnDelete) {
    auto screen = showScreen();
    auto a = screen->field(Screen::kA);
    type(*screen, Screen::kA, "1/2");
    a->setCursor(1);
    press(*screen, "x/y");
    EXPECT_EQ(a->text(), "(1/2)x");
    EXPECT_EQ(a->selectedRange().location, 6);
    EXPECT_TRUE(screen->field(Screen::kB)->isFirstResponder());

    tapField(*screen, Screen::kA);
    // Deleting at 6 removes the x, which also drops both brackets, as in the afterDelete table;
    // the cursor goes from 5 to 3.
    a->setCursor(6);
    screen->deleteButton()->tap();
    EXPECT_EQ(a->text(), "1/2");
    EXPECT_EQ(a->selectedRange().location, 3);

    // A selection is replaced by the key; delete at the start changes nothing.
    a->setSelectedRange(ui::TextRange{0, 1});
    press(*screen, "7");
    EXPECT_EQ(a->text(), "7/2");
    a->setCursor(0);
    screen->deleteButton()->tap();
    EXPECT_EQ(a->text(), "7/2");
}

TEST_F(BFScreenTest, EachSegmentShowsItsPicture) {
    auto screen = showScreen();
    EXPECT_EQ(screen->choosenFormula(), 0);
    EXPECT_EQ(imageOf(*screen), "bf_form0");
    // Index 0 is already selected on opening, so the loop begins at 2 to make each tap a real
    // change, and it comes back to 0 last.
    for (int index : {2, 1, 0}) {
        screen->formulaControl()->tapSegment(index);
        EXPECT_EQ(screen->choosenFormula(), index);
        EXPECT_EQ(imageOf(*screen), "bf_form" + std::to_string(index));
    }
}

TEST_F(BFScreenTest, AnEmptyTermIsMarked) {
    auto screen = showScreen();
    type(*screen, Screen::kA, "2");
    calculate(*screen);
    // An empty term is marked orange, whereas the unfinished fraction 1/ further down is marked
    // red.
    EXPECT_TRUE(isMarked(*screen->field(Screen::kB), ui::SystemColor::SystemOrange));
    EXPECT_TRUE(isNeutral(*screen->field(Screen::kA)));
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());

    type(*screen, Screen::kB, "1/");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field(Screen::kB), ui::SystemColor::SystemRed));
    EXPECT_FALSE(shell::isCalculating());
}

TEST_F(BFScreenTest, TheCalculationIsRecordedWithItsFormula) {
    auto screen = showScreen();
    screen->formulaControl()->tapSegment(2);
    type(*screen, Screen::kA, "5");
    type(*screen, Screen::kB, "3");
    calculate(*screen);

    ASSERT_FALSE(screen->solutionSteps().empty());
    EXPECT_EQ(screen->solutionSteps().back().at("latexString"), "(5 + 3) \\cdot (5 - 3) = 16");
    EXPECT_EQ(solution->solutionSteps(), screen->solutionSteps());
    const auto& history = shell::CalcManager::shared().calculations;
    ASSERT_EQ(history.size(), 1U);
    EXPECT_EQ(history[0].inputParameters,
              (std::map<std::string, std::string>{{"a", "5"}, {"b", "3"}}));
    EXPECT_EQ(history[0].latexString, "a = 5 \\quad b = 3");
    // The formula is stored as an integer beside the app key, the form in which a history pick
    // restores it.
    EXPECT_EQ(history[0].setupParameter,
              (platform::PropertyDictionary{
                  {"appKey", platform::PropertyValue("BF")},
                  {"inputCalculationSelection", platform::PropertyValue(std::int64_t{2})}}));
    EXPECT_TRUE(logged("kivo_calculate"));
}

TEST_F(BFScreenTest, TheSummaryWritesFractionsAndLetters) {
    auto screen = showScreen();
    type(*screen, Screen::kA, "1/2");
    press(*screen, "x/y");
    type(*screen, Screen::kB, "-3");
    calculate(*screen);
    const auto& history = shell::CalcManager::shared().calculations;
    ASSERT_EQ(history.size(), 1U);
    // The inputs keep the text as it stands in the field, so a pick from the history can refill
    // it, while the summary rewrites it as LaTeX.
    EXPECT_EQ(history[0].inputParameters.at("a"), "(1/2)x");
    EXPECT_EQ(history[0].latexString, "a = \\frac{1}{2}  x \\quad b = -3");
}

TEST_F(BFScreenTest, AHistoryPickReopensWithItsFormula) {
    struct Row {
        std::optional<platform::PropertyValue> selection;
        std::int64_t expected;
    };
    // The integers 1 and 2 are taken over. A missing entry, the out-of-range 7 and the text "2"
    // fall back to formula 0 without disturbing the restored terms.
    const Row rows[] = {
        {platform::PropertyValue(std::int64_t{2}), 2},
        {platform::PropertyValue(std::int64_t{1}), 1},
        {std::nullopt, 0},
        {platform::PropertyValue(std::int64_t{7}), 0},
        {platform::PropertyValue("2"), 0},
    };
    for (const auto& row : rows) {
        platform::PropertyDictionary setup{{"appKey", platform::PropertyValue("BF")}};
        if (row.selection) {
            setup["inputCalculationSelection"] = *row.selection;
        }
        // The pick has to be in place before the screen opens, because the fields are checked
        // right after showScreen with nothing typed.
        shell::CalcManager::shared().currentSelectedCalculation =
            Calculation{{{"a", "5"}, {"b", "3"}}, "", {}, setup};
        auto screen = showScreen();
        EXPECT_EQ(screen->field(Screen::kA)->text(), "5");
        EXPECT_EQ(screen->field(Screen::kB)->text(), "3");
        EXPECT_EQ(screen->choosenFormula(), row.expected);
        EXPECT_EQ(screen->formulaControl()->selectedSegmentIndex(), row.expected);
        EXPECT_EQ(imageOf(*screen), "bf_form" + std::to_string(row.expected));
    }
    // The third formula is computed again.
    shell::CalcManager::shared().currentSelectedCalculation =
        Calculation{{{"a", "5"}, {"b", "3"}},
                    "",
                    {},
                    {{"appKey", platform::PropertyValue("BF")},
                     {"inputCalculationSelection", platform::PropertyValue(std::int64_t{2})}}};
    auto screen = showScreen();
    calculate(*screen);
    ASSERT_FALSE(screen->solutionSteps().empty());
    // Formula 0 would end in 64 here, so 16 shows that the restored index reaches the calculation
    // and not just the control.
    EXPECT_EQ(screen->solutionSteps().back().at("latexString"), "(5 + 3) \\cdot (5 - 3) = 16");
}

TEST_F(BFScreenTest, KeptInputsCarryTheFormula) {
    auto screen = showScreen();
    screen->formulaControl()->tapSegment(1);
    type(*screen, Screen::kA, "4");
    // Leaving the screen stores the inputs although nothing was calculated; the next screen takes
    // text and formula from there.
    screen->viewWillDisappear(false);
    auto& history = shell::CalcManager::shared();
    ASSERT_TRUE(history.currentCalculation);
    EXPECT_EQ(history.currentCalculation->inputParameters.at("a"), "4");

    auto rebuilt = showScreen();
    EXPECT_EQ(rebuilt->field(Screen::kA)->text(), "4");
    EXPECT_EQ(rebuilt->choosenFormula(), 1);
    EXPECT_EQ(imageOf(*rebuilt), "bf_form1");
}

TEST_F(BFScreenTest, ClearAllKeepsTheFormula) {
    auto screen = showScreen();
    screen->formulaControl()->tapSegment(2);
    type(*screen, Screen::kA, "4");
    screen->clearAllButton()->tap();
    EXPECT_EQ(screen->field(Screen::kA)->text(), "");
    EXPECT_EQ(screen->choosenFormula(), 2);
    EXPECT_EQ(imageOf(*screen), "bf_form2");
    // Clearing also discards the kept calculation, which would otherwise refill the fields of the
    // next screen.
    EXPECT_FALSE(shell::CalcManager::shared().currentCalculation);
}

} // namespace
} // namespace quarvel::testsupport
