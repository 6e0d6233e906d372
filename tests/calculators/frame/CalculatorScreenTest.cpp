/*
 * Checks what calculator screens share: keypad editing, reading fields, calculating at once or in
 * the background, marking errors, recording, restoring and switching modes. SumScreen is a small
 * screen over a model that joins two inputs into one step; it notes which hooks ran so that a case
 * can read them back. The host receives the records and holds the busy flag, the picked record and
 * the kept inputs, while the tabs and the solution show the outcome. Settings go in when a screen
 * is built; the model and the gate can be swapped until Calculate is tapped.
 */
#include "../CalculatorTestSupport.h"
#include "platform/foundation/BackgroundQueue.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/Font.h"
#include "shell/ShellState.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace quarvel::testsupport {
namespace {

using frame::CalculationInput;
using frame::CalculationJob;
using frame::CalculatorSettings;

// A gate a background calculation waits at until the test opens it.
class Gate {
public:
    // The flag changes under the mutex, so a waiting thread cannot miss the change between testing
    // it and going to sleep.
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    // Waiting on the flag rather than on the bare signal covers wakeups without cause and a gate
    // that was opened before the calculation got here.
    void pass() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    // Guarded by mutex_. Nothing sets it back, so a gate once opened lets later calculations
    // through at once; a new wait needs a new Gate.
    bool open_ = false;
};

// Adds a and b; "a" is required; a = "0" is refused on a's field by tag, b = "0" by field id.
CalculationResult addModel(const CalculationInput& input, CalculationContext& context) {
    // This failure names no field. The screen then marks the empty fields itself, b included,
    // although b may be empty.
    if (input.text("a").empty()) {
        return InputFailure{InputError::notEnoughInputValues, {}};
    }
    // This test comes before the one for b, so with "0" in both fields a alone is reported.
    if (input.text("a") == "0") {
        return InputFailure::withTags(InputError::inputParameterError, {input.tag("a")});
    }
    if (input.text("b") == "0") {
        return InputFailure::withIds(InputError::inputParameterError, {"b"});
    }
    // An empty b is accepted: with "12" in a the step reads "12+".
    context.output.addStep("Sum", input.text("a") + "+" + input.text("b"));
    Solution solution;
    // Takes over whatever steps the context holds, so steps left from an earlier run would show up
    // in this solution.
    solution.steps = context.output.solutionSteps;
    solution.summary = "a+b";
    return solution;
}

using Model = std::function<CalculationResult(const CalculationInput&, CalculationContext&)>;

CalculatorSettings sumSettings() {
    using namespace frame;
    // The two fields of id a stand in different groups, each with a container of its own, so a
    // case can hide one copy and leave the other visible.
    CalculatorSettings settings;
    // "a" appears twice: one input shown in two places.
    settings.fields = {{{"a", "a"}, {"b", "b"}}, {{"a", "a again"}}};
    // The "ab" key is there to show how the cursor moves after a title of two characters. The
    // cases type with these titles, so a new digit in a case needs its key here.
    settings.keypad = {{key("0"), key("1"), key("2"), key("5"), key("ab")},
                       {signKey(), key("."), deleteKey(), calculateKey()}};
    return settings;
}

// Model and gate are public and are read when a calculation is made, so a case may replace them
// after the screen is shown.
class SumScreen : public frame::CalculatorScreen {
public:
    explicit SumScreen(frame::CalculatorHost& host, CalculatorSettings settings = sumSettings())
        : CalculatorScreen(std::move(settings), host) {}

