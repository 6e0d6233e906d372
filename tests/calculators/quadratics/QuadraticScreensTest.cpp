/*
 * Drives the PQ, AC and FQ calculator screens the way a user does: texts go into fields, a
 * calculation runs, and the test reads back the record, the field marks, the steps and the
 * analytics line. Screens come from showScreen, which sets the app key and drops the current
 * calculation first. Records live in the shared CalcManager with the newest at the front, while
 * analytics lines collect in the fixture's own list. Within one test both keep growing, so a loop
 * over rows either clears the list or compares only the newest entry.
 */
#include "../CalculatorTestSupport.h"
#include "calculators/CalculatorTable.h"
#include "calculators/quadratics/ACCalculateViewController.h"
#include "calculators/quadratics/FQCalculateViewController.h"
#include "calculators/quadratics/PQCalculateViewController.h"
#include "platform/foundation/Analytics.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/CalcManager.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

using ui::SystemColor;

class QuadraticScreenTest : public CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        platform::Strings::shared().setLanguage("en");
        // Whole event lines, to read their parameters.
        platform::Analytics::shared().setConsole([this](std::string_view line) {
            // The closing quote in the search text matters: an event whose name merely starts with
            // the same letters is not collected.
            if (line.find("\"kivo_calculate\"") != std::string_view::npos) {
                calculateEvents.emplace_back(line);
            }
        });
    }

    template <class Screen>
    std::shared_ptr<Screen> showScreen(AppKey key) {
        // Key and cleared calculation come before the screen is built, so it sees both from its
        // constructor on. Stored records and currentSelectedCalculation are left alone; the
        // restore test relies on the latter.
        setCurrentAppKey(key);
        shell::CalcManager::shared().currentCalculation.reset();
        return show(std::make_shared<Screen>());
    }

    // A solution selects its tab; the next calculation starts on the calculator tab again.
    void backToCalculator() {
        tabs->select(1);
        loop().runUntilIdle();
    }

    // Calling front() on an empty list is undefined, so a test asserts on records() before it
    // reads this. The reference points into the list and should not be kept across another
    // calculation.
    static const Calculation& lastRecord() {
        return shell::CalcManager::shared().calculations.front();
    }
    static std::size_t records() { return shell::CalcManager::shared().calculations.size(); }

    std::vector<std::string> calculateEvents;
};

