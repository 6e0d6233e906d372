/*
 * Drives the three probability calculator screens as a user would, by typing, switching modes and
 * calculating, and checks fields, pictures, marks, records and charts. A successful calculation
 * shows up in two places: as a record in the shared CalcManager and as chart rows in the fixture's
 * solution. To test reopening, pick stores a record as the selected calculation, and the screen
 * opened next has to restore it, so pick must come before open.
 */
#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "calculators/probability/BDCalculateViewController.h"
#include "calculators/probability/BECalculateViewController.h"
#include "calculators/probability/BEFCalculateViewController.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "presentation/ColorManager.h"
#include "presentation/Palette.h"
#include "shell/CalcManager.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using BE = BECalculateViewController;
using BEF = BEFCalculateViewController;
using BD = BDCalculateViewController;
using Texts = std::map<std::string, std::string>;

class ProbabilityScreenTest : public CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        // The placeholder checks compare English words such as "Success". Setting the language
        // after the base set-up means nothing done there can replace it.
        platform::Strings::shared().setLanguage("en");
    }
    // The app key is set before the screen is constructed and shown, so the screen already finds
    // its own calculator as the current one.
    template <class Screen>
    std::shared_ptr<Screen> open(AppKey key) {
        setCurrentAppKey(key);
        return show(std::make_shared<Screen>());
    }
    // Runs the loop until idle after the tap, so that work the tap has queued is done before a
    // test looks at the screen.
    void selectMode(frame::CalculatorScreen& screen, int mode) {
        screen.segmentedControl()->tapSegment(mode);
        loop().runUntilIdle();
    }
    // Reads the front of the shared list, so a calculation must have been recorded before the
    // call. The reference points into that list and is no copy.
    static const Calculation& newest() { return shell::CalcManager::shared().calculations.front(); }
    // Builds a record under the same keys that a calculated one is checked for below. Without a
    // mode the selection entry is left out, as in the record of a calculator that has no modes.
    static void pick(const Texts& texts, const char* key, std::optional<std::int64_t> mode) {
        Calculation record;
        record.inputParameters = texts;
        record.setupParameter = {{"appKey", platform::PropertyValue(key)}};
        if (mode) {
            record.setupParameter.emplace("inputCalculationSelection",
                                          platform::PropertyValue(*mode));
        }
        shell::CalcManager::shared().currentSelectedCalculation = record;
    }
    // An empty name stands for a view without an image, so a missing picture fails the comparison
    // and isn't dereferenced.
    static std::string picture(const ProbabilityScreen& screen) {
        const auto& image = screen.modeImageView()->image();
        return image ? image->name : std::string();
    }
    // True just when a tap on the dot could type: the button exists, takes touches, is fully
    // opaque and is shown. A dimmed button counts as not typing.
    static bool dotTypes(const ProbabilityScreen& screen) {
        const auto dot = screen.dotButton();
        return dot && dot->isUserInteractionEnabled() && dot->alpha() == 1.0 && !dot->isHidden();
    }
    // Takes the ratio of the first chart in a row. An empty row gives 0.0 and isn't skipped, so
    // the list keeps one entry per row and a missing chart shows up in the comparison.
    std::vector<double> chartRatios() const {
        std::vector<double> ratios;
        for (const auto& row : solution->chartSteps()) {
            ratios.push_back(row.empty() ? 0.0 : row.front()->frameRatio);
        }
        return ratios;
    }
};

TEST_F(ProbabilityScreenTest, ScenesAreRegistered) {
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    // The three scenes share one controller identifier and differ by scene name, so the casts
    // check that each name yields its own class.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<BE>(registry.instantiate("BEMain", "CalculateViewController")));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<BEF>(registry.instantiate("BEFMain", "CalculateViewController")));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<BD>(registry.instantiate("BDMain", "CalculateViewController")));
}

TEST_F(ProbabilityScreenTest, BernoulliExperimentStartsInCountsMode) {
    auto screen = open<BE>(AppKey::BE);
    EXPECT_EQ(screen->allIds(), (std::vector<std::string>{"pTextField", "qTextField"}));
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen->field(BE::kP)->placeholder(), "Success");
    EXPECT_EQ(screen->field(BE::kQ)->placeholder(), "Failure");
    // The dot button and the symbol stack trade places by mode: counts need no decimal point, so
    // the dot is hidden here and shown in mode 1.
    EXPECT_TRUE(screen->dotButton()->isHidden());
    EXPECT_FALSE(screen->symbolStackView()->isHidden());
    EXPECT_EQ(picture(*screen), "be_ui_a");
    // Both counts are needed: typing one leaves the other enabled.
    type(*screen, BE::kP, "3");
    EXPECT_TRUE(screen->field(BE::kQ)->isEnabled());
}

