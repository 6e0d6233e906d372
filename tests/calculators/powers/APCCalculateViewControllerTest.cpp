/*
 * Checks the power screen, whose five modes each have a view with their own copies of the input
 * fields. A test shows the screen, picks a mode on the segmented control, types into the visible
 * copy and calculates; mode, operator and all six texts then go into the shared history. Edits run
 * across the copies, so a value typed in one mode is present in the others. A stored record is
 * selected before the screen is shown, because mode, operator and texts are restored from it then.
 * Modes count from 0 to 4 and operators from 0 to 3.
 */
#include "calculators/powers/APCCalculateViewController.h"

#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "presentation/SelectionPopupTableViewController.h"
#include "shell/CalcManager.h"
#include "shell/ExampleCalculations.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using Screen = APCCalculateViewController;

// Kept in ascending order, because allIds, the running index over allFields and the ids gathered
// per mode are compared with it element by element.
const std::vector<std::string> kIds{"aTextField",  "bTextField", "c1TextField",
                                    "c2TextField", "xTextField", "yTextField"};

class APCScreenTest : public CalculatorFixture {
protected:
    // The app key is set before a screen exists, as it ends up in the record's setup parameters;
    // English is set for the texts.
    void SetUp() override {
        CalculatorFixture::SetUp();
        setCurrentAppKey(AppKey::APC);
        platform::Strings::shared().setLanguage("en");
    }

    std::shared_ptr<Screen> showScreen() { return show(std::make_shared<Screen>()); }

    // Reads the titles in button order. There are two buttons, one in each mode with two terms,
    // and they have to agree at all times.
    static std::vector<std::string> titles(const Screen& screen) {
        std::vector<std::string> all;
        for (const auto& button : screen.operatorButtons()) {
            all.push_back(button->title());
        }
        return all;
    }
    // Gives null if nothing is presented or if it is another controller, so callers assert the
    // result before they use it.
    std::shared_ptr<SelectionPopupTableViewController> picker() {
        return std::dynamic_pointer_cast<SelectionPopupTableViewController>(
            shownWindow->rootViewController()->presentedViewController());
    }
};

TEST_F(APCScreenTest, TheSceneIsRegisteredUnderItsStoryboard) {
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    EXPECT_TRUE(std::dynamic_pointer_cast<Screen>(
        registry.instantiate("APCMain", "CalculateViewController")));
}

TEST_F(APCScreenTest, EveryModeViewHoldsTheFieldsOfItsExpression) {
    auto screen = showScreen();
    EXPECT_EQ(screen->allIds(), kIds);
    // The counts follow from the expressions: a, c1 and x occur in all five modes, b in all but
    // the first, c2 in the last two and y in the last alone. That makes 22 fields.
    const std::vector<std::pair<std::string, std::size_t>> counts{
        {"aTextField", 5},  {"bTextField", 4}, {"c1TextField", 5},
        {"c2TextField", 2}, {"xTextField", 5}, {"yTextField", 1}};
    // Runs on across the ids, so it is also the position in allFields: a takes 0 to 4, b 5 to 8,
    // c1 9 to 13, c2 14 and 15, x 16 to 20 and y 21.
    std::size_t at = 0;
    for (const auto& [id, count] : counts) {
        EXPECT_EQ(screen->fields(id).size(), count) << id;
        // allFields runs id by id in ascending order.
        for (std::size_t index = 0; index < count; ++index, ++at) {
            EXPECT_EQ(screen->allFields()[at]->accessibilityIdentifier(), id);
        }
    }
    ASSERT_EQ(screen->operatorButtons().size(), 2U);
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"+", "+"}));
    EXPECT_EQ(screen->segmentedControl()->numberOfSegments(), 5);

    const std::vector<std::vector<std::string>> shown{
        {"aTextField", "c1TextField", "xTextField"},
        {"aTextField", "bTextField", "c1TextField", "xTextField"},
        {"aTextField", "bTextField", "c1TextField", "xTextField"},
        {"aTextField", "bTextField", "c1TextField", "c2TextField", "xTextField"},
        kIds};
    // Checks per mode that an id has at most one visible copy and that exactly one mode view is
    // shown. Modes 1 and 2 use the same fields; they differ in where the outer exponent applies.
    for (int mode = 0; mode < 5; ++mode) {
        screen->segmentedControl()->tapSegment(mode);
        std::vector<std::string> ids;
        for (const auto& id : kIds) {
            const auto fields = screen->shownFields(id);
            EXPECT_LE(fields.size(), 1U) << id;
            if (!fields.empty()) {
                ids.push_back(id);
            }
        }
        EXPECT_EQ(ids, shown[static_cast<std::size_t>(mode)]) << mode;
        for (int other = 0; other < 5; ++other) {
            EXPECT_EQ(screen->modeView(other)->isHidden(), other != mode);
        }
    }
}

