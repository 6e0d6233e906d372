/*
 * Drives the linear equation screen by taps and key presses and checks what a user would see. Each
 * test shows a new screen, fills fields and then reads the Calculate button, the marks on the
 * fields or the recorded result. The button follows a check that runs while typing, whereas a
 * calculation runs on the background queue and hands its result back through the event loop, so
 * both have to be drained before anything is checked. History, the selected calculation and the
 * busy flag are shared state outside the screen.
 */
#include "calculators/equations/LECalculateViewController.h"

#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "platform/foundation/BackgroundQueue.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/CalcManager.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using Screen = LECalculateViewController;

// The two backgrounds of the Calculate button. calculateEnabled ties each to one button state, so
// a change of colour in the screen has to be repeated here.
const ui::Color kEnabledColor = ui::Color::rgba(255 / 255.0, 62 / 255.0, 127 / 255.0, 1);
const ui::Color kDisabledColor = ui::Color::rgba(188 / 255.0, 188 / 255.0, 188 / 255.0, 1);

class LEScreenTest : public CalculatorFixture {
protected:
    // The language is a shared setting, so it is fixed here for every test; the help test compares
    // English text such as "Close".
    void SetUp() override {
        CalculatorFixture::SetUp();
        platform::Strings::shared().setLanguage("en");
    }

    std::shared_ptr<Screen> showScreen() { return show(std::make_shared<Screen>()); }

    // Runs a calculation to its end: the background work, then what it hands back.
    void calculateAndWait(Screen& screen) {
        // The order matters: the queue must be idle before the loop runs, or the loop could finish
        // before the background work has handed anything back.
        screen.tappedCalculateButton();
        platform::BackgroundQueue::global().waitUntilIdle();
        loop().runUntilIdle();
    }

    // Besides returning the state, each call checks that the background matches it, so tests that
    // only ask for the state also cover the colour.
    static bool calculateEnabled(const Screen& screen) {
        const auto button = screen.calculateButton();
        EXPECT_EQ(button->backgroundColor(), button->isEnabled() ? kEnabledColor : kDisabledColor);
        return button->isEnabled();
    }
};

TEST_F(LEScreenTest, TheSceneIsRegisteredUnderItsStoryboard) {
    // A registry of its own holds only what registerScenes adds, and the cast gives null if the
    // scene is missing or of another type.
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    EXPECT_TRUE(std::dynamic_pointer_cast<Screen>(
        registry.instantiate("LEMain", "CalculateViewController")));
}

TEST_F(LEScreenTest, TheCheckWhileTypingEnablesCalculateOnlyForSolvableInput) {
    struct Step {
        const char* field;
        const char* keys; // "<" deletes one character
        bool enabled;
    };
    // The rows share one screen and build on each other, so their order counts. The text of m runs
    // "2", "2/", "2/0", "2/" and then empty, while x1 = 1 and y1 = 3 stay, which is why n = 1.5
    // alone is enough in the last row.
    const Step steps[] = {
        {Screen::kX1, "1", false}, {Screen::kY1, "3", false}, // one point alone is not enough
        {Screen::kM, "2", true},   {Screen::kM, "/", true},   // "2/" reads as 2 over 2
        {Screen::kM, "0", false},                             // "2/0": zero in the denominator
        {Screen::kM, "<", true},   {Screen::kM, "<<", false}, // m gone again
        {Screen::kN, "1.5", true},
    };
    auto screen = showScreen();
    EXPECT_FALSE(calculateEnabled(*screen));
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.field) + " " + step.keys);
        tapField(*screen, step.field);
        // Keys go in one by one, but the button is compared once per row, after the last key; "<<"
        // is judged with both characters gone.
        for (const char c : std::string(step.keys)) {
            if (c == '<') {
                screen->deleteButton()->tap();
            } else {
                press(*screen, std::string(1, c));
            }
        }
        EXPECT_EQ(calculateEnabled(*screen), step.enabled);
    }
}

TEST_F(LEScreenTest, ARejectedTextIsMarkedOnItsField) {
    auto screen = showScreen();
    type(*screen, Screen::kX1, "1/0");
    // The mark has to appear from typing alone, before another field is tapped or a calculation is
    // started.
    EXPECT_TRUE(isMarked(*screen->field(Screen::kX1), ui::SystemColor::SystemRed));
    EXPECT_FALSE(calculateEnabled(*screen));
    // Tapping another field reads all texts again and shows the error once more.
    tapField(*screen, Screen::kY1);
    EXPECT_TRUE(isMarked(*screen->field(Screen::kX1), ui::SystemColor::SystemRed));
}