    Model model = addModel;
    // Null lets a calculation run straight through; a gate holds it until the case opens it.
    std::shared_ptr<Gate> gate;
    // Atomic and shared because a background calculation counts on another thread and may still
    // hold the counter when the screen is gone.
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    // The modes handed to setMode in order, including the initial one where the settings name one.
    std::vector<std::int64_t> modesSet;
    int restores = 0;
    std::vector<std::string> restoredSummaries;
    int clears = 0;

protected:
    // The job captures copies and not the screen itself, so it can finish on the background queue
    // after the screen is destroyed. Swapping model or gate later does not touch a job already
    // made.
    CalculationJob makeCalculation(const CalculationInput& input) override {
        return [model = model, gate = gate, runs = runs, input](CalculationContext& context) {
            // Counted before the gate, so a calculation that is still held back is included.
            ++*runs;
            if (gate) {
                gate->pass();
            }
            return model(input, context);
        };
    }
    // Only notes the mode. Panels and pictures still change in the panel case below, so showing
    // them does not depend on this hook.
    void setMode(std::int64_t mode) override { modesSet.push_back(mode); }
    // "." types only into b.
    bool isKeyEnabled(const frame::KeySpec& key,
                      const ui::FloatingLabelTextField& field) const override {
        return key.title != "." || field.accessibilityIdentifier() == "b";
    }
    // Own typing rules: a key typed after a lone "0" replaces it; delete keeps a lone "0".
    std::optional<frame::TextEdit> editAtCursor(const frame::KeySpec& key,
                                                const ui::FloatingLabelTextField& field,
                                                std::int64_t cursor) override {
        // The edit carries the whole new text and the cursor in it: "0" and the key 5 give "5"
        // with the cursor at 1.
        if (field.text() == "0" && key.effect == frame::KeyEffect::Insert) {
            return frame::TextEdit{key.title, 1};
        }
        // No edit means that both text and cursor stay as they are.
        if (field.text() == "0" && key.effect == frame::KeyEffect::Delete) {
            return std::nullopt;
        }
        return CalculatorScreen::editAtCursor(key, field, cursor);
    }
    void didRestoreInputs() override { ++restores; }
    void didRestoreCalculation(const Calculation& record) override {
        restoredSummaries.push_back(record.latexString);
    }
    // Counted apart from didClearAll because a busy screen gets this call but not the other.
    void willClearAll() override { ++clearsBegun; }
    void didClearAll() override { ++clears; }

public:
    int clearsBegun = 0;
};

class CalculatorScreenTest : public CalculatorFixture {
protected:
    // Needs a ToolbarController as the window's root: the cast gives null for another type, and
    // its result is used unchecked.
    std::string toolbarTitle() const {
        return std::dynamic_pointer_cast<ui::ToolbarController>(shownWindow->rootViewController())
            ->toolbar()
            .title();
    }
};

struct EditCase {
    const char* name;
    const char* text;
    // Start and length: {1, 0} is a cursor behind the first character, {2, 2} selects the third
    // and fourth.
    ui::TextRange selection;
    const char* key; // "" is the delete key
    const char* expectedText;
    std::int64_t expectedCursor;
};

TEST_F(CalculatorScreenTest, KeypadEditsAtTheCursor) {
    // A selection goes first and the key acts on what is left: in "1234" with {2, 2} the "34" goes
    // and 5 lands at position 2, giving "125" with the cursor at 3. The screen's own rule also
    // sees the text after that step, so "20" with the 2 selected becomes "0", which 5 then
    // replaces. A sign put in front or taken away shifts the cursor with the text, but keeps it
    // inside: "--5" loses two characters, so 3 becomes 1, and at the start it stays 0.
    const EditCase cases[] = {
        {"insert in the middle", "13", {1, 0}, "2", "123", 2},
        {"key replaces the selection", "1234", {2, 2}, "5", "125", 3},
        {"two-character title moves one", "1", {1, 0}, "ab", "1ab", 2},
        {"sign added in front", "12", {1, 0}, "-", "-12", 2},
        {"sign removed", "-12", {2, 0}, "-", "12", 1},
        {"sign removed at the start", "-5", {0, 0}, "-", "5", 0},
        {"all signs removed, cursor kept in the text", "--5", {3, 0}, "-", "5", 1},
        {"sign of an empty field", "", {0, 0}, "-", "-", 1},
        {"delete before the cursor", "123", {2, 0}, "", "13", 1},
        {"delete a selection", "1234", {1, 2}, "", "14", 1},
        {"delete at the start", "12", {0, 0}, "", "12", 0},
        {"delete in an empty field", "", {0, 0}, "", "", 0},
        {"screen's own rule for a key", "0", {1, 0}, "5", "5", 1},
        {"screen's own rule after the selection went", "20", {0, 1}, "5", "5", 1},
        {"screen's own rule keeps the text", "0", {1, 0}, "", "0", 1},
    };
    auto screen = show(std::make_shared<SumScreen>(host));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys go to the focused field, so b is tapped before its text and cursor are set
        // directly.
        tapField(*screen, "b");
        auto field = screen->field("b");
        field->setText(c.text);
        field->setSelectedRange(c.selection);
        if (std::string(c.key).empty()) {
            screen->deleteButton()->tap();
        } else {
            press(*screen, c.key);
        }
        EXPECT_EQ(field->text(), c.expectedText);
        // Length 0 is part of the check: no selection may be left after an edit.
        EXPECT_EQ(field->selectedRange(), (ui::TextRange{c.expectedCursor, 0}));
    }
}

