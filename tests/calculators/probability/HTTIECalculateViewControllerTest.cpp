/*
 * Drives the hypothesis test screen the way a user does: it shows the screen, taps a mode segment,
 * types into the visible fields and calculates. The outcome is read back from the panels and field
 * texts and from the shared CalcManager, which holds both the recorded history and the calculation
 * a newly shown screen starts from. Anything placed in CalcManager therefore has to be there
 * before the screen is shown. One record, built by a helper, serves as the expected result of a
 * calculation and as the input for reopening it.
 */
#include "calculators/probability/HTTIECalculateViewController.h"

#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/CalcManager.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using Screen = HTTIECalculateViewController;

class HTTIEScreenTest : public CalculatorFixture {
protected:
    // The base fixture is set up first, then the app key and language are put on top. The label
    // checks compare English literals, so the language has to be fixed before a screen is shown.
    void SetUp() override {
        CalculatorFixture::SetUp();
        setCurrentAppKey(AppKey::HTTIE);
        platform::Strings::shared().setLanguage("en");
    }

    std::shared_ptr<Screen> showScreen() { return show(std::make_shared<Screen>()); }

    // Gives an empty string when the image view has no image, so a comparison fails with a
    // readable value instead of dereferencing null.
    static std::string imageName(const Screen& screen) {
        const auto image = screen.modeImageView()->image();
        return image ? image->name : "";
    }
    // Which of the panels A, B and C to F show.
    static std::string shownPanels(const Screen& screen) {
        // Joins the names of all visible panels, so a result of "A" also proves that the other two
        // are hidden; A and B showing together would give "AB". The first operand is wrapped in
        // std::string because two character pointers cannot be added.
        return std::string(screen.modeAStackView()->isHidden() ? "" : "A") +
               (screen.modeBStackView()->isHidden() ? "" : "B") +
               (screen.modeCDEFStackView()->isHidden() ? "" : "CDEF");
    }

    // The record expected for alpha 0.05, h0 0.5 and n 20 in mode 4. The unused bounds are listed
    // with empty texts, because the comparison covers the whole set of inputs and a missing key
    // would make it fail. The selection is the zero-based segment index.
    static Calculation modeERecord() {
        return Calculation{
            {{"alphaTextField", "0.05"},
             {"h0TextField", "0.5"},
             {"k1TextField", ""},
             {"k2TextField", ""},
             {"nTextField", "20"}},
            "H_{0} = 0.5 \\quad n = 20 \\quad \\alpha = 0.05 \\\\ P(X \\geq k) "
            "\\leq \\alpha",
            {},
            {{"appKey", platform::PropertyValue("HTTIE")},
             {"inputCalculationSelection", platform::PropertyValue(std::int64_t{4})}}};
    }
};

TEST_F(HTTIEScreenTest, TheSceneIsRegisteredUnderItsStoryboard) {
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    // The cast gives null for a missing scene as well as for a scene of another type, so one check
    // covers both.
    EXPECT_TRUE(std::dynamic_pointer_cast<Screen>(
        registry.instantiate("HTTIEMain", "CalculateViewController")));
}

TEST_F(HTTIEScreenTest, AFreshScreenShowsModeAWithItsLabels) {
    auto screen = showScreen();
    EXPECT_EQ(screen->segmentedControl()->numberOfSegments(), 6);
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(shownPanels(*screen), "A");
    // Each bound has two fields, which is why later checks on k1 and k2 compare pairs of texts.
    EXPECT_EQ(screen->k1TextField().size(), 2U);
    EXPECT_EQ(screen->k2TextField().size(), 2U);
    EXPECT_EQ(screen->fillInLabel()->text(), "Fill in your given numbers:");
    EXPECT_EQ(screen->alphaLabel()->text(), "Probability of error");
    EXPECT_EQ(screen->h0Label()->text(), "Null hypothesis");
    EXPECT_EQ(screen->nLabel()->text(), "Sample Size");
    // Passes when the button is absent and also when it exists but is hidden; the null test has to
    // come first.
    EXPECT_FALSE(screen->manualButton() && !screen->manualButton()->isHidden());
}