TEST_F(QuadraticScreenTest, EachScreenIsTheSceneOfItsStoryboard) {
    // All three storyboards use the same scene identifier, so the storyboard name alone decides
    // which class comes back. The cast gives null for a missing scene as well as for a wrong
    // class.
    ui::SceneRegistry registry;
    calculators::registerScenes(registry);
    EXPECT_TRUE(std::dynamic_pointer_cast<PQCalculateViewController>(
        registry.instantiate("PQMain", "CalculateViewController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ACCalculateViewController>(
        registry.instantiate("ACMain", "CalculateViewController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<FQCalculateViewController>(
        registry.instantiate("FQMain", "CalculateViewController")));
}

TEST_F(QuadraticScreenTest, PQRecordsTheTypedTextsAndShowsTheSteps) {
    auto screen = showScreen<PQCalculateViewController>(AppKey::PQ);
    type(*screen, "p", "2");
    type(*screen, "q", "-3");
    calculate(*screen);

    ASSERT_EQ(records(), 1U);
    EXPECT_EQ(lastRecord().inputParameters,
              (std::map<std::string, std::string>{{"p", "2"}, {"q", "-3"}}));
    EXPECT_EQ(lastRecord().setupParameter,
              (platform::PropertyDictionary{{"appKey", platform::PropertyValue("PQ")}}));
    EXPECT_EQ(lastRecord().latexString, "p = 2 \\quad q = -3");
    EXPECT_EQ(screen->solutionSteps().size(), 11U);
    EXPECT_EQ(solution->solutionSteps(), screen->solutionSteps());
    EXPECT_EQ(tabs->selectedIndex(), 2U);
    ASSERT_EQ(calculateEvents.size(), 1U);
    // The event of this screen carries the number of steps but not the steps themselves. The quote
    // and colon in the next search keep it from matching the count, whose key begins with the same
    // letters.
    EXPECT_NE(calculateEvents[0].find("\"solutionStepsCount\":11"), std::string::npos);
    EXPECT_EQ(calculateEvents[0].find("\"solutionSteps\":"), std::string::npos);
}

TEST_F(QuadraticScreenTest, PQSummaryShowsTheModelsCoefficients) {
    struct Row {
        const char* p;
        const char* q;
        const char* summary;
    };
    // The summary follows the parsed value, not the raw text: 3/3 is written as 1, while 1/2 stays
    // a fraction.
    const Row rows[] = {
        {"1/2", "-3", "p = \\frac{1}{2} \\quad q = -3"},
        {"3/3", "2", "p = 1 \\quad q = 2"},
        // Expanded decimals are written as typed, not as the numerator alone.
        {"1.5", "0.5", "p = 1.5 \\quad q = 0.5"},
        {"1234567", "0", "p = 1234567 \\quad q = 0"},
    };
    auto screen = showScreen<PQCalculateViewController>(AppKey::PQ);
    for (const auto& row : rows) {
        backToCalculator();
        // setText replaces the whole entry, so nothing of the previous row is left in the field.
        screen->field("p")->setText(row.p);
        screen->field("q")->setText(row.q);
        calculate(*screen);
        // Records pile up over the rows, so this only guards the read of the front one. That a new
        // record was made shows in the summary, which differs from row to row.
        ASSERT_GT(records(), 0U) << row.p << " " << row.q;
        EXPECT_EQ(lastRecord().latexString, row.summary) << row.p << " " << row.q;
    }
    EXPECT_EQ(lastRecord().inputParameters.at("p"), "1234567");
}

TEST_F(QuadraticScreenTest, PQErrorsMarkTheirFieldAndRecordNothing) {
    auto screen = showScreen<PQCalculateViewController>(AppKey::PQ);
    type(*screen, "p", "2");
    // The empty q is a missing value and turns orange; the division by zero typed next turns the
    // same field red. The filled p stays neutral both times.
    calculate(*screen);
    EXPECT_TRUE(isNeutral(*screen->field("p")));
    EXPECT_TRUE(isMarked(*screen->field("q"), SystemColor::SystemOrange));

    type(*screen, "q", "4/0");
    calculate(*screen);
    EXPECT_TRUE(isNeutral(*screen->field("p")));
    EXPECT_TRUE(isMarked(*screen->field("q"), SystemColor::SystemRed));
    EXPECT_EQ(records(), 0U);
    EXPECT_TRUE(calculateEvents.empty());
    // A failed calculation must also end the calculating state, not just skip the record.
    EXPECT_FALSE(shell::isCalculating());
}

// The sign key switches the sign of the whole number wherever the cursor or selection stands.
TEST_F(QuadraticScreenTest, SignKeyTogglesTheWholeNumber) {
    struct Row {
        const char* text;
        ui::TextRange selection;
        const char* after;
        // The cursor expected after the key press, counted in characters from the start of the
        // text.
        std::int64_t cursor;
    };
    // Each selection is {location, length}. A selected part is deleted before the sign is
    // switched: "-25" with the 2 selected becomes "-5", then "5", and the cursor moves from 1 to
    // 0. With all of "25" selected nothing is left, so a lone "-" appears with the cursor behind
    // it. In "-3" with the cursor at 0 the sign goes and the cursor stays at 0 rather than turning
    // negative.
    const Row rows[] = {
        {"3", {1, 0}, "-3", 2},     {"-3", {2, 0}, "3", 1}, {"-2.5", {2, 0}, "2.5", 1},
        {"2.5", {1, 0}, "-2.5", 2}, {"-3", {0, 0}, "3", 0}, {"-25", {1, 1}, "5", 0},
        {"25", {0, 2}, "-", 1},     {"", {0, 0}, "-", 1},
    };
    auto ac = showScreen<ACCalculateViewController>(AppKey::AC);
    auto fq = showScreen<FQCalculateViewController>(AppKey::FQ);
    for (const auto& screen : {std::static_pointer_cast<FactorizationScreen>(ac),
                               std::static_pointer_cast<FactorizationScreen>(fq)}) {
        for (const auto& row : rows) {
            tapField(*screen, "b");
            screen->field("b")->setText(row.text);
            // The selection is set last, since replacing the text can move it.
            screen->field("b")->setSelectedRange(row.selection);
            press(*screen, "-");
            EXPECT_EQ(screen->field("b")->text(), row.after) << row.text;
            EXPECT_EQ(screen->field("b")->selectedRange().location, row.cursor) << row.text;
        }
    }
}

TEST_F(QuadraticScreenTest, ACMarksOnlyTheFieldTheModelNames) {
    auto screen = showScreen<ACCalculateViewController>(AppKey::AC);
    type(*screen, "a", "1");
    type(*screen, "c", "6");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field("b"), SystemColor::SystemOrange));
    EXPECT_TRUE(isNeutral(*screen->field("a")));
    EXPECT_TRUE(isNeutral(*screen->field("c")));

    // Clearing leaves a and c both empty once b is typed. Only a, the first one missing, is then
    // marked, although c is missing too.
    screen->handleClearAllButton();
    type(*screen, "b", "5");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field("a"), SystemColor::SystemOrange));
    EXPECT_TRUE(isNeutral(*screen->field("c")));
    EXPECT_EQ(records(), 0U);
}