TEST_F(CalculatorScreenTest, KeysNeedAFocusedFieldAndAnIdleScreen) {
    auto screen = show(std::make_shared<SumScreen>(host));
    // No field has been tapped yet, so the key has nowhere to go.
    press(*screen, "1");
    EXPECT_EQ(screen->field("b")->text(), "");

    type(*screen, "b", "12");
    // The busy flag is raised by hand; neither a key nor delete may change the text while it is
    // up.
    host.setCalculating(true);
    press(*screen, "5");
    screen->deleteButton()->tap();
    EXPECT_EQ(screen->field("b")->text(), "12");
    host.setCalculating(false);

    // A field that lost the focus keeps its text; only the selection goes.
    auto field = screen->field("b");
    // The 1 of "12" is selected. The key removes it but does not insert the 5, which leaves "2".
    field->setSelectedRange({0, 1});
    field->resignFirstResponder();
    press(*screen, "5");
    EXPECT_EQ(field->text(), "2");
}

TEST_F(CalculatorScreenTest, KeysCanBeLimitedToSomeFields) {
    auto screen = show(std::make_shared<SumScreen>(host));
    // The screen turns "." down for a, so the point is dropped and "1" remains.
    type(*screen, "a", "1.");
    EXPECT_EQ(screen->field("a")->text(), "1");
    // The key is dimmed while a has the focus and returns to full strength once b has it.
    EXPECT_EQ(screen->keyButton(".")->alpha(), 0.5);
    type(*screen, "b", "1.");
    EXPECT_EQ(screen->field("b")->text(), "1.");
    EXPECT_EQ(screen->keyButton(".")->alpha(), 1.0);
}

TEST_F(CalculatorScreenTest, FieldsOfOneIdHoldOneText) {
    auto screen = show(std::make_shared<SumScreen>(host));
    ASSERT_EQ(screen->fields("a").size(), 2U);
    // Typing 15, deleting and typing 2 gives "12", and both copies have to follow each step, the
    // delete included.
    type(*screen, "a", "15");
    screen->deleteButton()->tap();
    press(*screen, "2");
    for (const auto& field : screen->fields("a")) {
        EXPECT_EQ(field->text(), "12");
    }
    // An id is listed once, however many fields carry it.
    EXPECT_EQ(screen->fieldIds(), (std::vector<std::string>{"a", "b"}));
}

// A field inside a hidden panel may hold a text kept from before; Calculate reads the first field
// of the id that is shown, and none when every one sits in a hidden panel.
TEST_F(CalculatorScreenTest, FieldsInHiddenPanelsAreNotRead) {
    auto screen = show(std::make_shared<SumScreen>(host));
    std::vector<std::string> read;
    // Notes the text it was given and then fails, which leaves the input tab open so that the case
    // can calculate again at once.
    screen->model = [&read](const CalculationInput& input, CalculationContext&) {
        read.push_back(input.text("a"));
        return CalculationResult(InputFailure{InputError::notEnoughInputValues, {}});
    };
    const auto copies = screen->fields("a");
    ASSERT_EQ(copies.size(), 2U);
    // The copies are set directly to give them different texts; typing would write the same text
    // into both.
    copies[0]->setText("1");
    copies[1]->setText("2");
    // With the first container hidden the second copy is read, giving "2". Once both are hidden
    // the input is an empty text, although both fields still hold theirs.
    copies[0]->superview()->setHidden(true);
    calculate(*screen);
    copies[1]->superview()->setHidden(true);
    calculate(*screen);
    EXPECT_EQ(read, (std::vector<std::string>{"2", ""}));
}

TEST_F(CalculatorScreenTest, FieldsAndKeysCarryTheirIdentifiers) {
    auto screen = show(std::make_shared<SumScreen>(host));
    EXPECT_EQ(screen->field("a")->accessibilityIdentifier(), "a");
    // Tags start at 1. The model reports a bad a by this tag, so the mark reaches the right field
    // only if tags and ids agree.
    EXPECT_EQ(screen->field("a")->tag(), 1);
    EXPECT_EQ(screen->field("b")->tag(), 2);
    EXPECT_EQ(screen->calculateButton()->accessibilityIdentifier(), "calculate");
    EXPECT_EQ(screen->calculateButton()->keyEquivalent(), std::optional<std::string>("Enter"));
    EXPECT_EQ(screen->deleteButton()->accessibilityIdentifier(), "delete");
    EXPECT_EQ(screen->deleteButton()->keyEquivalent(), std::optional<std::string>("Backspace"));
    EXPECT_EQ(screen->fillInLabel()->text(), "Fill in your given numbers:");
    EXPECT_EQ(screen->tabItem().title(), "Input");
    ASSERT_TRUE(screen->clearAllButton());
    EXPECT_EQ(screen->clearAllButton()->accessibilityIdentifier(), "toolbarRemoveButton");
    EXPECT_EQ(screen->clearAllButton()->title(), "Clear");
    EXPECT_EQ(screen->clearAllButton()->titleFont(), ui::Font::defaultFont());
}

