/*
 * Drives the SCT and UC input screens the way a user would: text is typed, segments and keys are
 * tapped, a calculation is run, and the record at the front of the host's history is compared with
 * the expected inputs, LaTeX and setup values. Reopening goes through the host's
 * currentSelectedCalculation. A screen that accepts the record fills its fields from it and
 * empties that slot, while a record it does not accept stays where it is.
 */
#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "calculators/trigonometry/SCTCalculateViewController.h"
#include "calculators/trigonometry/UCCalculateViewController.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/ExampleCalculations.h"

namespace quarvel::testsupport {
namespace {

using SCT = SCTCalculateViewController;
using UC = UCCalculateViewController;

class TrigonometryScreensTest : public CalculatorFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, so the English setting made after it is the one in force
        // when a test body starts.
        CalculatorFixture::SetUp();
        platform::Strings::shared().setLanguage("en");
    }
    std::shared_ptr<SCT> showSCT() { return open(AppKey::SCT, std::make_shared<SCT>(host)); }
    std::shared_ptr<UC> showUC() { return open(AppKey::UC, std::make_shared<UC>(host)); }
    // Selects tab 1 and drains the loop, so that work queued by the switch is done before a test
    // touches the input screen again.
    void backToInput() {
        tabs->select(1);
        loop().runUntilIdle();
    }
    // The newest record is at the front. Callers first assert the history size, because front() on
    // an empty container is undefined.
    const Calculation& newest() const { return host.calculations.front(); }
    std::size_t historySize() const { return host.calculations.size(); }
    // A missing key gives false here and in keyOff alike, so the two are not opposites: expecting
    // either one to be true also proves that the key exists.
    static bool keyOn(frame::CalculatorScreen& screen, const std::string& title) {
        const auto key = screen.keyButton(title);
        return key && key->isUserInteractionEnabled() && key->alpha() == 1.0;
    }
    // Both signs are needed, no interaction and half opacity. A key that is dimmed but still
    // tappable satisfies neither helper.
    static bool keyOff(frame::CalculatorScreen& screen, const std::string& title) {
        const auto key = screen.keyButton(title);
        return key && !key->isUserInteractionEnabled() && key->alpha() == 0.5;
    }
};

TEST_F(TrigonometryScreensTest, ScenesAreRegistered) {
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    // Both scenes use the identifier "CalculateViewController", so the first argument alone
    // decides which class is built. The cast gives null, and the check fails, if the wrong one
    // comes back.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<SCT>(registry.instantiate("SCTMain", "CalculateViewController")));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<UC>(registry.instantiate("UCMain", "CalculateViewController")));
}

TEST_F(TrigonometryScreensTest, SCTEmptyFieldsRecordTheDefaults) {
    auto screen = showSCT();
    EXPECT_EQ(screen->functionLabel()->text(), "f(x) = a ‧ sin(b ‧ x)");
    calculate(*screen);
    ASSERT_EQ(historySize(), 1U);
    // Nothing was typed, yet a, b and k are recorded as 1, 1 and 0. An empty x gets no entry and
    // shows only as the question mark in the LaTeX.
    EXPECT_EQ(newest().inputParameters,
              (std::map<std::string, std::string>{{"a", "1"}, {"b", "1"}, {"k", "0"}}));
    EXPECT_EQ(newest().latexString, "a = 1 \\quad b = 1 \\quad k = 0 \\quad x = ?");
    // The stored selection is the segment index: 0 for the untouched sine here, 2 once the tangent
    // segment is tapped in the next test.
    EXPECT_EQ(newest().setupParameter,
              (platform::PropertyDictionary{
                  {"appKey", platform::PropertyValue("SCT")},
                  {"inputCalculationSelection", platform::PropertyValue(std::int64_t{0})}}));
    EXPECT_EQ(solution->manualImageName(), "sct_info");
    EXPECT_EQ(solution->chartSteps().size(), 1U);
    EXPECT_TRUE(logged("kivo_calculate"));
    // The collector and the fraction mode are left clean for the next calculation.
}

