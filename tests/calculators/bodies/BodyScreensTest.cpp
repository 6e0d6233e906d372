/*
 * Drives the calculators' table screens through their controls and reads back what the user would
 * see. A typical test opens a screen, types into fields by keypad, taps Calculate, and then checks
 * the rows, the error marks, the history record or the steps on the solution tab. The app key, the
 * chosen unit, the busy flag and the calculation history live outside a single screen, so the
 * order of steps matters: a history pick is made before the screen opens, and the busy flag is put
 * back after use.
 */
#include "../formula_network/FormulaTableFixture.h"
#include "calculators/bodies/BodyCalculateViewControllers.h"
#include "core/KivoFormula.h"
#include "core/KivoFormulaSymbol.h"
#include "core/KivoFormulaUnit.h"
#include "core/KivoMathOperation.h"
#include "platform/foundation/LocalizedStrings.h"
#include "shell/CalcManager.h"
#include "shell/ShellState.h"

#include <algorithm>

namespace quarvel::testsupport {
namespace {

using formula_network::FormulaTableScreen;
using formula_network::FormulaTableSettings;

// Adds two helpers to the formula table fixture: one counts labels in a view tree, the other types
// through the keypad.
class BodyScreensTest : public FormulaTableFixture {
protected:
    // The base fixture is set up first; the app key then starts as SC, and tests of other shapes
    // pass their own key when they open a screen.
    void SetUp() override {
        FormulaTableFixture::SetUp();
        setCurrentAppKey(AppKey::SC);
    }
    // Walks the tree depth first, adding one for a label whose whole text equals the given text. A
    // view that is no label counts zero itself, but its children are still searched. The view must
    // not be null, as its subviews are read without a check.
    static int countLabels(const std::shared_ptr<ui::View>& view, const std::string& text) {
        const auto label = std::dynamic_pointer_cast<ui::Label>(view);
        int found = label && label->text() == text ? 1 : 0;
        for (const auto& child : view->subviews()) {
            found += countLabels(child, text);
        }
        return found;
    }

    // Each entry is the title of one key, so 400 is typed as "4", "0", "0". The field is tapped
    // first so that the keys reach it. Nothing is cleared here: to replace a value, a test has to
    // delete the old text first.
    static void typeByKeypad(frame::CalculatorScreen& screen, const std::string& id,
                             const std::vector<std::string>& keys) {
        tapField(screen, id);
        for (const auto& title : keys) {
            press(screen, title);
        }
    }
};

TEST_F(BodyScreensTest, SphereScreenStartsWithItsSeventeenRows) {
    auto screen = open<SCCalculateViewController>(AppKey::SC);
    // Keys are in character order, so capitals come before small letters and "Grad" stands ahead
    // of "alpha".
    EXPECT_EQ(rowKeys(*screen),
              (std::vector<std::string>{"A", "A_A", "A_D", "A_S", "Grad", "O", "U", "V", "alpha",
                                        "beta", "d", "h", "h_d", "l", "r", "rad", "s"}));
    auto& table = *screen->inputTableView();
    EXPECT_EQ(screen->heightForRow(table, {0, 3}), 80);
    EXPECT_EQ(table.headerTitle(0), "Fill in your given numbers:");
    EXPECT_EQ(screen->decimalSlider()->value(), 2.0F);
    EXPECT_EQ(screen->decimalNumberLabel()->text(), "2");
    EXPECT_EQ(screen->decimalTitleLabel()->text(), "Decimal places:");
    EXPECT_EQ(screen->unitButton()->title(), "m");
    // Tags count every key in ascending order from 10; the field's identifier is its key.
    EXPECT_EQ(screen->field("alpha")->tag(), 18);
    // alpha is the ninth key, index 8, so its tag is 10 + 8 = 18, and the cell in row 8 carries
    // the same number.
    EXPECT_EQ(table.cellForRow({0, 8})->tag(), 18);
    // Each row has an entry from the start, before anything is typed; an empty field is an entry
    // without a value, not a missing key.
    EXPECT_EQ(screen->backupFields().size(), 17U);
    EXPECT_TRUE(screen->isCatalogueAvailable());
}

TEST_F(BodyScreensTest, CatalogueKeyedScreensTakeTheirRowsFromTheSymbols) {
    auto screen = open<FOACCalculateViewController>(AppKey::FOAC);
    EXPECT_EQ(rowKeys(*screen), (std::vector<std::string>{"G_1", "G_2", "M", "O", "V", "alpha",
                                                          "d_1", "d_2", "h", "r_1", "r_2", "s"}));
}

TEST_F(BodyScreensTest, SearchNarrowsTheRowsAndKeepsTheValues) {
    auto screen = open<SCCalculateViewController>(AppKey::SC);
    struct Case {
        const char* text;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"RAD", {"Grad", "r", "rad"}}, // key or name, any letter case
        {"chord", {"s"}},
        {"zzz", {}},
    };
    // All searches run on the same screen. "chord" finds s although "RAD" had just hidden it, so
    // each search starts from the full set of rows and not from those still shown.
    for (const auto& c : cases) {
        screen->searchBar()->typeText(c.text);
        EXPECT_EQ(rowKeys(*screen), c.rows) << c.text;
    }
    // A lone space does not narrow the table, and the rows lost to "zzz" come back.
    screen->searchBar()->typeText(" ");
    EXPECT_EQ(rowKeys(*screen).size(), 17U);