// Each calculation has a context of its own: the one before leaves neither its fraction mode nor
// its steps behind.
TEST_F(CalculatorScreenTest, EveryCalculationStartsInDecimalMode) {
    auto screen = show(std::make_shared<SumScreen>(host));
    auto seen = std::make_shared<std::vector<std::pair<bool, std::size_t>>>();
    screen->model = [seen](const CalculationInput& input, CalculationContext& context) {
        // The state is noted before the model changes it. This run then switches fractions on and
        // adds a step, both of which the next run would see if the context were reused.
        seen->emplace_back(context.operation.withFraction(), context.output.solutionSteps.size());
        context.operation.setWithFraction(true);
        return addModel(input, context);
    };
    type(*screen, "a", "1");
    calculate(*screen);
    // The first success opened the solution tab, so the calculator tab is selected before the
    // second run.
    tabs->select(1);
    calculate(*screen);
    ASSERT_EQ(seen->size(), 2U);
    // A reused context would give true and 1 here.
    EXPECT_EQ(seen->back(), std::make_pair(false, std::size_t{0}));
}

TEST_F(CalculatorScreenTest, SuccessRecordsShowsAndLogs) {
    auto screen = show(std::make_shared<SumScreen>(host));
    type(*screen, "a", "12");
    calculate(*screen);

    ASSERT_EQ(screen->solutionSteps().size(), 1U);
    EXPECT_EQ(solution->solutionSteps(), screen->solutionSteps());
    // Success opens the solution at index 2; the calculator itself is at index 1.
    EXPECT_EQ(tabs->selectedIndex(), 2U);
    const auto& history = host.calculations;
    ASSERT_EQ(history.size(), 1U);
    // The empty field is left out of the record.
    EXPECT_EQ(history[0].inputParameters, (std::map<std::string, std::string>{{"a", "12"}}));
    EXPECT_EQ(history[0].latexString, "a+b");
    EXPECT_EQ(history[0].setupParameter,
              (platform::PropertyDictionary{{"appKey", platform::PropertyValue("LE")}}));
    EXPECT_TRUE(logged("kivo_calculate"));
    EXPECT_FALSE(host.isCalculating());
}

TEST_F(CalculatorScreenTest, ErrorsMarkTheFieldsAtFaultAndRecordNothing) {
    auto screen = show(std::make_shared<SumScreen>(host));
    // Nothing is typed, so the model fails without naming a field, and both copies of a and the
    // optional b turn orange.
    calculate(*screen);
    for (const auto& field : screen->fields("a")) {
        EXPECT_TRUE(isMarked(*field, ui::SystemColor::SystemOrange));
    }
    EXPECT_TRUE(isMarked(*screen->field("b"), ui::SystemColor::SystemOrange));

    // Now a is filled but refused, and it turns red. b is still empty, yet its orange mark from
    // the first attempt has to go, since marks belong to the latest calculation.
    type(*screen, "a", "0");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field("a"), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isNeutral(*screen->field("b")));

    // The 1 replaces the lone 0 in a, so a passes and b alone is at fault, this time reported by
    // id instead of by tag.
    type(*screen, "a", "1");
    type(*screen, "b", "0");
    calculate(*screen);
    EXPECT_TRUE(isNeutral(*screen->field("a")));
    EXPECT_TRUE(isMarked(*screen->field("b"), ui::SystemColor::SystemRed));

    EXPECT_TRUE(host.calculations.empty());
    EXPECT_FALSE(logged("kivo_calculate"));
    EXPECT_TRUE(logged("kivo_got_error"));
    // A failure leaves the calculator tab open, where the marks can be seen.
    EXPECT_EQ(tabs->selectedIndex(), 1U);
    EXPECT_FALSE(host.isCalculating());
}

