/*
 * Drives the calculator screens for the right, isosceles and arbitrary triangle through their
 * controls, from typed inputs to the solution steps and the recorded history. A test opens a
 * screen for an app key, types into fields by key and calls calculate; then solution holds the
 * steps, or errorOf gives the refusal. A record placed in the shared CalcManager has to be there
 * before the screen opens, because the screen fills its fields from it while opening. After a
 * solved calculation a test goes back to the input tab before it changes anything. Expected titles
 * are English texts, so the fixture fixes the language.
 */
#include "../formula_network/FormulaTableFixture.h"
#include "calculators/CalculatorTable.h"
#include "calculators/plane_geometry/TriangleCalculateViewControllers.h"
#include "core/KivoFormulaUnit.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/CalcManager.h"
#include "shell/ExampleCalculations.h"
#include "shell/ShellState.h"

#include <algorithm>

namespace quarvel::testsupport {
namespace {

using formula_network::FormulaTableScreen;

class TriangleScreensTest : public FormulaTableFixture {
protected:
    // The base fixture is set up first and the language is switched afterwards, because the tests
    // compare step titles such as "Angle gamma" and search for the word "hypotenuse".
    void SetUp() override {
        FormulaTableFixture::SetUp();
        platform::Strings::shared().setLanguage("en");
    }
    // Asks the table for its cells as a display would, from section 0 in row order, so the tags
    // come from the drawn rows and follow a search or a switch of the row set.
    static std::vector<int> rowTags(FormulaTableScreen& screen) {
        std::vector<int> tags;
        auto& table = *screen.inputTableView();
        for (int row = 0; row < screen.numberOfRows(table, 0); ++row) {
            tags.push_back(table.cellForRow({0, row})->tag());
        }
        return tags;
    }
    // Leaves the solution for the input tab and lets the queued work of the tab change finish, so
    // that the next slider move or calculation meets a settled screen.
    void backToInput() {
        tabs->select(1);
        loop().runUntilIdle();
    }
    // Returns a reference to the live list, not a copy: a record made after the call is visible
    // through it. A test that wants to change a record copies it first.
    static const std::vector<Calculation>& history() {
        return shell::CalcManager::shared().calculations;
    }
};

// The cast to the concrete controller is the real check: a scene registered under the wrong
// storyboard, or not at all, gives a null pointer and fails here.
TEST_F(TriangleScreensTest, TheScenesAreRegisteredUnderTheirStoryboards) {
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    EXPECT_TRUE(std::dynamic_pointer_cast<RTCalculateViewController>(
        registry.instantiate("RTMain", "CalculateViewController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ITCalculateViewController>(
        registry.instantiate("ITMain", "CalculateViewController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ATCalculateViewController>(
        registry.instantiate("ATMain", "CalculateViewController")));
}

// Keys sort by character code, so capitals come before small letters and "_" before small letters:
// "A_a" precedes "U", and "a" precedes "alpha".
TEST_F(TriangleScreensTest, RowsInAscendingKeyOrderWithTheirTags) {
    auto right = open<RTCalculateViewController>(AppKey::RT);
    EXPECT_EQ(rowKeys(*right),
              (std::vector<std::string>{"A", "A_a", "A_b", "U", "U_a", "U_b", "a", "alpha", "b",
                                        "beta", "c", "c_a", "c_b", "gamma_a", "gamma_b", "h"}));
    // A tag is 10 plus the row number. The sixteen rows run from 10 to 25, and "alpha" in row 7
    // gets 17. With the eighteen isosceles rows, "alpha" is in row 9 and gets 19. Adding a key
    // moves the tags of the rows sorted after it.
    EXPECT_EQ(rowTags(*right).front(), 10);
    EXPECT_EQ(rowTags(*right).back(), 25);
    EXPECT_EQ(right->field("alpha")->tag(), 17);
    EXPECT_TRUE(right->isCatalogueAvailable());
    EXPECT_FALSE(right->keyButton("π")); // digits, ".", "-", "/" only
    EXPECT_TRUE(right->keyButton("/"));

    auto arbitrary = open<ATCalculateViewController>(AppKey::AT);
    EXPECT_EQ(rowKeys(*arbitrary), (std::vector<std::string>{"A", "U", "a", "alpha", "b", "beta",
                                                             "c", "gamma", "h_a", "h_b", "h_c"}));
    auto isosceles = open<ITCalculateViewController>(AppKey::IT);
    EXPECT_EQ(rowKeys(*isosceles).size(), 18U);
    EXPECT_EQ(isosceles->field("alpha")->tag(), 19);
    EXPECT_FALSE(isosceles->triangleSwitch()->isOn());
}

// The word is part of no key, so the three rows are found by their names. The second search
// replaces the text of the first, and both must give the same rows.
TEST_F(TriangleScreensTest, SearchMatchesKeysAndNamesInAnyCase) {
    auto screen = open<RTCalculateViewController>(AppKey::RT);
    screen->searchBar()->typeText("HYPOTENUSE");
    const auto upper = rowKeys(*screen);
    screen->searchBar()->typeText("hypotenuse");
    EXPECT_EQ(rowKeys(*screen), upper);
    EXPECT_EQ(upper, (std::vector<std::string>{"c", "c_a", "c_b"}));
}

TEST_F(TriangleScreensTest, TheFirstStartExampleIsRecordedWithItsRowHeights) {
    // The example has to be selected before open, since the field for a is expected to be filled
    // without typing.
    shell::CalcManager::shared().currentSelectedCalculation = shell::exampleCalculation(AppKey::AT);
    auto screen = open<ATCalculateViewController>(AppKey::AT);
    EXPECT_EQ(screen->field("a")->text(), "5");
    calculate(*screen);
    ASSERT_FALSE(errorOf(*screen)) << *errorOf(*screen);
    EXPECT_NE(solution->solutionSteps().front().at("title"), "Attention");
    EXPECT_EQ(solution->configuredRowHeight(), (std::map<int, double>{{0, 80}, {1, 50}, {2, 50}}));
    EXPECT_EQ(solution->manualImageName(), std::optional<std::string>("at_info"));
    ASSERT_EQ(history().size(), 1U);
    EXPECT_EQ(history()[0].inputParameters,
              (std::map<std::string, std::string>{{"a", "5"}, {"b", "8"}, {"c", "7"}}));
    EXPECT_EQ(history()[0].latexString,
              " a = 5\\,\\mathrm{m}, b = 8\\,\\mathrm{m}, c = 7\\,\\mathrm{m}");
    EXPECT_EQ(history()[0].setupParameter,
              (platform::PropertyDictionary{{"appKey", platform::PropertyValue("AT")}}));
    // The sides 5, 8 and 7 are chosen for a whole angle: cos(gamma) = (25 + 64 - 49) / (2 · 5 · 8)
    // = 0.5, so gamma is 60 degrees exactly and the text uses "=" rather than "\\approx".
    const auto gamma =
        std::find_if(solution->solutionSteps().begin(), solution->solutionSteps().end(),
                     [](const SolutionStep& step) { return step.at("title") == "Angle gamma"; });
    ASSERT_NE(gamma, solution->solutionSteps().end());
    EXPECT_NE(gamma->at("latexString").find("= 60^{\\circ}"), std::string::npos);
}

TEST_F(TriangleScreensTest, TheSliderChoosesThePlacesOfTheResults) {
    auto screen = open<ATCalculateViewController>(AppKey::AT);
    type(*screen, "a", "5");
    type(*screen, "b", "8");
    type(*screen, "c", "7");
    // A position between two marks is cut, not rounded: 4.6 gives 4 places.
    screen->decimalSlider()->slide(4.6F);
    EXPECT_EQ(screen->decimalNumberLabel()->text(), "4");
    calculate(*screen);
    // Looks the step up anew at each call, because the second calculation replaces the solution.
    // Without such a step it returns an empty text, which makes the search fail and prints nothing
    // as the found text.
    const auto alphaStep = [this] {
        for (const auto& step : solution->solutionSteps()) {
            if (step.at("title") == "Angle alpha") {
                return step.at("latexString");
            }
        }
        return std::string();
    };
    EXPECT_NE(alphaStep().find("\\approx 38.2132"), std::string::npos) << alphaStep();
    backToInput();
    // The end position 5 is shown as "∞" and gives ten places. For a = 5, cos(alpha) = (64 + 49 -
    // 25) / 112, so alpha is 38.2132107017; the "^" in the expected text makes sure that no
    // further digit follows.
    screen->decimalSlider()->slide(5.0F);
    EXPECT_EQ(screen->decimalNumberLabel()->text(), "∞");
    calculate(*screen);
    EXPECT_NE(alphaStep().find("\\approx 38.2132107017^"), std::string::npos) << alphaStep();
}

TEST_F(TriangleScreensTest, TheChosenUnitLabelsRowsAndResults) {
    auto screen = open<RTCalculateViewController>(AppKey::RT);
    const auto cm = unitIndex("cm");
    ASSERT_TRUE(cm);
    // The unit labels the numbers and converts nothing: the field still reads "3" after the
    // calculation.
    screen->selectUnit(*cm);
    EXPECT_EQ(screen->unitButton()->title(), "cm");
    type(*screen, "a", "3");
    type(*screen, "b", "4");
    calculate(*screen);
    EXPECT_NE(solution->solutionSteps().front().at("latexString").find("cm"), std::string::npos);
    EXPECT_EQ(screen->field("a")->text(), "3");
}

// Follows one screen through two refusals. Empty input marks all fields orange as missing; a right
// triangle with alpha = 90 marks its field red as wrong, and the orange marks of the first refusal
// must be gone by then.
TEST_F(TriangleScreensTest, OneReportPerCalculateForTheRowsAtFault) {
    auto screen = open<RTCalculateViewController>(AppKey::RT);
    calculate(*screen);
    EXPECT_EQ(errorOf(*screen), "notEnoughInputValues");
    EXPECT_EQ(count("kivo_got_error"), 1);
    for (const auto& field : screen->allFields()) {
        EXPECT_TRUE(isMarked(*field, ui::SystemColor::SystemOrange))
            << field->accessibilityIdentifier();
    }
    // Drawing the rows again colours them again, without another report.
    screen->applySearchText("");
    EXPECT_EQ(count("kivo_got_error"), 1);

    type(*screen, "alpha", "90");
    calculate(*screen);
    EXPECT_EQ(count("kivo_got_error"), 2);
    EXPECT_EQ(screen->errorTagArray(), std::vector<int>{17});
    EXPECT_TRUE(isMarked(*screen->field("alpha"), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isNeutral(*screen->field("a")));
    EXPECT_TRUE(history().empty());
}

TEST_F(TriangleScreensTest, KeptInputsComeBackWithoutForeignKeys) {
    // "zz" belongs to no triangle and "h_a" to other triangles than the right one, whose altitude
    // has the key "h". Both must be dropped when the screen takes over the kept inputs.
    shell::CalcManager::shared().currentCalculation =
        Calculation{{{"a", "3"}, {"zz", "1"}, {"h_a", "2"}}, "", {}, {}};
    auto screen = open<RTCalculateViewController>(AppKey::RT);
    EXPECT_EQ(screen->backupFields().at("a"), "3");
    EXPECT_FALSE(screen->backupFields().contains("zz"));
    EXPECT_FALSE(screen->backupFields().contains("h_a"));
    type(*screen, "b", "4");
    // The inputs are kept when the screen disappears, so the call has to come before the second
    // screen is opened.
    screen->viewWillDisappear(false);
    auto again = open<RTCalculateViewController>(AppKey::RT);
    EXPECT_EQ(again->field("b")->text(), "4");
    again->clearAllButton()->tap();
    // Clearing empties the value but leaves the key in the map; at() would throw if the key had
    // been removed.
    EXPECT_FALSE(again->backupFields().at("a"));
    EXPECT_EQ(again->searchBar()->text(), "");
}

TEST_F(TriangleScreensTest, TheIsoscelesSwitchChangesTheRowsRulesAndHelp) {
    auto screen = open<ITCalculateViewController>(AppKey::IT);
    type(*screen, "a", "5");
    type(*screen, "gamma", "90");
    calculate(*screen);
    // The refusal carries its limit after "§". On the acute rows gamma has to stay below 90, so 90
    // itself is refused; tag 23 is gamma in row 13.
    EXPECT_EQ(errorOf(*screen), "mustBeLessThanX§90");
    EXPECT_EQ(screen->errorTagArray(), std::vector<int>{23});

    // The switch empties the fields, and the nine remaining rows are numbered from 10 again, so
    // gamma moves from tag 23 to 15. The same inputs that were refused above are then accepted, as
    // 90 is allowed here.
    screen->triangleSwitch()->toggle();
    EXPECT_TRUE(screen->isObtuse());
    EXPECT_TRUE(logged("tapped_clear"));
    EXPECT_EQ(rowKeys(*screen), (std::vector<std::string>{"A", "U", "a", "alpha", "c", "gamma",
                                                          "h_c", "r_a", "r_i"}));
    EXPECT_EQ(rowTags(*screen), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(screen->field("a")->text(), "");
    EXPECT_EQ(screen->helpImage(), "isoscelesTriangleCalculation_stumpf");

    type(*screen, "a", "5");
    type(*screen, "gamma", "90");
    calculate(*screen);
    ASSERT_FALSE(errorOf(*screen)) << *errorOf(*screen);
    EXPECT_EQ(solution->manualImageName(),
              std::optional<std::string>("isoscelesTriangleCalculation_stumpf"));
    ASSERT_EQ(history().size(), 1U);
    EXPECT_EQ(history()[0].setupParameter.at("inputCalculationSelection"),
              platform::PropertyValue(true));

    // The record reopens on the obtuse rows; a key of the other set stays out.
    auto record = history()[0];
    record.inputParameters["a_S"] = "1";
    shell::CalcManager::shared().currentSelectedCalculation = record;
    auto reopened = open<ITCalculateViewController>(AppKey::IT);
    EXPECT_TRUE(reopened->triangleSwitch()->isOn());
    EXPECT_EQ(rowKeys(*reopened).size(), 9U);
    EXPECT_EQ(reopened->field("gamma")->text(), "90");
    EXPECT_FALSE(reopened->backupFields().contains("a_S"));
    // The field of a key that is not among the rows can still be asked for; it must be empty, or
    // the value from the other set would have slipped in.
    EXPECT_EQ(reopened->field("a_S")->text(), "");
}

TEST_F(TriangleScreensTest, TheFirstStartExamplesOfTheRightAndIsoscelesTriangleSolve) {
    // A base pointer holds either screen, so the checks below are shared. The loop opens a new
    // screen for each key after selecting its example.
    for (const auto key : {AppKey::RT, AppKey::IT}) {
        shell::CalcManager::shared().currentSelectedCalculation = shell::exampleCalculation(key);
        std::shared_ptr<FormulaTableScreen> screen;
        if (key == AppKey::RT) {
            screen = open<RTCalculateViewController>(key);
        } else {
            screen = open<ITCalculateViewController>(key);
        }
        calculate(*screen);
        ASSERT_FALSE(errorOf(*screen)) << *errorOf(*screen);
        EXPECT_NE(solution->solutionSteps().front().at("title"), "Attention");
        EXPECT_EQ(solution->solutionSteps().back().at("title"), "Finished");
    }
}

// A catalogue whose formulas name a key without symbol ("x") or a condition that does not read.
class UnfitCatalogueScreen : public FormulaTableScreen {
public:
    // Names a catalogue that lies in the test data, so this screen can be opened only while the
    // resource root points there.
    UnfitCatalogueScreen()
        : FormulaTableScreen(formula_network::FormulaTableSettings{"Unfit Triangle",
                                                                   "f_unfitTriangle",
                                                                   "s_unfitTriangle",
                                                                   {"a", "b", "c"},
                                                                   "",
                                                                   140,
                                                                   {}}) {}
};

TEST_F(TriangleScreensTest, FormulasThatDoNotFitTheSymbolsTurnCalculateOff) {
    auto& resources = platform::Resources::shared();
    const auto root = resources.root();
    // The root is changed just for the time of open, in which the catalogue is read, and put back
    // before the checks, because the resources are shared with the other tests.
    resources.setRoot(QUARVEL_TEST_DATA "/calculators");
    auto screen = open<UnfitCatalogueScreen>(AppKey::RT);
    resources.setRoot(root);
    EXPECT_FALSE(screen->isCatalogueAvailable());
    EXPECT_FALSE(screen->calculateButton()->isEnabled());
    // Calculate on the disabled screen must leave no trace: no record, and no calculation left
    // marked as running.
    calculate(*screen);
    EXPECT_TRUE(history().empty());
    EXPECT_FALSE(shell::isCalculating());
}

} // namespace
} // namespace quarvel::testsupport