TEST_F(TrigonometryScreensTest, SCTTangentWithXReopensFromTheHistory) {
    auto screen = showSCT();
    screen->segmentedControl()->tapSegment(2);
    EXPECT_EQ(screen->trigonometricType(), TrigonometricType::tan);
    EXPECT_EQ(screen->functionLabel()->text(), "f(x) = a ‧ tan(b ‧ x)");
    type(*screen, "a", "2");
    type(*screen, "x", "1/2");
    calculate(*screen);
    ASSERT_EQ(historySize(), 1U);
    EXPECT_EQ(newest().inputParameters, (std::map<std::string, std::string>{
                                            {"a", "2"}, {"b", "1"}, {"k", "0"}, {"x", "1/2"}}));
    EXPECT_EQ(newest().latexString, "a = 2 \\quad b = 1 \\quad k = 0 \\quad x = \\frac{1}{2}");
    EXPECT_EQ(newest().setupParameter.at("inputCalculationSelection"),
              platform::PropertyValue(std::int64_t{2}));

    // The record has to be in the host before the screen opens, since that is when it is restored.
    // The function comes back from the stored index 2, and x as the typed text 1/2 rather than as
    // 0.5.
    host.currentSelectedCalculation = newest();
    auto reopened = showSCT();
    EXPECT_EQ(reopened->segmentedControl()->selectedSegmentIndex(), 2);
    EXPECT_EQ(reopened->functionLabel()->text(), "f(x) = a ‧ tan(b ‧ x)");
    EXPECT_EQ(reopened->field("x")->text(), "1/2");
    EXPECT_FALSE(host.currentSelectedCalculation);
}

TEST_F(TrigonometryScreensTest, SCTRestoresOnlyItsOwnRecords) {
    // A record of another calculator, or with a function the screen does not have, stays.
    for (const auto& record :
         {shell::exampleCalculation(AppKey::UC),
          Calculation{{{"a", "5"}},
                      "",
                      {},
                      {{"appKey", platform::PropertyValue("SCT")},
                       {"inputCalculationSelection", platform::PropertyValue(std::int64_t{7})}}}}) {
        // The first record is turned down for its appKey, the second for selection 7 although its
        // appKey fits. Its a = 5 must not reach the field, so a refusal covers the whole record
        // and not just the function.
        host.currentSelectedCalculation = record;
        auto screen = showSCT();
        EXPECT_EQ(screen->field("a")->text(), "");
        EXPECT_EQ(screen->trigonometricType(), TrigonometricType::sin);
    }
    // As the screen of no calculator it takes and keeps nothing.
    host.currentSelectedCalculation = shell::exampleCalculation(AppKey::SCT);
    // If the placeholder read the kept inputs, this 4 would show in its field; if it took or
    // overwrote them, the 4 would be gone from the host.
    host.currentCalculation = Calculation{{{"a", "4"}}, "", {}, {}};
    // With no calculator chosen, the screen leaves both slots alone, even though setAppKey gives
    // it SCT below.
    host.chosen.reset();
    auto placeholder = std::make_shared<SCT>(host);
    placeholder->setAppKey(AppKey::SCT);
    show(placeholder);
    EXPECT_EQ(placeholder->field("a")->text(), "");
    EXPECT_TRUE(host.currentSelectedCalculation);
    ASSERT_TRUE(host.currentCalculation);
    EXPECT_EQ(host.currentCalculation->inputParameters.at("a"), "4");

    // The example of the calculator restores in the sine.
    auto screen = showSCT();
    // The example is still in the host only because the placeholder left it there. This screen
    // restores it and then empties the slot.
    EXPECT_EQ(screen->field("k")->text(), "-1");
    EXPECT_EQ(screen->field("x")->text(), "3");
    EXPECT_FALSE(host.currentSelectedCalculation);
}

TEST_F(TrigonometryScreensTest, SCTKeptInputsComeBackWithoutTheFunction) {
    auto screen = showSCT();
    screen->segmentedControl()->tapSegment(1);
    type(*screen, "b", "3");
    // Leaving the screen is what keeps the inputs; no calculation is run here. The kept inputs
    // bring back b = 3 but not the tapped segment, so the new screen starts in the sine.
    screen->viewWillDisappear(false);
    auto again = showSCT();
    EXPECT_EQ(again->field("b")->text(), "3");
    EXPECT_EQ(again->trigonometricType(), TrigonometricType::sin);
}

TEST_F(TrigonometryScreensTest, SCTKIsAWholeNumber) {
    auto screen = showSCT();
    tapField(*screen, "k");
    // Which keys are on depends on the field being edited. Minus stays on for k, which may be
    // negative as in the example's -1, and moving to x has to turn the other three on again.
    for (const auto* title : {"π", ".", "/"}) {
        EXPECT_TRUE(keyOff(*screen, title)) << title;
    }
    EXPECT_TRUE(keyOn(*screen, "-"));
    tapField(*screen, "x");
    for (const auto* title : {"π", ".", "/"}) {
        EXPECT_TRUE(keyOn(*screen, title)) << title;
    }
}

