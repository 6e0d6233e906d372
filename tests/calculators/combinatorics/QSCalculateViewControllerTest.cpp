/*
 * Drives the stochastics screen as a user would, through segments, row taps and keypad keys, and
 * checks what the fields, the error marks and the records show afterwards. The screen works
 * against the fixture's host, which takes the calculations and kept inputs and supplies the record
 * to restore. Fields are addressed by ids such as event0 and probability0, the same ids that
 * errors and records use. Actions that reload the table are followed by a run of the event loop,
 * so that the checks see the finished state.
 */
#include "calculators/combinatorics/QSCalculateViewController.h"

#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"

#include <algorithm>

namespace quarvel::testsupport {
namespace {

using QS = QSCalculateViewController;
using Texts = std::map<std::string, std::string>;

// Adds the gestures of this screen to the shared calculator fixture, so that tests name a row or a
// mode instead of handling table cells.
class QSScreenTest : public CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        // Comes after the base set-up. The tests compare visible texts in English, so the language
        // has to be fixed before a screen is created.
        platform::Strings::shared().setLanguage("en");
    }
    std::shared_ptr<QS> showQS() { return open(AppKey::QS, std::make_shared<QS>(host)); }
    // Runs the loop until nothing is pending, so that the fields of the new mode are in place when
    // the test looks them up.
    void selectMode(QS& screen, int mode) {
        screen.segmentedControl()->tapSegment(mode);
        loop().runUntilIdle();
    }
    // The add row directly follows the input rows, so its index equals their number: with two
    // inputs it is row 2. The assert leaves only this helper, not the calling test, so callers
    // check the row count where it matters.
    void addRow(QS& screen) {
        const auto rows = static_cast<int>(screen.inputRows().size());
        ASSERT_TRUE(screen.inputTableView()->tapRow({0, rows}));
        loop().runUntilIdle();
    }
    // Tapping the field directs the keypad to it, and it stays the target after the last key. Each
    // character must be the label of a key, so the text has to consist of single-byte characters.
    static void typeInRow(QS& screen, const std::string& id, const std::string& keys) {
        const auto field = screen.rowField(id);
        ASSERT_TRUE(field) << id;
        field->tap();
        for (const char c : keys) {
            press(screen, std::string(1, c));
        }
    }
    long errorsLogged() const { return std::count(events.begin(), events.end(), "kivo_got_error"); }
    // Needs a history that isn't empty. The tests assert its size before they call this.
    const Calculation& newest() const { return host.calculations.front(); }
};

TEST_F(QSScreenTest, SceneIsRegistered) {
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    // The cast yields null both for an unregistered scene and for a controller of another type, so
    // one check covers both.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<QS>(registry.instantiate("QSMain", "CalculateViewController")));
}

// Two rows are the least a calculation needs. The add row follows them at index 2, and the
// probability fields exist from the start but stay hidden until mode 1 is chosen.
TEST_F(QSScreenTest, FreshScreenShowsTwoRowsAndTheAddRow) {
    auto screen = showQS();
    ASSERT_EQ(screen->inputRows().size(), 2U);
    auto& table = *screen->inputTableView();
    EXPECT_EQ(table.headerTitle(0), "Fill in your given numbers:");
    EXPECT_TRUE(std::dynamic_pointer_cast<AddCellTableViewCell>(table.cellForRow({0, 2})));
    for (std::size_t row = 0; row < 2; ++row) {
        const auto cell = screen->inputCell(row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->enumeratingLabel()->text(), std::to_string(row + 1));
        EXPECT_EQ(cell->integerTextField()->placeholder(), "x");
        EXPECT_EQ(cell->integerTextField()->text(), "");
        EXPECT_TRUE(cell->doubleTextField()->isHidden());
    }
    selectMode(*screen, 1);
    EXPECT_FALSE(screen->inputCell(0)->doubleTextField()->isHidden());
    EXPECT_EQ(screen->rowField("probability1")->placeholder(), "P(X)");
}