TEST_F(CalculatorScreenTest, BackgroundCalculationShowsTheCoverOnlyWhenSlow) {
    auto settings = sumSettings();
    settings.calculatesInBackground = true;
    auto screen = show(std::make_shared<SumScreen>(host, settings));
    screen->gate = std::make_shared<Gate>();
    type(*screen, "a", "2");

    // The gate holds the calculation, so time passes only as far as the case advances the loop,
    // and the delay can be checked exactly.
    screen->calculateButton()->tap();
    EXPECT_TRUE(host.isCalculating());
    screen->calculateButton()->tap(); // ignored while the first one runs
    // The cover is due after 0.3 seconds: still hidden at 0.29, shown once the next 0.01 has
    // passed.
    loop().advance(0.29);
    EXPECT_TRUE(screen->activityIndicatorView()->isHidden());
    loop().advance(0.01);
    EXPECT_FALSE(screen->activityIndicatorView()->isHidden());
    EXPECT_TRUE(screen->activityIndicator()->isAnimating());

    screen->gate->open();
    // The order matters: first the background work has to end, then the loop runs what it handed
    // back. The other way round the loop could be idle before the result arrives.
    platform::BackgroundQueue::global().waitUntilIdle();
    loop().runUntilIdle();
    EXPECT_TRUE(screen->activityIndicatorView()->isHidden());
    EXPECT_FALSE(screen->activityIndicator()->isAnimating());
    // One run although Calculate was tapped twice: the second tap was dropped, not queued.
    EXPECT_EQ(*screen->runs, 1);
    EXPECT_EQ(host.calculations.size(), 1U);
    EXPECT_FALSE(host.isCalculating());

    // A quick one never shows the cover, also not when its timer would have fired.
    screen->gate.reset();
    tabs->select(1);
    screen->calculateButton()->tap();
    platform::BackgroundQueue::global().waitUntilIdle();
    loop().runUntilIdle();
    // Goes well past the 0.3 seconds, so a timer left over from the finished calculation would
    // show the cover here.
    loop().advance(1);
    EXPECT_TRUE(screen->activityIndicatorView()->isHidden());
    EXPECT_EQ(host.calculations.size(), 2U);
}

TEST_F(CalculatorScreenTest, ScreenGoneDuringABackgroundCalculationLeavesTheAppIdle) {
    auto settings = sumSettings();
    settings.calculatesInBackground = true;
    auto screen = show(std::make_shared<SumScreen>(host, settings));
    screen->gate = std::make_shared<Gate>();
    // Kept apart from the screen, which is gone by the time the gate has to open.
    auto gate = screen->gate;
    type(*screen, "a", "2");
    screen->calculateButton()->tap();
    // Window, tabs and the local pointer are released in turn while the calculation still waits,
    // so its result comes back with no screen to take it. The busy flag must fall all the same, or
    // the host would go on refusing keys and calculations.
    shownWindow->setRootViewController(nullptr);
    tabs.reset();
    screen.reset();
    gate->open();
    platform::BackgroundQueue::global().waitUntilIdle();
    loop().runUntilIdle();
    EXPECT_FALSE(host.isCalculating());
}

TEST_F(CalculatorScreenTest, ClearAllEmptiesEverythingAndReturnsToTheCalculator) {
    auto screen = show(std::make_shared<SumScreen>(host));
    type(*screen, "a", "12");
    calculate(*screen);
    // Set by hand so that clearing it can be seen; calculating alone does not show that a picked
    // record is dropped.
    host.currentSelectedCalculation = host.calculations[0];

    screen->clearAllButton()->tap();
    for (const auto& field : screen->allFields()) {
        EXPECT_EQ(field->text(), "");
    }
    EXPECT_TRUE(solution->solutionSteps().empty());
    EXPECT_EQ(tabs->selectedIndex(), 1U);
    // Both the kept inputs and the picked record have to go, or the next screen opened would bring
    // the cleared texts back.
    EXPECT_FALSE(host.currentCalculation);
    EXPECT_FALSE(host.currentSelectedCalculation);
    EXPECT_TRUE(logged("tapped_clear"));
    EXPECT_EQ(screen->clears, 1);
}

TEST_F(CalculatorScreenTest, ClearAllWhileBusyOnlyResetsTheMarks) {
    auto screen = show(std::make_shared<SumScreen>(host));
    // The refused 0 leaves a red mark, which gives Clear something to reset.
    type(*screen, "a", "0");
    calculate(*screen);
    host.setCalculating(true);
    screen->clearAllButton()->tap();
    host.setCalculating(false);
    EXPECT_EQ(screen->field("a")->text(), "0");
    EXPECT_TRUE(isNeutral(*screen->field("a")));
    // Clearing was begun but not completed: the first hook ran, the marks went, and the text and
    // the second hook were left alone.
    EXPECT_EQ(screen->clearsBegun, 1);
    EXPECT_EQ(screen->clears, 0);
}