    // The value is typed while only part of the table is shown. It must survive the change of rows
    // in both places, the stored entry and the field's text.
    screen->searchBar()->typeText("radius");
    typeByKeypad(*screen, "r", {"3"});
    screen->searchBar()->typeText("");
    EXPECT_EQ(rowKeys(*screen).size(), 17U);
    EXPECT_EQ(screen->backupFields().at("r"), "3");
    EXPECT_EQ(screen->field("r")->text(), "3");
}

TEST_F(BodyScreensTest, ChosenUnitRenamesEveryUnitLabelOnEveryTableScreen) {
    auto screen = open<SCCalculateViewController>(AppKey::SC);
    const auto cm = unitIndex("cm");
    ASSERT_TRUE(cm);
    screen->selectUnit(*cm);
    EXPECT_EQ(screen->unitButton()->title(), "cm");
    auto* cell =
        dynamic_cast<ValueInputTableViewCell*>(screen->inputTableView()->cellForRow({0, 0}).get());
    ASSERT_NE(cell, nullptr);
    // Row 0 is the area A, so the unit label must show the chosen length unit squared, not just
    // the plain name.
    EXPECT_EQ(cell->unitLabel()->latex(), "\\mathrm{cm}^{2}");

    // The pyramid screen opens with cm although the unit was picked on the sphere screen: the
    // choice is shared, not held by one screen.
    auto later = open<PMCalculateViewController>(AppKey::PM);
    EXPECT_EQ(later->unitButton()->title(), "cm");
    later->selectUnit(*unitIndex("m"));
    EXPECT_EQ(later->unitButton()->title(), "m");
}

// A screen set up later takes nothing from one still open: each calculates on its own shape's
// catalogues, with the unit picked when Calculate is tapped.
TEST_F(BodyScreensTest, OpenScreensKeepTheirOwnCatalogues) {
    auto cone = open<CCCalculateViewController>(AppKey::CC);
    auto pyramid = open<PMCalculateViewController>(AppKey::PM);
    EXPECT_NE(cone->catalogues().formulas, pyramid->catalogues().formulas);
    pyramid->selectUnit(*unitIndex("cm"));

    // The pyramid was opened last, so the app key is set back to the cone's before the cone is
    // used.
    setCurrentAppKey(AppKey::CC);
    typeByKeypad(*cone, "r", {"3"});
    typeByKeypad(*cone, "h", {"4"});
    calculate(*cone);
    ASSERT_FALSE(errorOf(*cone)) << *errorOf(*cone);
    const auto& history = shell::CalcManager::shared().calculations;
    ASSERT_EQ(history.size(), 1U);
    // The cm was picked on the pyramid screen, yet the cone's record carries it. Values are listed
    // by key, h before r, whatever the typing order.
    EXPECT_EQ(history[0].latexString, " h = 4\\,\\mathrm{cm}, r = 3\\,\\mathrm{cm}");
}

TEST_F(BodyScreensTest, SliderChoosesPlacesOrNoRounding) {
    struct Case {
        float value;
        const char* label;
        int places;
        bool noRounding;
    };
    // The fraction is dropped, not rounded: 4.7 gives 4. At 5 the places are 0, just as at 0.0, so
    // only noRounding tells "do not round" from "round to whole numbers".
    const std::vector<Case> cases = {
        {4.7F, "4", 4, false}, {5.0F, "∞", 0, true}, {0.0F, "0", 0, false}, {2.0F, "2", 2, false}};
    auto screen = open<SCCalculateViewController>(AppKey::SC);
    for (const auto& c : cases) {
        screen->decimalSlider()->slide(c.value);
        EXPECT_EQ(screen->decimalNumberLabel()->text(), c.label) << c.value;
        const auto choice = formula_network::decimalChoice(c.value);
        EXPECT_EQ(choice.decimalPlaces, c.places) << c.value;
        EXPECT_EQ(choice.noRounding, c.noRounding) << c.value;
    }
}

// One message for a failed Calculate, however many rows it names; every one of them is marked,
// also when a reload configures the rows again.
TEST_F(BodyScreensTest, AFailureIsReportedOnceAndMarksEveryRow) {
    auto screen = open<SCCalculateViewController>(AppKey::SC);
    calculate(*screen);
    EXPECT_EQ(errorOf(*screen), "notEnoughInputValues");
    // Nothing has been typed, so all 17 rows are at fault.
    EXPECT_EQ(screen->errorTagArray()->size(), 17U);
    EXPECT_EQ(count("kivo_got_error"), 1);
    screen->applySearchText("");
    EXPECT_EQ(count("kivo_got_error"), 1);
    for (const auto& field : screen->allFields()) {
        // Missing input is marked orange; a value that is itself refused, like the 400 degrees
        // below, is marked red.
        EXPECT_TRUE(isMarked(*field, ui::SystemColor::SystemOrange))
            << field->accessibilityIdentifier();
    }
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());