// The two modes share their fields but not their meaning: "3" successes would be no valid p. Both
// directions of the switch therefore have to empty them.
TEST_F(ProbabilityScreenTest, BernoulliModeSwitchEmptiesBothFields) {
    auto screen = open<BE>(AppKey::BE);
    type(*screen, BE::kP, "3");
    type(*screen, BE::kQ, "4");
    selectMode(*screen, 1);
    EXPECT_EQ(screen->field(BE::kP)->text(), "");
    EXPECT_EQ(screen->field(BE::kQ)->text(), "");
    EXPECT_EQ(screen->field(BE::kP)->placeholder(), "p");
    EXPECT_EQ(screen->field(BE::kQ)->placeholder(), "q");
    EXPECT_FALSE(screen->dotButton()->isHidden());
    EXPECT_TRUE(screen->symbolStackView()->isHidden());
    EXPECT_EQ(picture(*screen), "be_ui_b");
    // One of p and q: once one holds text the other is disabled.
    type(*screen, BE::kP, "0.3");
    EXPECT_FALSE(screen->field(BE::kQ)->isEnabled());
    // q was disabled because p held "0.3". Emptying p on the way back has to enable q again, or
    // the second count could not be typed.
    selectMode(*screen, 0);
    EXPECT_EQ(screen->field(BE::kP)->text(), "");
    EXPECT_TRUE(screen->field(BE::kQ)->isEnabled());
}

// 1.5 lies outside 0 to 1. The empty q is no error of its own, since one of the two is enough in
// this mode.
TEST_F(ProbabilityScreenTest, BernoulliProbabilityOutOfRangeMarksOnlyItsField) {
    auto screen = open<BE>(AppKey::BE);
    selectMode(*screen, 1);
    type(*screen, BE::kP, "1.5");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field(BE::kP), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isNeutral(*screen->field(BE::kQ)));
}

TEST_F(ProbabilityScreenTest, BernoulliProbabilityIsRecordedAndReopened) {
    auto screen = open<BE>(AppKey::BE);
    selectMode(*screen, 1);
    type(*screen, BE::kQ, "0.25");
    calculate(*screen);
    // Fatal, because newest() reads the front of this list.
    ASSERT_EQ(shell::CalcManager::shared().calculations.size(), 1U);
    // The field left blank is recorded with an empty text and not left out.
    EXPECT_EQ(newest().inputParameters, (Texts{{"pTextField", ""}, {"qTextField", "0.25"}}));
    EXPECT_EQ(newest().latexString, "q = 0.25");
    EXPECT_EQ(
        newest().setupParameter,
        (platform::PropertyDictionary{{"appKey", platform::PropertyValue("BE")},
                                      {"inputCalculationSelection", platform::PropertyValue(1)}}));
    // Three chart rows, the last with a frame ratio of 5.0 where the others have 1.0.
    EXPECT_EQ(chartRatios(), (std::vector<double>{1.0, 1.0, 5.0}));
    EXPECT_EQ(tabs->selectedIndex(), 2U);
    EXPECT_TRUE(logged("kivo_calculate"));

    // Tapping a segment empties the fields, so this also checks that restoring mode 1 doesn't wipe
    // the restored "0.25". The rule that a filled q disables p has to hold after reopening too.
    pick(newest().inputParameters, "BE", 1);
    auto reopened = open<BE>(AppKey::BE);
    EXPECT_EQ(reopened->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_EQ(reopened->field(BE::kQ)->text(), "0.25");
    EXPECT_EQ(reopened->field(BE::kP)->text(), "");
    EXPECT_FALSE(reopened->field(BE::kP)->isEnabled());
}

TEST_F(ProbabilityScreenTest, BernoulliErrorsMarkBothFields) {
    auto screen = open<BE>(AppKey::BE);
    // With 0 successes and 0 failures there are no trials to take a probability from, so both
    // fields are at fault and nothing may be recorded.
    type(*screen, BE::kP, "0");
    type(*screen, BE::kQ, "0");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field(BE::kP), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isMarked(*screen->field(BE::kQ), ui::SystemColor::SystemRed));
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());
    // The failed calculation left no record to reopen, so one is made by hand.
    pick({{"pTextField", "5"}, {"qTextField", "2"}}, "BE", 0);
    auto reopened = open<BE>(AppKey::BE);
    EXPECT_EQ(reopened->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(reopened->field(BE::kP)->text(), "5");
    EXPECT_EQ(reopened->field(BE::kQ)->text(), "2");
}

TEST_F(ProbabilityScreenTest, BernoulliFormulaTypesDecimalsOnlyInP) {
    auto screen = open<BEF>(AppKey::BEF);
    EXPECT_EQ(screen->allIds(),
              (std::vector<std::string>{"kTextField", "nTextField", "pTextField"}));
    EXPECT_FALSE(screen->segmentedControl());
    EXPECT_EQ(picture(*screen), "bef_ui");
    EXPECT_FALSE(screen->manualButton());
    // k and n are whole numbers, so the dot must stop typing once one of them is tapped and work
    // again for p.
    for (const char* id : {BEF::kK, BEF::kN}) {
        tapField(*screen, id);
        EXPECT_FALSE(dotTypes(*screen)) << id;
    }
    tapField(*screen, BEF::kP);
    EXPECT_TRUE(dotTypes(*screen));
}