TEST_F(LEScreenTest, ASuccessfulCalculationIsRecordedAndShownWithItsChart) {
    auto screen = showScreen();
    type(*screen, Screen::kX1, "1");
    type(*screen, Screen::kY1, "3");
    type(*screen, Screen::kM, "2");
    ASSERT_TRUE(calculateEnabled(*screen));
    calculateAndWait(*screen);

    const auto& history = shell::CalcManager::shared().calculations;
    // Stops the test here if nothing was recorded, since the next lines read the first entry.
    ASSERT_EQ(history.size(), 1U);
    // Only the three filled fields are stored; an empty field has no key at all, rather than an
    // empty text.
    EXPECT_EQ(history[0].inputParameters,
              (std::map<std::string, std::string>{{"p_1_x_1", "1"}, {"p_1_y_1", "3"}, {"m", "2"}}));
    EXPECT_EQ(history[0].setupParameter,
              (platform::PropertyDictionary{{"appKey", platform::PropertyValue("LE")}}));
    EXPECT_FALSE(history[0].latexString.empty());

    EXPECT_FALSE(screen->solutionSteps().empty());
    // The solution side must receive the same steps the calculate screen holds, not a second set.
    EXPECT_EQ(solution->solutionSteps(), screen->solutionSteps());
    // One group with one chart is expected; the assertion guards the index on the next line.
    ASSERT_EQ(solution->chartSteps().size(), 1U);
    EXPECT_EQ(solution->chartSteps()[0].size(), 1U);
    EXPECT_EQ(tabs->selectedIndex(), 2U);
    EXPECT_TRUE(logged("kivo_calculate"));
    // The busy flag and the spinner are separate, so both are checked to be back at rest after the
    // result has arrived.
    EXPECT_FALSE(shell::isCalculating());
    EXPECT_TRUE(screen->activityIndicatorView()->isHidden());
}

TEST_F(LEScreenTest, ModelErrorsLandOnTheFieldsAtFault) {
    auto screen = showScreen();
    // Not enough: the empty fields are marked.
    type(*screen, Screen::kX1, "1");
    // The helper calls tappedCalculateButton directly instead of tapping the button, so the
    // calculation runs although x1 alone leaves Calculate disabled. That is how the model's own
    // error gets to the fields.
    calculateAndWait(*screen);
    EXPECT_TRUE(isNeutral(*screen->field(Screen::kX1)));
    for (const auto* id : {Screen::kM, Screen::kN, Screen::kY1, Screen::kX2, Screen::kY2}) {
        EXPECT_TRUE(isMarked(*screen->field(id), ui::SystemColor::SystemOrange)) << id;
    }
    // Two points at the same x: reported on y2 alone.
    type(*screen, Screen::kY1, "4");
    // The points are now (1, 4) and (1, 5): x differs by 0 and y by 1, so no slope exists.
    type(*screen, Screen::kX2, "1");
    type(*screen, Screen::kY2, "5");
    calculateAndWait(*screen);
    // y2 was orange after the first calculation and must now be red, while x1 and x2 stay neutral
    // although they hold the equal values.
    EXPECT_TRUE(isMarked(*screen->field(Screen::kY2), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isNeutral(*screen->field(Screen::kX1)));
    EXPECT_TRUE(isNeutral(*screen->field(Screen::kX2)));
    EXPECT_FALSE(calculateEnabled(*screen));
    // Neither failed calculation may leave a history entry, and the failing path has to release
    // the busy flag and hide the spinner just as the successful one does.
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());
    EXPECT_FALSE(shell::isCalculating());
    EXPECT_TRUE(screen->activityIndicatorView()->isHidden());
}