TEST_F(CalculatorScreenTest, HistoryPickIsRestoredOnceThenTheKeptInputs) {
    auto& history = host;
    Calculation picked;
    picked.inputParameters = {{"a", "7"}};
    picked.latexString = "7+b";
    picked.setupParameter = {{"appKey", platform::PropertyValue("LE")},
                             {"inputCalculationSelection", platform::PropertyValue(2)}};
    // A picked record and kept inputs are both present. The pick wins outright: a shows 7, and b
    // stays empty instead of taking the kept 9.
    history.currentSelectedCalculation = picked;
    history.currentCalculation = Calculation{{{"b", "9"}}, "", {}, {}};

    auto first = show(std::make_shared<SumScreen>(host));
    for (const auto& field : first->fields("a")) {
        EXPECT_EQ(field->text(), "7");
    }
    EXPECT_EQ(first->field("b")->text(), "");
    // This screen declares no modes, so the stored 2 is passed on as it is; a screen with a picker
    // checks it against its segments.
    EXPECT_EQ(first->modesSet, (std::vector<std::int64_t>{2}));
    EXPECT_EQ(first->restores, 1);
    EXPECT_EQ(first->restoredSummaries, (std::vector<std::string>{"7+b"}));
    // The pick is used up by the first screen, which is why the second falls back to the kept
    // inputs.
    EXPECT_FALSE(history.currentSelectedCalculation);

    // Leaving keeps what was typed last; the next screen of the calculator shows it.
    type(*first, "b", "5");
    // The first argument false means that the screen is disappearing; both calls are needed to
    // play a complete departure.
    first->beginAppearanceTransition(false, false);
    first->endAppearanceTransition();
    ASSERT_TRUE(history.currentCalculation);
    EXPECT_EQ(history.currentCalculation->inputParameters,
              (std::map<std::string, std::string>{{"a", "7"}, {"b", "5"}}));

    auto second = show(std::make_shared<SumScreen>(host));
    EXPECT_EQ(second->field("a")->text(), "7");
    EXPECT_EQ(second->field("b")->text(), "5");
    // By default kept inputs bring back texts without a mode, so the 2 from the pick is not set
    // again.
    EXPECT_TRUE(second->modesSet.empty());
}

TEST_F(CalculatorScreenTest, KeptInputsCanBeLeftOut) {
    host.currentCalculation = Calculation{{{"b", "9"}}, "", {}, {}};
    auto settings = sumSettings();
    settings.restoresKeptInputs = false;
    auto screen = show(std::make_shared<SumScreen>(host, settings));
    EXPECT_EQ(screen->field("b")->text(), "");
    // The hook stays silent as well, so a screen can take its call as a sign that inputs really
    // came back.
    EXPECT_EQ(screen->restores, 0);
}

TEST_F(CalculatorScreenTest, AResultMayBringItsOwnRowHeights) {
    auto settings = sumSettings();
    settings.configuredRowHeights = std::map<int, double>{{0, 30}};
    auto screen = show(std::make_shared<SumScreen>(host, settings));
    screen->model = [](const CalculationInput& input, CalculationContext& context) {
        // Reading value() needs a success, which the 1 typed into a below ensures.
        auto result = addModel(input, context);
        result.value().rowHeights = std::map<int, double>{{0, 80}};
        return result;
    };
    type(*screen, "a", "1");
    calculate(*screen);
    // The heights of the result replace those of the settings: 80 instead of 30 for row 0.
    EXPECT_EQ(solution->configuredRowHeight(), (std::map<int, double>{{0, 80}}));
}

TEST_F(CalculatorScreenTest, AResultMayBringItsHelpImageAndSetupParameters) {
    auto settings = sumSettings();
    settings.manualImageName = "sum_info";
    auto screen = show(std::make_shared<SumScreen>(host, settings));
    screen->model = [](const CalculationInput& input, CalculationContext& context) {
        auto result = addModel(input, context);
        result.value().manualImageName = "sum_other";
        // Extra entries join the record's setup beside appKey and do not replace it, as the last
        // check shows.
        result.value().setupEntries["inputCalculationSelection"] = platform::PropertyValue(true);
        return result;
    };
    type(*screen, "a", "1");
    calculate(*screen);
    EXPECT_EQ(solution->manualImageName(), std::optional<std::string>("sum_other"));
    const auto& setup = host.calculations.at(0).setupParameter;
    ASSERT_TRUE(setup.contains("inputCalculationSelection"));
    EXPECT_EQ(setup.at("inputCalculationSelection"), platform::PropertyValue(true));
    EXPECT_TRUE(setup.contains("appKey"));
}