// Rows 0 and 1 are filled, so just the two added rows are at fault. Missing inputs are marked in
// orange, and two marked fields still count as one logged error.
TEST_F(QSScreenTest, EmptyAddedRowsAreMarkedAndReportedOnce) {
    auto screen = showQS();
    addRow(*screen);
    addRow(*screen);
    ASSERT_EQ(screen->inputRows().size(), 4U);
    EXPECT_EQ(screen->inputCell(3)->enumeratingLabel()->text(), "4");
    typeInRow(*screen, "event0", "2");
    typeInRow(*screen, "event1", "4");
    calculate(*screen);
    EXPECT_EQ(screen->errorIdArray(), (std::vector<std::string>{"event2", "event3"}));
    EXPECT_TRUE(isMarked(*screen->rowField("event2"), ui::SystemColor::SystemOrange));
    EXPECT_TRUE(isMarked(*screen->rowField("event3"), ui::SystemColor::SystemOrange));
    EXPECT_TRUE(isNeutral(*screen->rowField("event0")));
    EXPECT_EQ(errorsLogged(), 1);
    // Reloading the rows repaints the marks without a second report.
    addRow(*screen);
    // Changing the mode after adding a row makes the table rebuild its cells. The mark therefore
    // has to come from the stored error ids, not from the old cell.
    selectMode(*screen, 1);
    EXPECT_TRUE(isMarked(*screen->rowField("event3"), ui::SystemColor::SystemOrange));
    EXPECT_EQ(errorsLogged(), 1);
}

// The probabilities add up to 0.9. No single field is to blame, so both are marked, in red because
// they are filled in but wrong.
TEST_F(QSScreenTest, SumErrorMarksEveryProbability) {
    auto screen = showQS();
    selectMode(*screen, 1);
    typeInRow(*screen, "event0", "1");
    typeInRow(*screen, "probability0", "0.5");
    typeInRow(*screen, "event1", "2");
    typeInRow(*screen, "probability1", "0.4");
    calculate(*screen);
    ASSERT_TRUE(screen->currentError());
    EXPECT_EQ(screen->currentError()->rawIdentifier(), "sumOfProbabilitiesMustBe1");
    EXPECT_TRUE(isMarked(*screen->rowField("probability0"), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isMarked(*screen->rowField("probability1"), ui::SystemColor::SystemRed));
    EXPECT_EQ(errorsLogged(), 1);
}

// An x has to be a whole number, so the decimal key is dimmed while an x field is active and
// returns to full strength in a probability field.
TEST_F(QSScreenTest, DecimalKeyOnlyInProbabilityFields) {
    auto screen = showQS();
    selectMode(*screen, 1);
    screen->rowField("event0")->tap();
    EXPECT_EQ(screen->keyButton(".")->alpha(), 0.5);
    screen->rowField("probability0")->tap();
    EXPECT_EQ(screen->keyButton(".")->alpha(), 1.0);
}

TEST_F(QSScreenTest, DistributionIsSolvedAndRecorded) {
    auto screen = showQS();
    selectMode(*screen, 1);
    typeInRow(*screen, "event0", "4");
    typeInRow(*screen, "probability0", "0.3");
    typeInRow(*screen, "event1", "5");
    typeInRow(*screen, "probability1", "0.7");
    // The keypad still points at probability1, so the text becomes 0.79 and then 0.7 again. The
    // row data must follow the deletion, not only the typing.
    press(*screen, "9");
    screen->deleteButton()->tap();
    EXPECT_EQ(screen->inputRows()[1], (QuickStochasticsRow{"5", "0.7"}));
    calculate(*screen);
    ASSERT_EQ(host.calculations.size(), 1U);
    EXPECT_EQ(newest().latexString, "x_i = [4;5] \\\\ P(X = x_i) = [0.3;0.7]");
    EXPECT_EQ(
        newest().inputParameters,
        (Texts{
            {"event0", "4"}, {"event1", "5"}, {"probability0", "0.3"}, {"probability1", "0.7"}}));
    EXPECT_EQ(
        newest().setupParameter,
        (platform::PropertyDictionary{{"appKey", platform::PropertyValue("QS")},
                                      {"inputCalculationSelection", platform::PropertyValue(1)}}));
    // The mean is 4.7 and the variance 0.3 * 0.7 = 0.21, whose root is 0.45826.
    EXPECT_EQ(solution->solutionSteps().back().at("latexString"), "\\sigma \\approx 0.45826");
    EXPECT_TRUE(logged("kivo_calculate"));
}

// Changing to mode 0 hides the probabilities without clearing them. The record keeps both texts of
// each row with an x, so the hidden 1 comes back on restore, while the summary lists the x values
// alone.
TEST_F(QSScreenTest, SampleRecordKeepsHiddenProbabilities) {
    auto screen = showQS();
    selectMode(*screen, 1);
    typeInRow(*screen, "probability0", "1");
    selectMode(*screen, 0);
    typeInRow(*screen, "event0", "2");
    typeInRow(*screen, "event1", "4");
    calculate(*screen);
    ASSERT_EQ(host.calculations.size(), 1U);
    EXPECT_EQ(newest().latexString, "x_i = [2;4] ");
    EXPECT_EQ(
        newest().inputParameters,
        (Texts{{"event0", "2"}, {"event1", "4"}, {"probability0", "1"}, {"probability1", ""}}));
}

TEST_F(QSScreenTest, RestoreGrowsTheRowsAndSetsTheMode) {
    Calculation record;
    // Rows 1 and 2 are absent and must come back as empty rows between the filled ones. The
    // entries for row 1000 and for eventx must not add rows, so the highest accepted row, 3, makes
    // the total four.
    record.inputParameters = {{"event0", "1"},         {"probability0", "0.5"}, {"event3", "3"},
                              {"probability3", "0.5"}, {"event1000", "9"},      {"eventx", "9"}};
    record.setupParameter = {{"inputCalculationSelection", platform::PropertyValue(1)}};
    // Has to be set before the screen opens, because the screen takes over the selected record
    // while it is being shown.
    host.currentSelectedCalculation = record;
    auto screen = showQS();
    ASSERT_EQ(screen->inputRows().size(), 4U);
    EXPECT_EQ(screen->inputRows()[3], (QuickStochasticsRow{"3", "0.5"}));
    EXPECT_EQ(screen->rowField("event1")->text(), "");
    EXPECT_EQ(screen->rowField("event2")->text(), "");
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_FALSE(screen->rowField("probability3")->isHidden());
}

// There is no segment 7, so the screen stays in mode 0. The bad mode doesn't discard the rest of
// the record, and the text of event0 is still restored.
TEST_F(QSScreenTest, StoredModeOutOfRangeIsIgnored) {
    Calculation record;
    record.inputParameters = {{"event0", "1"}};
    record.setupParameter = {{"inputCalculationSelection", platform::PropertyValue(7)}};
    host.currentSelectedCalculation = record;
    auto screen = showQS();
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen->rowField("event0")->text(), "1");
}