TEST_F(ProbabilityScreenTest, BernoulliFormulaShowsTheTreeUpToTenTrials) {
    auto screen = open<BEF>(AppKey::BEF);
    type(*screen, BEF::kK, "3");
    // 10 is the last number of trials with a tree: it gives three chart rows with the tree in the
    // third, while 11 gives two rows.
    type(*screen, BEF::kN, "10");
    type(*screen, BEF::kP, "0.5");
    calculate(*screen);
    ASSERT_EQ(solution->chartSteps().size(), 3U);
    EXPECT_TRUE(std::dynamic_pointer_cast<BernoulliDistributionTreeChartData>(
        solution->chartSteps()[2].front()));
    // This screen has no segmented control, so its record holds the app key and no mode entry.
    EXPECT_EQ(newest().setupParameter,
              (platform::PropertyDictionary{{"appKey", platform::PropertyValue("BEF")}}));
    EXPECT_EQ(newest().latexString, "p = 0.5 \\quad k = 3 \\quad n = 10");

    screen = open<BEF>(AppKey::BEF);
    // Just n is changed on this second screen; the check relies on k 3 and p 0.5 being there
    // already.
    screen->field(BEF::kN)->setText("11");
    calculate(*screen);
    EXPECT_EQ(solution->chartSteps().size(), 2U);
}

TEST_F(ProbabilityScreenTest, BernoulliFormulaErrorsMarkTheirFields) {
    auto screen = open<BEF>(AppKey::BEF);
    // k 5 with n 3 is a conflict between two fields, so both are marked and p stays neutral.
    type(*screen, BEF::kK, "5");
    type(*screen, BEF::kN, "3");
    type(*screen, BEF::kP, "0.5");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field(BEF::kK), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isMarked(*screen->field(BEF::kN), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isNeutral(*screen->field(BEF::kP)));
    // A negative k is wrong by itself. The second calculation also has to clear the mark that n
    // still carries from the first.
    screen->field(BEF::kK)->setText("-1");
    screen->field(BEF::kN)->setText("3");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field(BEF::kK), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isNeutral(*screen->field(BEF::kN)));
    EXPECT_TRUE(logged("kivo_got_error"));
}

// Unlike the Bernoulli experiment, the fields keep their meaning in the modes shown here, so the
// texts must survive the switch.
TEST_F(ProbabilityScreenTest, BinomialDistributionKeepsTextsAcrossModes) {
    auto screen = open<BD>(AppKey::BD);
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(picture(*screen), "bd_ui_a");
    type(*screen, BD::kK, "1");
    type(*screen, BD::kN, "2");
    type(*screen, BD::kP, "0.5");
    selectMode(*screen, 1);
    EXPECT_EQ(picture(*screen), "bd_ui_b");
    EXPECT_EQ(screen->field(BD::kK)->text(), "1");
    EXPECT_EQ(screen->field(BD::kP)->text(), "0.5");
    tapField(*screen, BD::kN);
    EXPECT_FALSE(dotTypes(*screen));
    calculate(*screen);
    // The mode shows in the recorded formula too: mode 1 adds X > k after the three values.
    EXPECT_EQ(newest().latexString, "p = 0.5 \\quad k = 1 \\quad n = 2 \\quad X > k");
    EXPECT_EQ(newest().inputParameters,
              (Texts{{"kTextField", "1"}, {"nTextField", "2"}, {"pTextField", "0.5"}}));
    EXPECT_EQ(
        newest().setupParameter,
        (platform::PropertyDictionary{{"appKey", platform::PropertyValue("BD")},
                                      {"inputCalculationSelection", platform::PropertyValue(1)}}));
    EXPECT_EQ(chartRatios(), (std::vector<double>{1.0, 1.0}));

    pick(newest().inputParameters, "BD", 1);
    auto reopened = open<BD>(AppKey::BD);
    EXPECT_EQ(reopened->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_EQ(picture(*reopened), "bd_ui_b");
    EXPECT_EQ(reopened->field(BD::kN)->text(), "2");
}

TEST_F(ProbabilityScreenTest, ChartsTakeThePaletteColours) {
    // The palette is applied before the screen opens and calculates, so its colours are in force
    // when the charts are built.
    applyThemePalette(AppKey::BD);
    auto screen = open<BD>(AppKey::BD);
    screen->field(BD::kK)->setText("1");
    screen->field(BD::kN)->setText("3");
    screen->field(BD::kP)->setText("0.5");
    calculate(*screen);
    // Fatal, since the next statement indexes the first row.
    ASSERT_EQ(solution->chartSteps().size(), 2U);
    const auto histogram =
        std::dynamic_pointer_cast<HistogramChartData>(solution->chartSteps()[0].front());
    ASSERT_TRUE(histogram);
    // The order is easy to swap: the first data set takes c4 and the second c3.
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].hexColor, ColorManager::hexString(palette::c4()));
    EXPECT_EQ(histogram->dataSetWithColorTheme[1].hexColor, ColorManager::hexString(palette::c3()));
}

} // namespace
} // namespace quarvel::testsupport
