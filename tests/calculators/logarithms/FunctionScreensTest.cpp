/*
 * Drives the two function screens the way a user does: texts are typed, the mode is switched, the
 * calculation is run, and then the fields, the solution and the history are inspected. The history
 * is the shared one, so a test that restores a record puts it there before it shows the screen,
 * and the tests that calculate read their new record back from it. PLF fills empty fields with
 * defaults, whereas EGD needs exactly one field left empty and solves for that one.
 */
#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "calculators/logarithms/EGDCalculateViewController.h"
#include "calculators/logarithms/PLFCalculateViewController.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/CalcManager.h"
#include "shell/ExampleCalculations.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using PLF = PLFCalculateViewController;
using EGD = EGDCalculateViewController;

class FunctionScreensTest : public CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        // Fixes the language so that localized texts do not depend on the machine running the
        // tests.
        platform::Strings::shared().setLanguage("en");
    }
    std::shared_ptr<PLF> showPLF() {
        // The key is set before the screen exists, so the screen is created and shown as part of
        // its own calculator; the stored record later carries this key.
        setCurrentAppKey(AppKey::PLF);
        return show(std::make_shared<PLF>());
    }
    std::shared_ptr<EGD> showEGD() {
        setCurrentAppKey(AppKey::EGD);
        return show(std::make_shared<EGD>());
    }
    // Back on the calculator tab, where the user types after seeing a solution.
    void backToInput() {
        tabs->select(1);
        loop().runUntilIdle();
    }
    void selectMode(ui::SegmentedControl& control, int mode) {
        // A calculation leaves the solution in front, so the calculator tab is selected again
        // before the segment is tapped.
        backToInput();
        control.tapSegment(mode);
    }
    // New records go to the front. The list must not be empty here, which is why the tests assert
    // its size before they call this.
    static const Calculation& newest() { return shell::CalcManager::shared().calculations.front(); }
    // A view without an image gives an empty name, so a missing picture fails the comparison
    // instead of dereferencing null.
    static std::string picture(const ui::ImageView& view) {
        return view.image() ? view.image()->name : std::string();
    }
    // The series of the solution's one chart row.
    std::size_t chartSeries() const {
        return solution->chartSteps().empty() ? 0 : solution->chartSteps().front().size();
    }
};

TEST_F(FunctionScreensTest, ScenesAreRegistered) {
    // A fresh registry holds only what registerScenes adds. The cast then checks two things at
    // once: that the name is found and that it yields the right screen type.
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<PLF>(registry.instantiate("PLFMain", "CalculateViewController")));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<EGD>(registry.instantiate("EGDMain", "CalculateViewController")));
}

TEST_F(FunctionScreensTest, PLFEmptyFieldsCalculateWithTheDefaults) {
    auto screen = showPLF();
    EXPECT_EQ(picture(*screen->modeImageView()), "plf_ui_a");
    calculate(*screen);
    ASSERT_EQ(shell::CalcManager::shared().calculations.size(), 1U);
    std::map<std::string, std::string> empty;
    for (const auto* id : {PLF::kA, PLF::kB, PLF::kC, PLF::kD, PLF::kX, PLF::kZ}) {
        empty[id] = "";
    }
    // The record keeps the texts as typed, so the fields stay empty in it although the formula
    // below already shows the default base 2.
    EXPECT_EQ(newest().inputParameters, empty);
    EXPECT_EQ(newest().latexString, "f(x) = \\log_{2}(x)");
    EXPECT_EQ(newest().setupParameter,
              (platform::PropertyDictionary{
                  {"appKey", platform::PropertyValue("PLF")},
                  {"inputCalculationSelection", platform::PropertyValue(std::int64_t{0})}}));
    EXPECT_EQ(chartSeries(), 2U);
    EXPECT_EQ(solution->manualImageName(), "plf_info");
    EXPECT_TRUE(logged("kivo_calculate"));

    // The texts stay when the form changes, and no field is ever locked.
    backToInput();
    // These texts are typed in the first form and must survive the switch to the second, where a =
    // 3 becomes the base of a power instead of a logarithm. The given x = 4 is appended after the
    // formula, not inserted into it.
    type(*screen, PLF::kA, "3");
    type(*screen, PLF::kB, "2");
    type(*screen, PLF::kC, "1");
    type(*screen, PLF::kD, "1");
    type(*screen, PLF::kZ, "2");
    type(*screen, PLF::kX, "4");
    selectMode(*screen->segmentedControl(), 1);
    EXPECT_EQ(picture(*screen->modeImageView()), "plf_ui_b");
    EXPECT_EQ(screen->field(PLF::kA)->text(), "3");
    for (const auto& field : screen->allFields()) {
        EXPECT_TRUE(field->isEnabled());
    }
    calculate(*screen);
    ASSERT_EQ(shell::CalcManager::shared().calculations.size(), 2U);
    EXPECT_EQ(newest().latexString, "f(x) = 2 \\cdot 3^{(2 x + 1)} + 1\\quad \\quad x=4");
}