TEST_F(HTTIEScreenTest, EachModeShowsItsPanelAndEmptiesWhatItDoesNotUse) {
    auto screen = showScreen();
    // All four texts are typed in mode A, so the later checks can tell which of them survive each
    // change of mode.
    typeVisible(*screen, Screen::kH0, "0.5");
    typeVisible(*screen, Screen::kN, "20");
    typeVisible(*screen, Screen::kK1, "3");
    typeVisible(*screen, Screen::kK2, "7");

    // A and B share the bounds.
    screen->segmentedControl()->tapSegment(1);
    EXPECT_EQ(shownPanels(*screen), "B");
    EXPECT_EQ(texts(*screen, Screen::kK1), (std::vector<std::string>{"3", "3"}));
    EXPECT_EQ(texts(*screen, Screen::kK2), (std::vector<std::string>{"7", "7"}));

    struct Row {
        int mode;
        std::string image;
    };
    // Modes 2 to 5 share one panel, so only the image tells them apart.
    for (const Row& row :
         {Row{2, "httie_ui_c"}, Row{3, "httie_ui_d"}, Row{4, "httie_ui_e"}, Row{5, "httie_ui_f"}}) {
        screen->segmentedControl()->tapSegment(row.mode);
        EXPECT_EQ(shownPanels(*screen), "CDEF") << row.mode;
        EXPECT_EQ(imageName(*screen), row.image) << row.mode;
    }
    // Passing through modes 2 to 5 has emptied both fields of each bound, while h0 and n, which
    // every mode uses, keep their texts.
    EXPECT_EQ(texts(*screen, Screen::kK1), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(texts(*screen, Screen::kK2), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(screen->field(Screen::kH0)->text(), "0.5");
    EXPECT_EQ(screen->field(Screen::kN)->text(), "20");

    // The loop ended in mode 5, where alpha is visible. Going back to mode 0 has to empty it again
    // and leave h0 and n alone.
    typeVisible(*screen, Screen::kAlpha, "0.05");
    screen->segmentedControl()->tapSegment(0);
    EXPECT_EQ(shownPanels(*screen), "A");
    EXPECT_EQ(screen->field(Screen::kAlpha)->text(), "");
    EXPECT_EQ(screen->field(Screen::kH0)->text(), "0.5");
    EXPECT_EQ(screen->field(Screen::kN)->text(), "20");
}

TEST_F(HTTIEScreenTest, ADigitShowsInEveryFieldOfItsBound) {
    auto screen = showScreen();
    typeVisible(*screen, Screen::kK1, "12");
    EXPECT_EQ(texts(*screen, Screen::kK1), (std::vector<std::string>{"12", "12"}));
    screen->segmentedControl()->tapSegment(1);
    // Typing continues the text carried over from mode A instead of replacing it: "12" followed by
    // "3" gives "123" in both fields.
    typeVisible(*screen, Screen::kK1, "3");
    EXPECT_EQ(texts(*screen, Screen::kK1), (std::vector<std::string>{"123", "123"}));
}

TEST_F(HTTIEScreenTest, TheDecimalPointWorksOnlyInTheAlphaAndH0Fields) {
    auto screen = showScreen();
    const auto point = screen->keyButton(".");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->alpha(), 0.5); // no field is being edited yet
    for (const auto* id : {Screen::kK1, Screen::kK2, Screen::kN}) {
        // The tap starts editing, and the point key has to stay dimmed for these whole-number
        // fields.
        visibleField(*screen, id)->tap();
        EXPECT_EQ(point->alpha(), 0.5) << id;
    }
    typeVisible(*screen, Screen::kH0, "0.3");
    EXPECT_EQ(point->alpha(), 1.0);
    EXPECT_EQ(screen->field(Screen::kH0)->text(), "0.3");

    screen->segmentedControl()->tapSegment(2);
    typeVisible(*screen, Screen::kAlpha, "0.1");
    EXPECT_EQ(point->alpha(), 1.0);
    EXPECT_EQ(screen->field(Screen::kAlpha)->text(), "0.1");

    // The key for the point is pressed here too, but has no effect in this field, so "2." leaves
    // "2".
    typeVisible(*screen, Screen::kN, "2.");
    EXPECT_EQ(point->alpha(), 0.5);
    EXPECT_EQ(screen->field(Screen::kN)->text(), "2");
}

TEST_F(HTTIEScreenTest, ACriticalValueIsRecordedWithEveryFieldAndReopensInItsMode) {
    auto screen = showScreen();
    screen->segmentedControl()->tapSegment(4);
    typeVisible(*screen, Screen::kAlpha, "0.05");
    typeVisible(*screen, Screen::kH0, "0.5");
    typeVisible(*screen, Screen::kN, "20");
    calculate(*screen);
    ASSERT_FALSE(screen->solutionSteps().empty());
    // For n = 20 and p = 0.5, P(X >= 15) is about 0.021 and P(X >= 14) about 0.058, so 15 is the
    // smallest k that stays within alpha = 0.05.
    EXPECT_EQ(screen->solutionSteps().at(11).at("latexString"), "k = 15");
    const auto& history = shell::CalcManager::shared().calculations;
    ASSERT_EQ(history.size(), 1U);
    EXPECT_EQ(history[0].inputParameters, modeERecord().inputParameters);
    EXPECT_EQ(history[0].latexString, modeERecord().latexString);
    EXPECT_EQ(history[0].setupParameter, modeERecord().setupParameter);
    EXPECT_TRUE(logged("kivo_calculate"));
    EXPECT_FALSE(shell::isCalculating());

    // The record has to be selected before the second screen is made and shown, since that screen
    // takes its mode and texts from it.
    shell::CalcManager::shared().currentSelectedCalculation = modeERecord();
    auto reopened = showScreen();
    EXPECT_EQ(reopened->segmentedControl()->selectedSegmentIndex(), 4);
    EXPECT_EQ(shownPanels(*reopened), "CDEF");
    EXPECT_EQ(imageName(*reopened), "httie_ui_e");
    EXPECT_EQ(reopened->field(Screen::kAlpha)->text(), "0.05");
    EXPECT_EQ(reopened->field(Screen::kH0)->text(), "0.5");
    EXPECT_EQ(reopened->field(Screen::kN)->text(), "20");
    EXPECT_EQ(texts(*reopened, Screen::kK1), (std::vector<std::string>{"", ""}));
}

// Texts kept from before stand in every field, also in panels the mode does not show; those never
// reach the model nor the record.
TEST_F(HTTIEScreenTest, TextsInHiddenPanelsAreIgnored) {
    // Holds an alpha although mode A has no visible field for it, and no setup parameters, so the
    // screen opens in its first mode. The k2 text is left out.
    shell::CalcManager::shared().currentCalculation = Calculation{{{"alphaTextField", "0.05"},
                                                                   {"h0TextField", "0.5"},
                                                                   {"k1TextField", "3"},
                                                                   {"nTextField", "10"}},
                                                                  "",
                                                                  {},
                                                                  {}};
    auto screen = showScreen();
    ASSERT_EQ(shownPanels(*screen), "A");
    EXPECT_EQ(screen->field(Screen::kAlpha)->text(), "0.05");
    calculate(*screen);
    const auto& history = shell::CalcManager::shared().calculations;
    ASSERT_EQ(history.size(), 1U);
    // The field still showed 0.05 before calculating, yet the record gets an empty text because
    // its panel is hidden.
    EXPECT_EQ(history[0].inputParameters.at("alphaTextField"), "");
    EXPECT_EQ(history[0].inputParameters.at("k1TextField"), "3");
    // With only k1 = 3 given, the region is one-sided: X < 3.
    EXPECT_EQ(history[0].latexString, "H_{0} = 0.5 \\quad n = 10 \\\\ A = \\{X < 3 \\}");
}

TEST_F(HTTIEScreenTest, BoundsThatBoundNothingAreMissingInModeB) {
    auto screen = showScreen();
    screen->segmentedControl()->tapSegment(1);
    typeVisible(*screen, Screen::kH0, "0.5");
    // With n = 20 the possible counts run from 0 to 20, so k1 = 0 and k2 = 20 sit on the very ends
    // of that range and are treated like bounds that were not given.
    typeVisible(*screen, Screen::kK1, "0");
    typeVisible(*screen, Screen::kK2, "20");
    typeVisible(*screen, Screen::kN, "20");
    calculate(*screen);
    for (const auto* id : {Screen::kK1, Screen::kK2}) {
        // Both fields of a bound are marked, including the one in the hidden panel.
        for (const auto& field : screen->fields(id)) {
            EXPECT_TRUE(isMarked(*field, ui::SystemColor::SystemOrange)) << id;
        }
    }
    EXPECT_TRUE(isNeutral(*screen->field(Screen::kN)));
    // A failed calculation leaves no record, and the calculating flag is cleared just as after a
    // success.
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());
    EXPECT_FALSE(shell::isCalculating());
}

} // namespace
} // namespace quarvel::testsupport