// Values that contradict each other or leave the sought value free keep Calculate off; the next
// field tapped shows the message on exactly the fields it concerns.
TEST_F(LEScreenTest, AFaultyCaseKeepsCalculateOffAndShowsOnTheNextField) {
    struct Case {
        const char* name;
        // Pairs in a vector keep the order in which the fields are typed, which a map would not.
        std::vector<std::pair<const char*, const char*>> typed;
        InputError error;
        std::vector<const char*> marked; // orange for too few values, red otherwise
    };
    // In the first case m = 0 and n = 2 give y = 2 everywhere, so y1 = 2 fits any x1 and the input
    // is too weak. In the second the line is y = 1 everywhere, so y1 = 5 contradicts it.
    const std::vector<Case> cases{
        // The fields that leave x1 free, not the empty ones.
        {"horizontal line through y1",
         {{Screen::kM, "0/3"}, {Screen::kY1, "2"}, {Screen::kN, "2"}},
         InputError::notEnoughInputValues,
         {Screen::kM, Screen::kN, Screen::kY1}},
        {"horizontal line below y1",
         {{Screen::kM, "0"}, {Screen::kN, "1"}, {Screen::kY1, "5"}},
         InputError::oppositionError,
         {Screen::kM, Screen::kN, Screen::kY1}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // A new screen for each case keeps texts and marks of the previous one out.
        auto screen = showScreen();
        for (const auto& [id, keys] : item.typed) {
            type(*screen, id, keys);
        }
        EXPECT_FALSE(calculateEnabled(*screen));
        // "0/" was refused while typing; "0/3" is not at fault any more.
        for (const auto& field : screen->allFields()) {
            EXPECT_TRUE(isNeutral(*field)) << field->accessibilityIdentifier();
        }

        // x1 is empty and in neither list of marked fields, so tapping it only triggers the new
        // reading of the texts.
        tapField(*screen, Screen::kX1);
        const auto color = item.error == InputError::notEnoughInputValues
                               ? ui::SystemColor::SystemOrange
                               : ui::SystemColor::SystemRed;
        // Going through all fields checks the exact set: a listed field must have the expected
        // colour, and any other must be neutral.
        for (const auto& field : screen->allFields()) {
            const auto id = field->accessibilityIdentifier();
            const bool atFault =
                std::find(item.marked.begin(), item.marked.end(), id) != item.marked.end();
            EXPECT_EQ(isMarked(*field, color), atFault) << id;
            EXPECT_EQ(isNeutral(*field), !atFault) << id;
        }
        EXPECT_FALSE(calculateEnabled(*screen));
    }
}

TEST_F(LEScreenTest, RestoringASufficientInputEnablesCalculateAtOnce) {
    auto& history = shell::CalcManager::shared();
    // The stored calculation is set before the screen is shown, because the fields are expected to
    // be filled from it on showing. It has no entry for x2, whose field must therefore stay empty.
    history.currentSelectedCalculation =
        Calculation{{{"p_1_x_1", "1"}, {"p_1_y_1", "3"}, {"m", "2"}}, "", {}, {}};
    auto screen = showScreen();
    EXPECT_EQ(screen->field(Screen::kX1)->text(), "1");
    EXPECT_EQ(screen->field(Screen::kX2)->text(), "");
    // No key has been pressed, so the check must also run on restored texts.
    EXPECT_TRUE(calculateEnabled(*screen));

    // A stored text the model refuses is shown on its field, and Calculate stays off.
    history.currentSelectedCalculation = Calculation{{{"m", "1/0"}, {"n", "2"}}, "", {}, {}};
    auto restored = showScreen();
    EXPECT_TRUE(isMarked(*restored->field(Screen::kM), ui::SystemColor::SystemRed));
    EXPECT_FALSE(calculateEnabled(*restored));
}

TEST_F(LEScreenTest, ClearAllLeavesCalculateDisabledAndGrey) {
    auto screen = showScreen();
    type(*screen, Screen::kM, "2");
    type(*screen, Screen::kN, "1");
    // Makes sure the button was on before, so that the disabled state below really comes from
    // clearing.
    ASSERT_TRUE(calculateEnabled(*screen));
    screen->clearAllButton()->tap();
    EXPECT_FALSE(calculateEnabled(*screen));
    EXPECT_EQ(screen->field(Screen::kM)->text(), "");
}

TEST_F(LEScreenTest, TheHelpListsTheAcceptedCombinations) {
    auto screen = showScreen();
    screen->manualButton()->tap();
    // The loop has to run before the presented alert is looked up.
    loop().runUntilIdle();
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(
        shownWindow->rootViewController()->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title().value_or(""), "");
    const auto message = alert->message().value_or("");
    // Compares the first line only; without a line break, the whole message would be compared.
    EXPECT_EQ(message.substr(0, message.find('\n')), "x1 + y1 + x2 + y2 → m + n");
    // Eight line breaks separate nine lines, so adding or dropping a combination in the help
    // changes this number.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 8);
    ASSERT_EQ(alert->actions().size(), 1U);
    EXPECT_EQ(alert->actions()[0].title, "Close");
    EXPECT_TRUE(logged("kivo_le_manual_button_tapped"));
}

} // namespace
} // namespace quarvel::testsupport