// The screen names the calculator it was opened for, whichever the shell holds as chosen; with
// none chosen it stands in for the empty tab and names none.
TEST_F(CalculatorScreenTest, AScreenNamesItsOwnCalculator) {
    platform::Strings::shared().setLanguage("en");
    auto screen = std::make_shared<SumScreen>(host);
    // The key is set on the screen itself, before it is shown, while the host's choice stays as it
    // was. Title and record both have to name PQ.
    screen->setAppKey(AppKey::PQ);
    show(screen);
    EXPECT_EQ(toolbarTitle(), localizedTitle(AppKey::PQ));
    type(*screen, "a", "1");
    calculate(*screen);
    EXPECT_EQ(host.calculations.at(0).setupParameter.at("appKey"), platform::PropertyValue("PQ"));

    host.chosen.reset();
    auto standIn = std::make_shared<SumScreen>(host);
    standIn->setAppKey(AppKey::PQ);
    show(standIn);
    EXPECT_EQ(toolbarTitle(), "");
}

TEST_F(CalculatorScreenTest, NothingToRestoreLeavesTheFieldsEmpty) {
    auto screen = show(std::make_shared<SumScreen>(host));
    for (const auto& field : screen->allFields()) {
        EXPECT_EQ(field->text(), "");
        EXPECT_TRUE(isNeutral(*field));
    }
    // Opening with nothing to restore must not call the hook, not even with empty inputs.
    EXPECT_EQ(screen->restores, 0);
}

TEST_F(CalculatorScreenTest, HistoryCanKeepEmptyTexts) {
    auto settings = sumSettings();
    // Switches off the usual omission of empty fields, so b appears in the record with an empty
    // text.
    settings.historyKeepsEmptyTexts = true;
    auto screen = show(std::make_shared<SumScreen>(host, settings));
    type(*screen, "a", "1");
    calculate(*screen);
    EXPECT_EQ(host.calculations.at(0).inputParameters,
              (std::map<std::string, std::string>{{"a", "1"}, {"b", ""}}));
}

// Two modes on the frame's picker, starting in mode 0.
class ModeScreen : public SumScreen {
public:
    // Static because the settings are built for the base constructor, before the screen itself
    // exists.
    static CalculatorSettings modeSettings() {
        auto settings = sumSettings();
        settings.modes = frame::titledModes({"one", "two"});
        settings.initialMode = 0;
        return settings;
    }
    explicit ModeScreen(frame::CalculatorHost& host) : SumScreen(host, modeSettings()) {}

protected:
    void setMode(std::int64_t mode) override { modesSet.push_back(mode); }
};

TEST_F(CalculatorScreenTest, ModePickerSetsRecordsAndRestoresTheMode) {
    auto screen = show(std::make_shared<ModeScreen>(host));
    const auto& control = screen->segmentedControl();
    ASSERT_TRUE(control);
    EXPECT_EQ(control->accessibilityIdentifier(), "segmentedControl");
    EXPECT_EQ(control->numberOfSegments(), 2);
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    control->tapSegment(1);
    // The initial mode goes through setMode too, so the list starts with 0 before the tap adds 1.
    EXPECT_EQ(screen->modesSet, (std::vector<std::int64_t>{0, 1}));
    type(*screen, "a", "1");
    calculate(*screen);
    const auto& record = host.calculations.at(0);
    EXPECT_EQ(record.setupParameter.at("inputCalculationSelection"), platform::PropertyValue(1));
}

TEST_F(CalculatorScreenTest, StoredModeOutsideTheSegmentsIsLeftOutButTheTextsComeBack) {
    // Two segments allow the whole numbers 0 and 1. The first two entries are out of that range;
    // the last two have a fitting value but the wrong type and are not converted.
    const std::vector<std::pair<const char*, platform::PropertyValue>> stored{
        {"mode too large", platform::PropertyValue(2)},
        {"negative mode", platform::PropertyValue(-1)},
        {"mode as text", platform::PropertyValue(std::string("1"))},
        {"mode as a double", platform::PropertyValue(1.0)},
    };
    for (const auto& [name, mode] : stored) {
        SCOPED_TRACE(name);
        auto& history = host;
        Calculation picked;
        picked.inputParameters = {{"a", "7"}, {"b", "2"}};
        picked.setupParameter = {{"inputCalculationSelection", mode}};
        // Set anew in each round, since showing a screen uses the pick up.
        history.currentSelectedCalculation = picked;
        auto screen = show(std::make_shared<ModeScreen>(host));
        // A single 0 is the initial mode; a second entry would mean that the stored one had been
        // applied.
        EXPECT_EQ(screen->modesSet, (std::vector<std::int64_t>{0}));
        EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
        EXPECT_EQ(screen->field("a")->text(), "7");
        EXPECT_EQ(screen->field("b")->text(), "2");
    }
}