// Inputs kept on leaving the screen include a row with a P(x) but no x, so unfinished typing isn't
// lost. Row 0 is empty in both fields and is left out.
TEST_F(QSScreenTest, DisappearingKeepsRowsWithAProbabilityOnly) {
    auto screen = showQS();
    selectMode(*screen, 1);
    typeInRow(*screen, "probability1", "1/2");
    screen->storeCurrentInputs();
    ASSERT_TRUE(host.currentCalculation);
    EXPECT_EQ(host.currentCalculation->inputParameters,
              (Texts{{"event1", ""}, {"probability1", "1/2"}}));
}

TEST_F(QSScreenTest, ClearAllKeepsTheMode) {
    auto screen = showQS();
    selectMode(*screen, 1);
    addRow(*screen);
    typeInRow(*screen, "event2", "7");
    // Fails because rows 0 and 1 are empty, which leaves error ids and marks for the clearing to
    // remove.
    calculate(*screen);
    screen->handleClearAllButton();
    loop().runUntilIdle();
    EXPECT_EQ(screen->inputRows(), QuickStochasticsFields(2));
    EXPECT_TRUE(screen->errorIdArray().empty());
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_TRUE(isNeutral(*screen->rowField("event0")));
    // With the table back at two rows, the lookup for the third one returns null.
    EXPECT_FALSE(screen->rowField("event2"));
}

} // namespace
} // namespace quarvel::testsupport