TEST_F(APCScreenTest, ModeAReadsOnlyItsFieldsAndRecordsAllSix) {
    auto screen = showScreen();
    // The values for b, y and c2 are typed in mode 4, as mode 0 has no visible field for them.
    // They must neither change the result nor be recorded.
    screen->segmentedControl()->tapSegment(4);
    typeVisible(*screen, "bTextField", "7");
    typeVisible(*screen, "yTextField", "5");
    typeVisible(*screen, "c2TextField", "9");
    screen->segmentedControl()->tapSegment(0);
    typeVisible(*screen, "aTextField", "3");
    typeVisible(*screen, "c1TextField", "2");
    typeVisible(*screen, "xTextField", "4");
    calculate(*screen);
    ASSERT_FALSE(screen->solutionSteps().empty());
    EXPECT_EQ(screen->solutionSteps().back().at("latexString"), "2 \\cdot 4^{3} = 128");

    const auto& history = shell::CalcManager::shared().calculations;
    ASSERT_EQ(history.size(), 1U);
    // The record holds all six ids, with an empty text for those the mode does not read, although
    // 7, 9 and 5 were typed. The result is 2 · 4^3 = 2 · 64 = 128.
    EXPECT_EQ(history[0].inputParameters, (std::map<std::string, std::string>{{"aTextField", "3"},
                                                                              {"bTextField", ""},
                                                                              {"c1TextField", "2"},
                                                                              {"c2TextField", ""},
                                                                              {"xTextField", "4"},
                                                                              {"yTextField", ""}}));
    EXPECT_EQ(history[0].latexString, "2 \\cdot 4^{3}");
    EXPECT_EQ(history[0].setupParameter,
              (platform::PropertyDictionary{
                  {"appKey", platform::PropertyValue("APC")},
                  {"inputCalculationSelection", platform::PropertyValue(std::int64_t{0})},
                  {"inputCalculationSelection2", platform::PropertyValue(std::int64_t{0})}}));
    EXPECT_TRUE(logged("kivo_calculate"));
}

TEST_F(APCScreenTest, EditsMirrorAcrossTheModesAndErrorsMarkEveryField) {
    auto screen = showScreen();
    typeVisible(*screen, "aTextField", "23");
    // The delete key acts on the field typed into last. "23" becomes "2" in all five copies, not
    // just in the visible one.
    screen->deleteButton()->tap();
    EXPECT_EQ(texts(*screen, "aTextField"), std::vector<std::string>(5, "2"));
    EXPECT_EQ(screen->siblingFields().size(), 5U);

    // Mode B needs b: only its fields are marked (orange: missing), in every mode view.
    screen->segmentedControl()->tapSegment(1);
    calculate(*screen);
    for (const auto& field : screen->fields("bTextField")) {
        EXPECT_TRUE(isMarked(*field, ui::SystemColor::SystemOrange));
    }
    for (const auto& field : screen->fields("aTextField")) {
        EXPECT_TRUE(isNeutral(*field));
    }
    // The mark was set while mode 1 was shown; it must be there on the copy in mode 3 as well, and
    // the text of a too.
    screen->segmentedControl()->tapSegment(3);
    EXPECT_TRUE(isMarked(*visibleField(*screen, "bTextField"), ui::SystemColor::SystemOrange));
    EXPECT_EQ(visibleField(*screen, "aTextField")->text(), "2");
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());
    EXPECT_FALSE(shell::isCalculating());
}