// Two modes as data: each with a picture and a panel of one field of its own; the kept inputs
// carry the mode.
CalculatorSettings panelModeSettings() {
    // c and d belong to one mode each, while a and b from the sum settings stay visible in both.
    auto settings = sumSettings();
    settings.modes = {{"one", "", "picture_one", {{{"c", "c"}}}, "panelOne"},
                      {"two", "", "picture_two", {{{"d", "d"}}}, "panelTwo"}};
    settings.initialMode = 0;
    settings.keptInputsKeepMode = true;
    return settings;
}

// The mode shown: the selected segment, the picture and which panel and field show.
std::string shownMode(SumScreen& screen) {
    // Joins the state into one text, such as "1 picture_two panelTwo d", so a single comparison
    // also catches a panel or field that should have been hidden.
    const auto image = screen.modeImageView()->image();
    auto& root = *screen.view();
    return std::to_string(screen.segmentedControl()->selectedSegmentIndex()) + " " +
           (image ? image->name : "") +
           (root.viewWithAccessibilityIdentifier("panelOne")->isHidden() ? "" : " panelOne") +
           (root.viewWithAccessibilityIdentifier("panelTwo")->isHidden() ? "" : " panelTwo") +
           (screen.field("c")->isHidden() ? "" : " c") +
           (screen.field("d")->isHidden() ? "" : " d");
}

TEST_F(CalculatorScreenTest, ModesShowTheirPanelAndPictureAndTheKeptInputsKeepTheMode) {
    auto& history = host;
    auto screen = show(std::make_shared<SumScreen>(host, panelModeSettings()));
    EXPECT_EQ(shownMode(*screen), "0 picture_one panelOne c");
    // The mode panels stand before the screen's fields, in declaration order.
    EXPECT_EQ(screen->fieldIds(), (std::vector<std::string>{"c", "d", "a", "b"}));
    // Typed in the first mode and then hidden by the switch, so the later checks can show that a
    // text outlives the change of mode.
    type(*screen, "c", "1");
    screen->segmentedControl()->tapSegment(1);
    EXPECT_EQ(shownMode(*screen), "1 picture_two panelTwo d");
    EXPECT_EQ(screen->modesSet, (std::vector<std::int64_t>{0, 1}));

    type(*screen, "d", "2");
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    ASSERT_TRUE(history.currentCalculation);
    EXPECT_EQ(history.currentCalculation->setupParameter.at("inputCalculationSelection"),
              platform::PropertyValue(1));
    // The kept mode is restored along with the texts. c sits in the hidden panel this time, and
    // its 1 comes back nevertheless.
    auto reopened = show(std::make_shared<SumScreen>(host, panelModeSettings()));
    EXPECT_EQ(shownMode(*reopened), "1 picture_two panelTwo d");
    EXPECT_EQ(reopened->field("c")->text(), "1");
    EXPECT_EQ(reopened->field("d")->text(), "2");

    // Kept inputs without a mode come back in the first; one outside the modes is left out.
    for (const auto& setup : {platform::PropertyDictionary{},
                              platform::PropertyDictionary{
                                  {"inputCalculationSelection", platform::PropertyValue(2)}}}) {
        history.currentCalculation = Calculation{{{"d", "4"}}, "", {}, setup};
        auto again = show(std::make_shared<SumScreen>(host, panelModeSettings()));
        EXPECT_EQ(shownMode(*again), "0 picture_one panelOne c");
        // The mode falls back to the first, but the text of d is restored even though its panel is
        // hidden.
        EXPECT_EQ(again->field("d")->text(), "4");
    }
}

TEST_F(CalculatorScreenTest, IdsAreSortedAndTheCurrentIdNamesEveryCopy) {
    auto screen = show(std::make_shared<SumScreen>(host));
    EXPECT_EQ(screen->allIds(), (std::vector<std::string>{"a", "b"}));
    // No field has been tapped, so there is no current id and the list is empty.
    EXPECT_TRUE(screen->fieldsWithCurrentId().empty());
    tapField(*screen, "a");
    // Tapping one copy of a makes its id the current one, which brings in the other copy too.
    EXPECT_EQ(screen->fieldsWithCurrentId(), screen->fields("a"));
    EXPECT_EQ(screen->fieldsWithCurrentId().size(), 2U);
}

} // namespace
} // namespace quarvel::testsupport
