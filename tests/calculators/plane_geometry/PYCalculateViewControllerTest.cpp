/*
 * Drives the screen with the fields a, b and c by typing and tapping, and checks the history
 * records, the field borders and the inputs that survive a change of screen. A test types its
 * texts, calculates and then reads the outcome from the screen, the solution tab and the shared
 * CalcManager. The history and the kept inputs live in that manager and outlast a single screen.
 * The loops therefore tap clear all before they show the next screen, so that no input is carried
 * into the next case.
 */
#include "calculators/plane_geometry/PYCalculateViewController.h"

#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/CalcManager.h"
#include "shell/ExampleCalculations.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using Screen = PYCalculateViewController;
using ui::SystemColor;

class PYScreenTest : public CalculatorFixture {
protected:
    // The base SetUp goes first, so that the app key and the language are set on top of what it
    // prepares.
    void SetUp() override {
        CalculatorFixture::SetUp();
        setCurrentAppKey(AppKey::PY);
        platform::Strings::shared().setLanguage("en");
    }

    std::shared_ptr<Screen> showScreen() { return show(std::make_shared<Screen>()); }

    // An empty text leaves its field untouched and does not clear it, so fill expects a screen
    // whose fields are still empty.
    void fill(Screen& screen, const std::string& a, const std::string& b, const std::string& c) {
        for (const auto& [id, text] :
             {std::pair{Screen::kA, a}, {Screen::kB, b}, {Screen::kC, c}}) {
            if (!text.empty()) {
                type(screen, id, text);
            }
        }
    }
    // The entries come in the order a, b, c. A border that is neither neutral nor red nor orange
    // becomes "other", so an unexpected colour fails the comparison.
    static std::vector<std::string> borders(const Screen& screen) {
        std::vector<std::string> found;
        for (const char* id : {Screen::kA, Screen::kB, Screen::kC}) {
            const auto& field = *screen.field(id);
            found.push_back(isNeutral(field)                             ? "neutral"
                            : isMarked(field, SystemColor::SystemRed)    ? "red"
                            : isMarked(field, SystemColor::SystemOrange) ? "orange"
                                                                         : "other");
        }
        return found;
    }
    // The reference is to the live list, so each call sees the records added since the last one.
    static const std::vector<Calculation>& history() {
        return shell::CalcManager::shared().calculations;
    }
};

TEST_F(PYScreenTest, TheSceneIsRegisteredUnderItsStoryboard) {
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    // The cast gives null when another type of scene is registered under this name, so the check
    // covers the type as well as the entry.
    EXPECT_TRUE(std::dynamic_pointer_cast<Screen>(
        registry.instantiate("PYMain", "CalculateViewController")));
}

TEST_F(PYScreenTest, ThreeSingleFieldsWithDistinctTagsAndNoHelp) {
    auto screen = showScreen();
    ASSERT_EQ(screen->allFields().size(), 3U);
    std::set<int> tags;
    for (const auto& field : screen->allFields()) {
        tags.insert(field->tag());
        EXPECT_NE(field->tag(), 0);
    }
    // A set drops duplicates, so three entries mean three different tags.
    EXPECT_EQ(tags.size(), 3U);
    EXPECT_FALSE(screen->manualButton());
}

// The texts are in the order a, b, c, and an empty one stands for a field that is not filled.
struct RecordCase {
    std::array<std::string, 3> texts;
    std::map<std::string, std::string> inputParameters;
    std::string summary;
};