TEST_F(FunctionScreensTest, PLFErrorsMarkTheirFieldAndStoreNothing) {
    auto screen = showPLF();
    // A logarithm to base 1 does not exist, because 1 raised to any power stays 1. Only the base
    // is to blame, so its neighbour stays neutral.
    type(*screen, PLF::kA, "1");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field(PLF::kA), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isNeutral(*screen->field(PLF::kB)));
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());
}

TEST_F(FunctionScreensTest, PLFRestoresTheExample) {
    // The pick has to be in place before the screen is shown, because the screen fills its fields
    // from it while it appears.
    shell::CalcManager::shared().currentSelectedCalculation =
        shell::exampleCalculation(AppKey::PLF);
    auto screen = showPLF();
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(picture(*screen->modeImageView()), "plf_ui_a");
    for (const auto& [id, text] : std::map<std::string, std::string>{{PLF::kA, "2"},
                                                                     {PLF::kB, "1"},
                                                                     {PLF::kC, "0"},
                                                                     {PLF::kD, "0"},
                                                                     {PLF::kX, "1"},
                                                                     {PLF::kZ, "1"}}) {
        EXPECT_EQ(screen->field(id)->text(), text) << id;
    }

    // A record without x restores with an empty x, in its form.
    shell::CalcManager::shared().currentSelectedCalculation =
        Calculation{{{"aTextField", "5"}},
                    "",
                    {},
                    {{"inputCalculationSelection", platform::PropertyValue(std::int64_t{1})}}};
    auto other = showPLF();
    EXPECT_EQ(picture(*other->modeImageView()), "plf_ui_b");
    EXPECT_EQ(other->field(PLF::kX)->text(), "");
    EXPECT_EQ(other->field(PLF::kA)->text(), "5");
}

TEST_F(FunctionScreensTest, EGDPlaceholderAndPictureFollowTheMode) {
    auto screen = showEGD();
    EXPECT_EQ(screen->field(EGD::kArp)->placeholder(), "a");
    EXPECT_EQ(picture(*screen->modeImageView()), "egd_ui_a");
    type(*screen, EGD::kArp, "5");
    // Mode 0 comes last because the screen starts in it: returning there proves that "a" and its
    // picture are set again, not merely left over from the start.
    for (const auto& [mode, placeholder, image] :
         std::vector<std::tuple<int, std::string, std::string>>{
             {2, "p", "egd_ui_c"}, {1, "r", "egd_ui_b"}, {0, "a", "egd_ui_a"}}) {
        selectMode(*screen->segmentedControl(), mode);
        EXPECT_EQ(screen->field(EGD::kArp)->placeholder(), placeholder);
        EXPECT_EQ(picture(*screen->modeImageView()), image);
        EXPECT_EQ(screen->field(EGD::kArp)->text(), "5");
    }
}