TEST_F(APCScreenTest, ThePickerSetsTheOperatorOfBothTwoTermModes) {
    auto screen = showScreen();
    screen->segmentedControl()->tapSegment(4);
    // Taps the button of the last mode; the title has to change on both buttons, since the two
    // modes share one operator index.
    screen->operatorButtons()[1]->tap();
    // Time has to pass before the popup is looked up, and again after the row is tapped, so that
    // presenting and closing are done.
    loop().advance(1);
    auto popup = picker();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->data, (std::vector<std::string>{"+", "-", "⋅", ":"}));
    EXPECT_EQ(popup->rowWidth, 80);
    EXPECT_EQ(popup->textAlignment, ui::TextAlignment::Center);
    EXPECT_EQ(popup->selectedIndex, std::optional<std::int64_t>{0});
    // Row 3 is ":"; the index of the tapped row becomes the operator index.
    ASSERT_TRUE(popup->tableView()->tapRow({0, 3}));
    loop().advance(1);
    EXPECT_EQ(screen->selectedOperatorIndex(), 3);
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{":", ":"}));

    // Clear all empties every field and keeps mode and operator.
    typeVisible(*screen, "aTextField", "1");
    screen->clearAllButton()->tap();
    EXPECT_EQ(texts(*screen, "aTextField"), std::vector<std::string>(5, ""));
    EXPECT_EQ(screen->mode(), 4);
    EXPECT_EQ(screen->selectedOperatorIndex(), 3);
}

TEST_F(APCScreenTest, TheFirstStartExampleReopensOnModeEWithDivision) {
    // Both selections come from the record: mode 4 and operator 3. The empty x stays a letter in
    // the expression, so the first step shows (-1 · x^2) : (3 · 3^(2/3)).
    shell::CalcManager::shared().currentSelectedCalculation =
        shell::exampleCalculation(AppKey::APC);
    auto screen = showScreen();
    EXPECT_EQ(screen->mode(), 4);
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 4);
    EXPECT_FALSE(screen->modeView(4)->isHidden());
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{":", ":"}));
    EXPECT_EQ(texts(*screen, "bTextField"), std::vector<std::string>(4, "2/3"));
    EXPECT_EQ(texts(*screen, "xTextField"), std::vector<std::string>(5, ""));
    calculate(*screen);
    ASSERT_FALSE(screen->solutionSteps().empty());
    EXPECT_EQ(screen->solutionSteps().front().at("latexString"),
              "\\left(-1 \\cdot  x^{2}\\right) : \\left(3 \\cdot 3^{\\frac{2}{3}}\\right)");
    const auto& history = shell::CalcManager::shared().calculations;
    ASSERT_EQ(history.size(), 1U);
    EXPECT_EQ(history[0].setupParameter.at("inputCalculationSelection2"),
              platform::PropertyValue(std::int64_t{3}));
}

TEST_F(APCScreenTest, OnlyValidSelectionsAreRestored) {
    // The pairs stand for values just above the ranges (mode 5, operator 4), texts in place of
    // integers, and values below zero. Each falls back to mode 0 and "+", and the view of mode 0
    // must be visible, not just selected.
    for (const auto& [mode, op] :
         {std::pair{platform::PropertyValue(std::int64_t{5}),
                    platform::PropertyValue(std::int64_t{4})},
          std::pair{platform::PropertyValue("4"), platform::PropertyValue("3")},
          std::pair{platform::PropertyValue(std::int64_t{-1}),
                    platform::PropertyValue(std::int64_t{-1})}}) {
        auto record = shell::exampleCalculation(AppKey::APC);
        record.setupParameter["inputCalculationSelection"] = mode;
        record.setupParameter["inputCalculationSelection2"] = op;
        shell::CalcManager::shared().currentSelectedCalculation = record;
        auto screen = showScreen();
        EXPECT_EQ(screen->mode(), 0);
        EXPECT_FALSE(screen->modeView(0)->isHidden());
        EXPECT_EQ(screen->selectedOperatorIndex(), 0);
        EXPECT_EQ(titles(*screen), (std::vector<std::string>{"+", "+"}));
    }
}

TEST_F(APCScreenTest, TheHelpButtonShowsTheHelpImage) {
    auto screen = showScreen();
    ASSERT_TRUE(screen->manualButton());
    EXPECT_EQ(screen->settings().manualImageName, "apc_info");
    // Below the keypad, clear of the mode control at the top.
    const auto frame = screen->manualButton()->frame();
    // The frame is optional, so it is asserted before it is read. Its top edge has to lie in the
    // lower half of the view.
    ASSERT_TRUE(frame);
    EXPECT_GT(frame->origin.y, screen->view()->bounds().height() / 2);
}

} // namespace
} // namespace quarvel::testsupport