TEST_F(PYScreenTest, HistoryRecordsHoldTheFilledFieldsAndTheModelsSides) {
    // Only filled fields get an entry in inputParameters, while the summary names all three sides
    // and puts a question mark for the empty one. In 0.5/2 both parts are multiplied by ten to
    // 5/20, which is not reduced; 3/1 is shown as plain 3.
    const std::vector<RecordCase> cases{
        {{"3", "4", ""}, {{"a", "3"}, {"b", "4"}}, "a = 3 \\quad b = 4 \\quad c = ?"},
        {{"1/2", "3/4", ""},
         {{"a", "1/2"}, {"b", "3/4"}},
         "a = \\frac{1}{2} \\quad b = \\frac{3}{4} \\quad c = ?"},
        // The typed text is kept, the summary shows the expanded fraction.
        {{"0.5/2", "3", ""},
         {{"a", "0.5/2"}, {"b", "3"}},
         "a = \\frac{5}{20} \\quad b = 3 \\quad c = ?"},
        {{"3/1", "4", ""}, {{"a", "3/1"}, {"b", "4"}}, "a = 3 \\quad b = 4 \\quad c = ?"},
        {{"", "4", "5"}, {{"b", "4"}, {"c", "5"}}, "a = ? \\quad b = 4 \\quad c = 5"},
    };
    for (const auto& c : cases) {
        auto screen = showScreen();
        fill(*screen, c.texts[0], c.texts[1], c.texts[2]);
        calculate(*screen);
        ASSERT_FALSE(history().empty()) << c.summary;
        // The newest record stands at the front, so this is the one just made although the list
        // grows with every case.
        const auto& record = history().front();
        EXPECT_EQ(record.inputParameters, c.inputParameters);
        EXPECT_EQ(record.latexString, c.summary);
        EXPECT_EQ(record.setupParameter,
                  (platform::PropertyDictionary{{"appKey", platform::PropertyValue("PY")}}));
        // The record holds the inputs but no steps; the steps are found on the screen and on the
        // solution tab, and the two have to agree.
        EXPECT_TRUE(record.solutionSteps.empty());
        EXPECT_EQ(solution->solutionSteps(), screen->solutionSteps());
        EXPECT_EQ(solution->manualImageName().value_or(""), "");
        EXPECT_FALSE(shell::isCalculating());
        screen->clearAllButton()->tap();
    }
    // Clear all empties the screen but leaves the history alone, so one record per case remains.
    EXPECT_EQ(history().size(), cases.size());
}

struct MarkCase {
    std::array<std::string, 3> texts;
    std::vector<std::string> borders;
};

TEST_F(PYScreenTest, EachErrorMarksItsFields) {
    // With a single value the two empty fields turn orange. With all three filled nothing is
    // marked, yet nothing is calculated either. Red marks a text that gives no usable number, such
    // as 1/0 or /5, and also c = 3 beside b = 5, where a would be the root of 9 - 25 = -16.
    const std::vector<MarkCase> cases{
        {{"3", "", ""}, {"neutral", "orange", "orange"}},
        {{"3", "4", "5"}, {"neutral", "neutral", "neutral"}},
        {{"3", "1/0", ""}, {"neutral", "red", "neutral"}},
        {{"3", "/5", ""}, {"neutral", "red", "neutral"}},
        {{"", "5", "3"}, {"neutral", "neutral", "red"}},
        {{"1.2.3", "4", ""}, {"red", "neutral", "neutral"}},
    };
    for (const auto& c : cases) {
        auto screen = showScreen();
        fill(*screen, c.texts[0], c.texts[1], c.texts[2]);
        calculate(*screen);
        EXPECT_EQ(borders(*screen), c.borders)
            << c.texts[0] << "|" << c.texts[1] << "|" << c.texts[2];
        // No case in this loop may leave a record, so the list has to stay empty from the first to
        // the last.
        EXPECT_TRUE(history().empty());
        EXPECT_FALSE(logged("kivo_calculate"));
        // The calculating flag has to be down after an error too, not only after a result.
        EXPECT_FALSE(shell::isCalculating());
        screen->clearAllButton()->tap();
        EXPECT_EQ(borders(*screen), (std::vector<std::string>(3, "neutral")));
    }
}