    // The next Calculate removes the marks before it runs.
    typeByKeypad(*screen, "alpha", {"4", "0", "0"});
    calculate(*screen);
    // Only alpha is named now, and r has lost its orange mark, so marks from the earlier failure
    // do not pile up.
    EXPECT_EQ(screen->errorTagArray(), std::vector<int>{18});
    EXPECT_TRUE(isMarked(*screen->field("alpha"), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isNeutral(*screen->field("r")));
}

// Too little to compute anything: one message for the 23 rows at fault. A base edge
// far longer than the side edge is no pyramid: the steps say so instead of asking for input.
TEST_F(BodyScreensTest, PyramidWithoutResultReportsOnce) {
    auto screen = open<PMCalculateViewController>(AppKey::PM);
    typeByKeypad(*screen, "a", {"6"});
    calculate(*screen);
    EXPECT_EQ(errorOf(*screen), "notEnoughInputValues");
    EXPECT_EQ(screen->errorTagArray()->size(), 23U);
    EXPECT_EQ(count("kivo_got_error"), 1);

    // The side edge runs from a base corner to the apex, so it must be longer than half the base
    // diagonal. With a = 6 that half is already more than 3, and s = 1 cannot reach.
    typeByKeypad(*screen, "s", {"1"});
    calculate(*screen);
    EXPECT_FALSE(errorOf(*screen));
    // Still one from the first Calculate: an implausible shape goes to the solution steps and is
    // not reported as an input error.
    EXPECT_EQ(count("kivo_got_error"), 1);
    ASSERT_FALSE(solution->solutionSteps().empty());
    EXPECT_EQ(solution->solutionSteps().front().at("messageString"), "Implausible results");
    EXPECT_EQ(solution->solutionSteps().back().at("title"), "Calculation was aborted");
}

TEST_F(BodyScreensTest, PyramidRulesMarkTheirRows) {
    auto screen = open<PMCalculateViewController>(AppKey::PM);
    typeByKeypad(*screen, "a", {"0"});
    calculate(*screen);
    // Six capital keys (G, M, M_a, M_b, O, V) come before a, which gives it index 6 and tag 16.
    EXPECT_EQ(screen->errorTagArray(), std::vector<int>{16});
    EXPECT_TRUE(isMarked(*screen->field("a"), ui::SystemColor::SystemRed));

    // alpha + beta must exceed 90: both fields are at fault.
    tapField(*screen, "a");
    // The field holds the single digit 0, so one delete empties it and the 4 replaces it instead
    // of being appended.
    screen->deleteButton()->tap();
    press(*screen, "4");
    typeByKeypad(*screen, "alpha", {"3", "0"});
    typeByKeypad(*screen, "beta", {"3", "0"});
    calculate(*screen);
    EXPECT_EQ(errorOf(*screen), "symbolRuleError");
    // 30 + 30 = 60 breaks the rule. The tags are alpha's 17 and beta's 19; b lies between them
    // with 18 and stays unmarked.
    EXPECT_EQ(screen->errorTagArray(), (std::vector<int>{17, 19}));
}

TEST_F(BodyScreensTest, SuccessRecordsTheTypedValuesAndShowsTheSteps) {
    auto screen = open<SCCalculateViewController>(AppKey::SC);
    typeByKeypad(*screen, "r", {"3"});
    typeByKeypad(*screen, "alpha", {"6", "0"});
    calculate(*screen);
    ASSERT_FALSE(errorOf(*screen)) << *errorOf(*screen);
    const auto& history = shell::CalcManager::shared().calculations;
    ASSERT_EQ(history.size(), 1U);
    // The record holds just the typed values, none of the computed ones.
    EXPECT_EQ(history[0].inputParameters,
              (std::map<std::string, std::string>{{"alpha", "60"}, {"r", "3"}}));
    EXPECT_EQ(history[0].latexString, " \\alpha = 60^{\\circ}, r = 3\\,\\mathrm{m}");
    // The steps are handed to the solution tab and are not stored with the record.
    EXPECT_TRUE(history[0].solutionSteps.empty());
    EXPECT_EQ(history[0].setupParameter,
              (platform::PropertyDictionary{{"appKey", platform::PropertyValue("SC")}}));
    EXPECT_EQ(tabs->selectedIndex(), 2U);
    // Two typed values give two input steps: the first row is 80 high, the next 50.
    EXPECT_EQ(solution->configuredRowHeight(), (std::map<int, double>{{0, 80}, {1, 50}}));
    EXPECT_EQ(solution->solutionSteps().back().at("title"), "Finished");
    EXPECT_TRUE(logged("kivo_calculate"));
    EXPECT_FALSE(shell::isCalculating());
}

// A record stored before summaries carried their units reads and reopens as before and keeps
// its summary; the calculation made from it is recorded with units.
TEST_F(BodyScreensTest, AnOldRecordKeepsItsSummary) {
    const Calculation old{{{"alpha", "60"}, {"r", "3"}},
                          " \\alpha = 60, r = 3",
                          {},
                          {{"appKey", platform::PropertyValue("SC")}}};
    shell::CalcManager::shared().insertCalculation(old);
    // The reload makes the comparison below use a record that has been through storage, not the
    // object just inserted.
    shell::CalcManager::reloadShared();
    auto& history = shell::CalcManager::shared();
    ASSERT_EQ(history.calculations.size(), 1U);
    EXPECT_EQ(history.calculations[0].latexString, old.latexString);
    // The pick has to be in place before the screen opens, because the screen fills its fields
    // from it on opening.
    history.currentSelectedCalculation = history.calculations[0];
    history.saveCurrentSelectedCalculation();

    auto screen = open<SCCalculateViewController>(AppKey::SC);
    EXPECT_EQ(screen->field("r")->text(), "3");
    calculate(*screen);
    ASSERT_EQ(history.calculations.size(), 2U);
    // The newest record comes first; the old one moves to index 1 with its summary untouched.
    EXPECT_EQ(history.calculations[0].latexString, " \\alpha = 60^{\\circ}, r = 3\\,\\mathrm{m}");
    EXPECT_EQ(history.calculations[1].latexString, old.latexString);
}

TEST_F(BodyScreensTest, RowHeightsSkipTheMessagesAtTheTop) {
    auto screen = open<SCCalculateViewController>(AppKey::SC);
    // 270 degrees: the base angle of the triangle comes out negative, so the steps end early
    // with one "Attention" message above the three input steps.
    typeByKeypad(*screen, "r", {"3"});
    // The base angle is (180 - 270) / 2 = -45 degrees.
    typeByKeypad(*screen, "alpha", {"2", "7", "0"});
    // A sphere of radius 3 has the volume 4 · π · 27 / 3, about 113.1, so this third value agrees
    // with r apart from rounding.
    typeByKeypad(*screen, "V", {"1", "1", "3"});
    calculate(*screen);
    ASSERT_FALSE(errorOf(*screen)) << *errorOf(*screen);
    ASSERT_EQ(solution->solutionSteps().front().at("title"), "Attention");
    // The message takes row 0 and gets no entry, so the heights of the three input steps start at
    // row 1.
    EXPECT_EQ(solution->configuredRowHeight(), (std::map<int, double>{{1, 80}, {2, 50}, {3, 50}}));
}

TEST_F(BodyScreensTest, HistoryPickIsRestoredAndUnknownKeysIgnored) {
    auto& history = shell::CalcManager::shared();
    // Two sources are set up: the picked record with r and an unknown key, and the kept inputs
    // with d. Only the pick may fill the fields.
    history.currentSelectedCalculation = Calculation{{{"r", "3"}, {"zz", "1"}}, "", {}, {}};
    history.saveCurrentSelectedCalculation();
    history.currentCalculation = Calculation{{{"d", "9"}}, "", {}, {}};

    auto screen = open<SCCalculateViewController>(AppKey::SC);
    EXPECT_EQ(screen->field("r")->text(), "3");
    EXPECT_EQ(screen->backupFields().at("r"), "3");
    EXPECT_FALSE(screen->backupFields().contains("zz"));
    EXPECT_EQ(screen->field("d")->text(), "") << "the kept inputs are not restored";
    // A pick is used once: it is gone from memory and from the key-value store, so it cannot fill
    // another screen.
    EXPECT_FALSE(history.currentSelectedCalculation);
    EXPECT_FALSE(platform::KeyValueStore::standard().contains("CurrentSelectedCalculation"));

    // Leaving keeps the typed texts only.
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    ASSERT_TRUE(history.currentCalculation);
    // Leaving replaces the kept inputs as a whole: the earlier d = 9 is gone, and empty fields are
    // not recorded.
    EXPECT_EQ(history.currentCalculation->inputParameters,
              (std::map<std::string, std::string>{{"r", "3"}}));
}

TEST_F(BodyScreensTest, ClearAllEmptiesTheTableUnlessBusy) {
    auto screen = open<CCCalculateViewController>(AppKey::CC);
    typeByKeypad(*screen, "r", {"0"});
    calculate(*screen);
    ASSERT_EQ(screen->errorTagArray()->size(), 1U);
    screen->searchBar()->typeText("r");

    // While the flag is set, Clear All still removes the error marks but leaves the typed value
    // and the search text alone.
    shell::setCalculating(true);
    screen->clearAllButton()->tap();
    shell::setCalculating(false);
    EXPECT_TRUE(screen->errorTagArray()->empty());
    EXPECT_EQ(screen->backupFields().at("r"), "0");
    EXPECT_EQ(screen->searchBar()->text(), "r");

    screen->clearAllButton()->tap();
    // The entry stays in the table without a value; at() would throw if the key had been erased.
    EXPECT_EQ(screen->backupFields().at("r"), std::nullopt);
    EXPECT_EQ(screen->field("r")->text(), "");
    EXPECT_EQ(screen->searchBar()->text(), "");
    EXPECT_EQ(rowKeys(*screen).size(), 12U);
    // Both taps are counted, including the one made while busy.
    EXPECT_EQ(count("tapped_clear"), 2);
}

TEST_F(BodyScreensTest, KeypadAndDeleteKeepTheValueTable) {
    auto screen = open<SCCalculateViewController>(AppKey::SC);
    // The minus key switches the sign at the front of the text instead of appending: "5" becomes
    // "-5" with the cursor behind both characters, and a second press gives "5" again.
    typeByKeypad(*screen, "r", {"5", "-"});
    EXPECT_EQ(screen->field("r")->text(), "-5");
    EXPECT_EQ(screen->field("r")->selectedRange().location, 2);
    press(*screen, "-");
    EXPECT_EQ(screen->backupFields().at("r"), "5");
    press(*screen, "π");
    EXPECT_EQ(screen->backupFields().at("r"), "5π");
    // Two taps remove "π" and then "5". The π must go in one piece although it takes two bytes in
    // UTF-8.
    screen->deleteButton()->tap();
    screen->deleteButton()->tap();
    EXPECT_EQ(screen->field("r")->text(), "");
    EXPECT_EQ(screen->backupFields().at("r"), std::nullopt);
    EXPECT_TRUE(screen->backupFields().contains("r"));
    // While a calculation runs the keys do nothing.
    shell::setCalculating(true);
    press(*screen, "7");
    shell::setCalculating(false);
    EXPECT_EQ(screen->backupFields().at("r"), std::nullopt);
}

// A table screen whose settings name a symbol catalogue that does not exist, to reach the state in
// which no rows can be built.
class MissingCatalogueScreen : public FormulaTableScreen {
public:
    MissingCatalogueScreen()
        : FormulaTableScreen(FormulaTableSettings{
              "Sphere", "f_sphereCalculator", "s_noSuchCatalogue", {}, "", 140, {}}) {}
};

TEST_F(BodyScreensTest, AMissingCatalogueShowsNoRowsAndTurnsCalculateOff) {
    auto sphere = open<SCCalculateViewController>(AppKey::SC); // another shape's symbols stay
    auto screen = open<MissingCatalogueScreen>(AppKey::CC);
    EXPECT_TRUE(rowKeys(*screen).empty());
    EXPECT_FALSE(screen->isCatalogueAvailable());
    const auto message = platform::Strings::shared().localized("catalogueUnavailable");
    EXPECT_FALSE(screen->calculateButton()->isEnabled());
    // Even when Calculate is triggered here, no run starts: there is no list of error tags at all,
    // and the busy flag stays off.
    calculate(*screen);
    EXPECT_FALSE(screen->errorTagArray());
    EXPECT_FALSE(shell::isCalculating());
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    // Work queued by the appearance is run to its end before the labels are counted.
    loop().runUntilIdle();
    EXPECT_EQ(countLabels(shownWindow->rootViewController()->view(), message), 1);
    // A second appearance must not add another message; the count covers the whole window, so a
    // duplicate would make it 2.
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    EXPECT_EQ(countLabels(shownWindow->rootViewController()->view(), message), 1) << "shown once";
}

} // namespace
} // namespace quarvel::testsupport