TEST_F(TrigonometryScreensTest, SCTErrorMarksTheFieldAndClearAllKeepsTheFunction) {
    auto screen = showSCT();
    screen->segmentedControl()->tapSegment(2);
    // The keys let 1/0 be entered; it fails only when calculated. Then no record is added, and b
    // is marked while a stays neutral.
    type(*screen, "b", "1/0");
    calculate(*screen);
    EXPECT_EQ(historySize(), 0U);
    EXPECT_FALSE(isNeutral(*screen->field("b")));
    EXPECT_TRUE(isNeutral(*screen->field("a")));

    // The next calculation starts from neutral fields.
    tapField(*screen, "b");
    // Three deletes remove the three characters of 1/0. The empty b then falls back to its
    // default, so this run succeeds and gives the first record.
    screen->deleteButton()->tap();
    screen->deleteButton()->tap();
    screen->deleteButton()->tap();
    calculate(*screen);
    EXPECT_TRUE(isNeutral(*screen->field("b")));
    EXPECT_EQ(historySize(), 1U);

    backToInput();
    // Clearing empties the four texts but leaves the segment, so the tangent picked at the start
    // outlasts both the error and the clearing.
    screen->handleClearAllButton();
    for (const auto* id : {"a", "b", "k", "x"}) {
        EXPECT_EQ(screen->field(id)->text(), "") << id;
    }
    EXPECT_EQ(screen->trigonometricType(), TrigonometricType::tan);
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 2);
}

TEST_F(TrigonometryScreensTest, UCDegreesRecordAndReopen) {
    auto screen = showUC();
    type(*screen, "α", "45");
    // The two UC fields exclude each other: text in one disables the other. Hence only α is
    // recorded, and b appears as the question mark in the LaTeX.
    EXPECT_FALSE(screen->field("b")->isEnabled());
    calculate(*screen);
    ASSERT_EQ(historySize(), 1U);
    EXPECT_EQ(newest().inputParameters, (std::map<std::string, std::string>{{"α", "45"}}));
    EXPECT_EQ(newest().latexString, "\\alpha = 45^{\\circ} \\quad b = ?");
    EXPECT_EQ(newest().setupParameter,
              (platform::PropertyDictionary{{"appKey", platform::PropertyValue("UC")}}));
    EXPECT_EQ(solution->chartSteps().size(), 3U);
    EXPECT_EQ(solution->manualImageName(), "uc_info");

    host.currentSelectedCalculation = newest();
    auto reopened = showUC();
    EXPECT_EQ(reopened->field("α")->text(), "45");
    EXPECT_EQ(reopened->field("b")->text(), "");
    // Nothing was typed on this screen, so the lock on b has to follow from the restored text in
    // α.
    EXPECT_FALSE(reopened->field("b")->isEnabled());
    EXPECT_FALSE(host.currentSelectedCalculation);
}

TEST_F(TrigonometryScreensTest, UCRadiansWithPi) {
    auto screen = showUC();
    tapField(*screen, "b");
    EXPECT_TRUE(keyOn(*screen, "π"));
    press(*screen, "π");
    EXPECT_FALSE(screen->field("α")->isEnabled());
    calculate(*screen);
    ASSERT_EQ(historySize(), 1U);
    EXPECT_EQ(newest().inputParameters, (std::map<std::string, std::string>{{"b", "π"}}));
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // LaTeX has this prefix. The next check rules out an unanswered b without fixing how π is
    // typeset.
    EXPECT_EQ(newest().latexString.rfind("\\alpha = ?^{\\circ} \\quad b = ", 0), 0U);
    EXPECT_NE(newest().latexString, "\\alpha = ?^{\\circ} \\quad b = ?");
}

TEST_F(TrigonometryScreensTest, UCFieldsEnablingKeysAndErrors) {
    auto screen = showUC();
    tapField(*screen, "α");
    // α is in degrees and has no π key, while b, in radians, has one.
    EXPECT_TRUE(keyOff(*screen, "π"));
    press(*screen, "3");
    EXPECT_FALSE(screen->field("b")->isEnabled());
    // Deleting the only character empties α and frees b again, which leaves both fields empty for
    // the calculation below.
    screen->deleteButton()->tap();
    EXPECT_TRUE(screen->field("b")->isEnabled());

    // Unlike SCT, UC has no defaults to fall back on: with both fields empty nothing is recorded
    // and both are marked.
    calculate(*screen);
    EXPECT_EQ(historySize(), 0U);
    EXPECT_FALSE(isNeutral(*screen->field("α")));
    EXPECT_FALSE(isNeutral(*screen->field("b")));

    type(*screen, "α", "1");
    backToInput();
    screen->handleClearAllButton();
    EXPECT_EQ(screen->field("α")->text(), "");
    EXPECT_TRUE(screen->field("b")->isEnabled());
    EXPECT_TRUE(screen->field("α")->isEnabled());
}

} // namespace
} // namespace quarvel::testsupport