TEST_F(PYScreenTest, MinusIsTypedAtTheCursorInTheCurrentFieldOnly) {
    auto screen = showScreen();
    // A minus after the digit is accepted as typed; whether the text is a number plays no part at
    // this point.
    type(*screen, Screen::kA, "5-");
    EXPECT_EQ(screen->field(Screen::kA)->text(), "5-");
    type(*screen, Screen::kB, "-2");
    EXPECT_EQ(screen->field(Screen::kB)->text(), "-2");
    // The first field is read again after typing in the second, to show that the minus went to the
    // current field alone.
    EXPECT_EQ(screen->field(Screen::kA)->text(), "5-");
    EXPECT_EQ(screen->field(Screen::kC)->text(), "");
    for (const auto& field : screen->allFields()) {
        EXPECT_TRUE(field->isEnabled());
    }
}

TEST_F(PYScreenTest, RestoresTheFirstStartExampleAndPartialRecords) {
    // The selection has to be set before the screen is shown, because showing it fills the fields
    // and then resets the selection.
    shell::CalcManager::shared().currentSelectedCalculation = shell::exampleCalculation(AppKey::PY);
    auto screen = showScreen();
    EXPECT_EQ(screen->field(Screen::kA)->text(), "2.4");
    EXPECT_EQ(screen->field(Screen::kB)->text(), "7/3");
    EXPECT_EQ(screen->field(Screen::kC)->text(), "");
    EXPECT_FALSE(shell::CalcManager::shared().currentSelectedCalculation);
    EXPECT_TRUE(history().empty()); // a restore calculates nothing

    Calculation partial;
    // There is no field for zz, so its entry is ignored, and b stays empty because the record has
    // no entry for it.
    partial.inputParameters = {{"a", "3"}, {"c", "5"}, {"zz", "9"}};
    shell::CalcManager::shared().currentSelectedCalculation = partial;
    screen = showScreen();
    EXPECT_EQ(screen->field(Screen::kA)->text(), "3");
    EXPECT_EQ(screen->field(Screen::kB)->text(), "");
    EXPECT_EQ(screen->field(Screen::kC)->text(), "5");
}

TEST_F(PYScreenTest, KeptInputsComeBackAndClearAllDropsThem) {
    auto screen = showScreen();
    fill(*screen, "3", "", "5");
    // Leaving the screen is what stores the inputs. The empty b gets no entry.
    screen->viewWillDisappear(false);
    auto& manager = shell::CalcManager::shared();
    ASSERT_TRUE(manager.currentCalculation);
    EXPECT_EQ(manager.currentCalculation->inputParameters,
              (std::map<std::string, std::string>{{"a", "3"}, {"c", "5"}}));

    screen = showScreen();
    EXPECT_EQ(screen->field(Screen::kC)->text(), "5");
    calculate(*screen);
    screen->clearAllButton()->tap();
    for (const auto& field : screen->allFields()) {
        EXPECT_EQ(field->text(), "");
    }
    // Clear all drops the kept inputs as well as the selection, so neither is left for a later
    // screen to restore.
    EXPECT_FALSE(manager.currentCalculation);
    EXPECT_FALSE(manager.currentSelectedCalculation);
    EXPECT_TRUE(solution->solutionSteps().empty());
}

TEST_F(PYScreenTest, TwoCalculationsGiveTwoRecords) {
    auto screen = showScreen();
    fill(*screen, "3", "4", "");
    calculate(*screen);
    tabs->select(1); // back from the solution tab
    // Work queued by the tab change is finished before the second calculation starts.
    loop().runUntilIdle();
    calculate(*screen);
    // Equal inputs are not merged; the second calculation adds a record of its own.
    ASSERT_EQ(history().size(), 2U);
    EXPECT_EQ(history()[0].latexString, history()[1].latexString);
    EXPECT_EQ(history()[0].inputParameters, history()[1].inputParameters);
}

} // namespace
} // namespace quarvel::testsupport