// The same input as in the second half of the AC test, a lone b, but here both missing fields are
// marked.
TEST_F(QuadraticScreenTest, FQMarksEveryEmptyField) {
    auto screen = showScreen<FQCalculateViewController>(AppKey::FQ);
    type(*screen, "b", "5");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field("a"), SystemColor::SystemOrange));
    EXPECT_TRUE(isNeutral(*screen->field("b")));
    EXPECT_TRUE(isMarked(*screen->field("c"), SystemColor::SystemOrange));
}

TEST_F(QuadraticScreenTest, FactorisingScreensRefuseAZeroSquareTermOnA) {
    // Taking the common base class lets one check serve both screens. The mark is red rather than
    // orange because a is filled in, just not with a usable value.
    const auto check = [this](frame::CalculatorScreen& screen) {
        type(screen, "a", "0");
        type(screen, "b", "2");
        type(screen, "c", "4");
        calculate(screen);
        EXPECT_TRUE(isMarked(*screen.field("a"), SystemColor::SystemRed));
        EXPECT_TRUE(isNeutral(*screen.field("b")));
        EXPECT_TRUE(isNeutral(*screen.field("c")));
        EXPECT_EQ(records(), 0U);
    };
    // The temporary shared pointer lives until the end of the full expression, so the screen
    // outlasts the check that borrows it.
    check(*showScreen<ACCalculateViewController>(AppKey::AC));
    check(*showScreen<FQCalculateViewController>(AppKey::FQ));
}

TEST_F(QuadraticScreenTest, FactorisingScreensRecordTheirSummaryAndSendTheSteps) {
    struct Row {
        AppKey key;
        const char* a;
        const char* b;
        const char* c;
        const char* summary;
    };
    // The summary joins terms with a plus whatever their sign, hence "+ -1x", and it keeps a
    // coefficient of 1. In the last row 1/2 is set as a fraction while 0.5 stays a decimal.
    const Row rows[] = {
        {AppKey::AC, "1", "5", "6", "1x^2 + 5x + 6"},
        {AppKey::FQ, "2", "7", "3", "2x^2 + 7x + 3"},
        {AppKey::AC, "1/2", "-1", "0.5", "\\frac{1}{2}x^2 + -1x + 0.5"},
    };
    for (const auto& row : rows) {
        // Emptied for each row so that exactly one event can be expected below; the records are
        // not emptied.
        calculateEvents.clear();
        std::shared_ptr<FactorizationScreen> screen;
        if (row.key == AppKey::AC) {
            screen = showScreen<ACCalculateViewController>(row.key);
        } else {
            screen = showScreen<FQCalculateViewController>(row.key);
        }
        type(*screen, "a", row.a);
        type(*screen, "b", row.b);
        type(*screen, "c", row.c);
        calculate(*screen);
        ASSERT_GT(records(), 0U) << row.summary;
        EXPECT_EQ(lastRecord().latexString, row.summary);
        EXPECT_EQ(lastRecord().setupParameter,
                  (platform::PropertyDictionary{
                      {"appKey", platform::PropertyValue(std::string(rawValue(row.key)))}}));
        EXPECT_EQ(lastRecord().inputParameters,
                  (std::map<std::string, std::string>{{"a", row.a}, {"b", row.b}, {"c", row.c}}));
        EXPECT_FALSE(screen->solutionSteps().empty());
        ASSERT_EQ(calculateEvents.size(), 1U);
        // Unlike the PQ event, this one holds the steps as well as their count.
        EXPECT_NE(calculateEvents[0].find("\"solutionSteps\":"), std::string::npos);
        EXPECT_NE(calculateEvents[0].find("\"solutionStepsCount\":"), std::string::npos);
    }
}

TEST_F(QuadraticScreenTest, AStoredCalculationIsRestoredAndClearAllEmptiesIt) {
    // Set before the screen is shown, since that is when the stored inputs are put into the
    // fields. Only p is stored, so q has to come up empty.
    shell::CalcManager::shared().currentSelectedCalculation =
        Calculation{{{"p", "2"}}, "p = 2", {}, {}};
    auto screen = showScreen<PQCalculateViewController>(AppKey::PQ);
    EXPECT_EQ(screen->field("p")->text(), "2");
    EXPECT_EQ(screen->field("q")->text(), "");

    type(*screen, "q", "-3");
    calculate(*screen);
    // Steps must be there first, or their absence after the clear would prove nothing.
    ASSERT_FALSE(solution->solutionSteps().empty());
    screen->handleClearAllButton();
    // Lets work queued by the clear finish before its effects are read.
    loop().runUntilIdle();
    EXPECT_EQ(screen->field("p")->text(), "");
    EXPECT_EQ(screen->field("q")->text(), "");
    EXPECT_TRUE(solution->solutionSteps().empty());
    EXPECT_FALSE(shell::CalcManager::shared().currentCalculation);
}

} // namespace
} // namespace quarvel::testsupport