TEST_F(FunctionScreensTest, EGDLocksTheFourthField) {
    auto screen = showEGD();
    type(*screen, EGD::kN0, "100");
    type(*screen, EGD::kNT, "800");
    // Two of the four values are given, so two are still open and neither may be locked yet.
    // Calculating now marks both open fields orange, as a request for input, where a wrong value
    // is marked red.
    EXPECT_TRUE(screen->field(EGD::kT)->isEnabled());
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field(EGD::kArp), ui::SystemColor::SystemOrange));
    EXPECT_TRUE(isMarked(*screen->field(EGD::kT), ui::SystemColor::SystemOrange));
    EXPECT_TRUE(isNeutral(*screen->field(EGD::kN0)));
    EXPECT_TRUE(shell::CalcManager::shared().calculations.empty());

    // The third value leaves only the growth field open. It becomes the sought one and is locked,
    // so that a fourth value cannot be typed.
    type(*screen, EGD::kT, "3");
    EXPECT_FALSE(screen->field(EGD::kArp)->isEnabled());
    EXPECT_EQ(screen->field(EGD::kArp)->backgroundLayerColor(), disabledFieldBackgroundColor());
    calculate(*screen);
    ASSERT_EQ(shell::CalcManager::shared().calculations.size(), 1U);
    EXPECT_EQ(newest().inputParameters, (std::map<std::string, std::string>{{"arpTextField", ""},
                                                                            {"n0TextField", "100"},
                                                                            {"nTTextField", "800"},
                                                                            {"tTextField", "3"}}));
    // 800 / 100 = 8, and the cube root of 8 is 2.
    EXPECT_EQ(solution->solutionSteps().back().at("latexString"), "2 = a");
    EXPECT_EQ(chartSeries(), 1U);
    EXPECT_EQ(solution->manualImageName(), "egd_info");

    // Emptying one of the three unlocks the fourth.
    backToInput();
    // The delete key works on the field in focus, so the field is tapped first. Its text "3" has
    // one character, so one tap empties it.
    tapField(*screen, EGD::kT);
    screen->deleteButton()->tap();
    EXPECT_TRUE(screen->field(EGD::kArp)->isEnabled());
}

TEST_F(FunctionScreensTest, EGDRestoresTheExampleWithTheSoughtFieldLocked) {
    shell::CalcManager::shared().currentSelectedCalculation =
        shell::exampleCalculation(AppKey::EGD);
    auto screen = showEGD();
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 2);
    EXPECT_EQ(picture(*screen->modeImageView()), "egd_ui_c");
    EXPECT_EQ(screen->field(EGD::kArp)->placeholder(), "p");
    EXPECT_EQ(screen->field(EGD::kArp)->text(), "20");
    EXPECT_EQ(screen->field(EGD::kNT)->text(), "");
    EXPECT_FALSE(screen->field(EGD::kNT)->isEnabled());
    calculate(*screen);
    ASSERT_EQ(shell::CalcManager::shared().calculations.size(), 1U);
    EXPECT_EQ(newest().latexString, "N(t) = 1000 \\cdot a^{5} \\quad a = 1 + \\frac{20}{100}");
    EXPECT_EQ(newest().inputParameters.at("nTTextField"), "");
    EXPECT_EQ(newest().setupParameter.at("inputCalculationSelection"),
              platform::PropertyValue(std::int64_t{2}));

    // All four given, as a record can leave them: nothing to calculate, no field marked.
    backToInput();
    // The field is locked against typing, so the text is set directly. The value fits the others,
    // 1000 · 1.2^5 = 2488.32, yet with nothing left to seek the screen neither calculates nor adds
    // a second record.
    screen->field(EGD::kNT)->setText("2488.32");
    calculate(*screen);
    for (const auto& field : screen->allFields()) {
        EXPECT_TRUE(isNeutral(*field));
    }
    EXPECT_EQ(shell::CalcManager::shared().calculations.size(), 1U);
}

} // namespace
} // namespace quarvel::testsupport
