/*
 * Drives the simple-fraction and reduce-fraction screens as a user would and checks what comes out
 * at the other end. A case puts a screen up through one of the two show helpers, enters texts,
 * starts the calculation, then reads the last step's LaTeX, the marks on the fields, the history
 * or the logged events. The app key, the history and the picked record are shared state, so a
 * record has to be picked before the screen that restores it is shown. Reduce-fraction cases
 * calculate through calculateInBackground, simple-fraction cases through the inherited calculate.
 */
#include "FractionScreenFixture.h"
#include "calculators/fractions/KivoReduceFraction.h"
#include "calculators/fractions/RFCalculateViewController.h"
#include "calculators/fractions/SFCCalculateViewController.h"
#include "core/KivoMathOperation.h"
#include "platform/foundation/Analytics.h"
#include "platform/foundation/BackgroundQueue.h"
#include "shell/CalcManager.h"
#include "shell/ExampleCalculations.h"
#include "shell/ShellState.h"

namespace quarvel::testsupport {
namespace {

class FractionScreensTest : public FractionScreenFixture {
protected:
    // The queue has to run dry first and the loop after it, so that what the finished work sends
    // back is handled before the checks. With the two waits swapped, a case could read the screen
    // before its result arrived.
    void calculateInBackground(frame::CalculatorScreen& screen) {
        screen.calculateButton()->tap();
        platform::BackgroundQueue::global().waitUntilIdle();
        loop().runUntilIdle();
    }
    std::shared_ptr<SFCCalculateViewController> showSimpleFraction() {
        // The key is set before the screen is built; the record of a later calculation is expected
        // to carry it in setupParameter.
        setCurrentAppKey(AppKey::SFC);
        return show(std::make_shared<SFCCalculateViewController>());
    }
    std::shared_ptr<RFCalculateViewController> showReduceFraction() {
        setCurrentAppKey(AppKey::RF);
        return show(std::make_shared<RFCalculateViewController>());
    }
};

TEST_F(FractionScreensTest, SimpleFractionFromTheKeypadToTheHistory) {
    auto screen = showSimpleFraction();
    EXPECT_EQ(screen->signLabel()->text(), "+");
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    type(*screen, "a", "1");
    type(*screen, "b", "5");
    type(*screen, "c", "4");
    type(*screen, "d", "7");
    calculate(*screen);

    // 1/5 + 4/7 = 7/35 + 20/35 = 27/35. The decimal value does not end, so it is rounded to ten
    // places and follows \approx instead of an equals sign.
    EXPECT_EQ(lastLatex(*screen),
              "\\frac{1}{5} + \\frac{4}{7} = \\frac{27}{35} \\approx 0.7714285714");
    EXPECT_EQ(solution->solutionSteps(), screen->solutionSteps());
    ASSERT_EQ(history().size(), 1U);
    EXPECT_EQ(history()[0].inputParameters,
              (std::map<std::string, std::string>{{"a", "1"}, {"b", "5"}, {"c", "4"}, {"d", "7"}}));
    // The summary keeps the question, not the result. The operator is recorded in this text alone,
    // as inputParameters holds just the four fields.
    EXPECT_EQ(history()[0].latexString, "\\frac{1}{5} + \\frac{4}{7} = ?");
    EXPECT_EQ(history()[0].setupParameter,
              (platform::PropertyDictionary{{"appKey", platform::PropertyValue("SFC")}}));
    EXPECT_TRUE(logged("kivo_calculate"));
}

TEST_F(FractionScreensTest, TheChosenOperatorIsShownAndUsed) {
    auto screen = showSimpleFraction();
    // Segments count from 0: 0 shows +, 2 shows ⋅ and 3 shows :, and operatorType gives the same
    // number.
    screen->segmentedControl()->tapSegment(3);
    EXPECT_EQ(screen->signLabel()->text(), ":");
    EXPECT_EQ(screen->operatorType(), 3);
    for (const auto& [id, text] : std::vector<std::pair<std::string, std::string>>{
             {"a", "6"}, {"b", "1"}, {"c", "4"}, {"d", "1"}}) {
        type(*screen, id, text);
    }
    calculate(*screen);
    // The quotient of 6 and 4 is expected as the decimal 1.5 over 1, not as 3/2.
    EXPECT_EQ(lastLatex(*screen), "\\frac{6}{1} : \\frac{4}{1} = \\frac{1.5}{1} = 1.5");
    tabs->select(1);
    loop().runUntilIdle();
    screen->segmentedControl()->tapSegment(2);
    EXPECT_EQ(screen->signLabel()->text(), "⋅");
    // The sign key toggles the sign of the whole entry.
    tapField(*screen, "a");
    press(*screen, "-");
    EXPECT_EQ(screen->field("a")->text(), "-6");
    press(*screen, "-");
    EXPECT_EQ(screen->field("a")->text(), "6");
}

TEST_F(FractionScreensTest, SimpleFractionErrorsMarkTheirFields) {
    auto screen = showSimpleFraction();
    // Two faults at once: c stays empty and b is 0. The missing value is reported first, in
    // orange, and the zero stays unmarked until c is filled.
    type(*screen, "a", "1");
    type(*screen, "b", "0");
    type(*screen, "d", "7");
    calculate(*screen);
    EXPECT_TRUE(isMarked(*screen->field("c"), ui::SystemColor::SystemOrange));
    EXPECT_TRUE(isNeutral(*screen->field("b")));

    type(*screen, "c", "4");
    calculate(*screen);
    // With 1/0 + 4/7 complete the zero is found. Red marks a wrong value, orange a missing one,
    // and the old mark on c has to go.
    EXPECT_TRUE(isMarked(*screen->field("b"), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isNeutral(*screen->field("c")));
    // Neither refused attempt may leave a record or a calculate event, and the calculating flag
    // has to be down again.
    EXPECT_TRUE(history().empty());
    EXPECT_FALSE(logged("kivo_calculate"));
    EXPECT_FALSE(shell::isCalculating());
}

TEST_F(FractionScreensTest, OperatorIsRestoredFromTheSummary) {
    struct Row {
        std::string summary;
        std::int64_t expected;
    };
    // The minus of -3 in the first summary must not be taken for the operator, which is \cdot, so
    // 2.
    const std::vector<Row> rows{
        {"\\frac{-3}{4} \\cdot \\frac{1}{2} = ?", 2},
        {"\\frac{1}{5} : \\frac{4}{7}", 3},
        // The record of the first start, without " = ?".
        {shell::exampleCalculation(AppKey::SFC).latexString, 0},
    };
    for (const auto& row : rows) {
        // The fields are the same in each row, even where the summary shows 1/5 : 4/7: the texts
        // come from inputParameters, the operator from the summary.
        Calculation record{{{"a", "-3"}, {"b", "4"}, {"c", "1"}, {"d", "2"}}, row.summary, {}, {}};
        pick(record);
        auto screen = showSimpleFraction();
        EXPECT_EQ(screen->operatorType(), row.expected) << row.summary;
        EXPECT_EQ(screen->field("a")->text(), "-3") << row.summary;
        EXPECT_EQ(screen->field("d")->text(), "2") << row.summary;
    }
}

TEST_F(FractionScreensTest, KeptInputsRestoreTheTextsButNotTheOperator) {
    auto first = showSimpleFraction();
    first->selectOperator(1);
    type(*first, "a", "3");
    // The first screen has to disappear before the second is shown, as when the user leaves it;
    // its texts are expected to carry over from there.
    first->beginAppearanceTransition(false, false);
    first->endAppearanceTransition();

    auto second = showSimpleFraction();
    EXPECT_EQ(second->field("a")->text(), "3");
    EXPECT_EQ(second->field("b")->text(), "");
    // Operator 1 was chosen on the first screen, yet the second starts at 0 again. Without a
    // picked record there is no summary to read it from.
    EXPECT_EQ(second->operatorType(), 0);
    EXPECT_EQ(second->signLabel()->text(), "+");
}

TEST_F(FractionScreensTest, ReduceFractionFromTheKeypadToTheHistory) {
    auto screen = showReduceFraction();
    type(*screen, "a", "0.5");
    type(*screen, "b", "1.25");
    calculateInBackground(*screen);

    EXPECT_EQ(lastLatex(*screen), "\\frac{2}{5} = 0.4");
    EXPECT_EQ(solution->solutionSteps(), screen->solutionSteps());
    ASSERT_EQ(history().size(), 1U);
    // The record holds the texts as typed, not the reduced 2 and 5.
    EXPECT_EQ(history()[0].inputParameters,
              (std::map<std::string, std::string>{{"a", "0.5"}, {"b", "1.25"}}));
    // Unlike the simple fraction's summary, this one does not end in " = ?".
    EXPECT_EQ(history()[0].latexString, "\\frac{0.5}{1.25}");
    EXPECT_EQ(history()[0].setupParameter,
              (platform::PropertyDictionary{{"appKey", platform::PropertyValue("RF")}}));
    EXPECT_TRUE(screen->activityIndicatorView()->isHidden());
    EXPECT_FALSE(shell::isCalculating());
}

TEST_F(FractionScreensTest, OnlyTheSimpleFractionFieldsLiftTheirPlaceholders) {
    auto simple = showSimpleFraction();
    EXPECT_EQ(simple->field("a")->placeholderOffset(), -12);
    auto reduce = showReduceFraction();
    EXPECT_EQ(reduce->field("a")->placeholderOffset(), 0);
    // Compared with a newly built field, so the check holds whatever the default font is.
    EXPECT_EQ(reduce->field("b")->placeholderFont(),
              ui::FloatingLabelTextField().placeholderFont());
}

TEST_F(FractionScreensTest, ReduceFractionSummaries) {
    struct Row {
        Fraction a;
        Fraction b;
        const char* summary;
    };
    // Negative numbers stand in parentheses, a denominator of 1 is left out, any other makes a
    // nested fraction, and a long number is written in full rather than with an exponent.
    const std::vector<Row> rows{
        {{-6.0, 1.0}, {-3.0, 1.0}, "\\frac{(-6)}{(-3)}"},
        {{1.0, 2.0}, {3.0, 1.0}, "\\frac{\\frac{1}{2}}{3}"},
        {{-5.5, 10.0}, {2.05, 1.0}, "\\frac{\\frac{(-5.5)}{10}}{2.05}"},
        {{1234567890123.5, 1.0}, {3.0, 1.0}, "\\frac{1234567890123.5}{3}"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(KivoReduceFraction::summaryLatex(row.a, row.b), row.summary);
    }
}

TEST_F(FractionScreensTest, ReduceFractionMinusIsTypedAndErrorsMarkTheirFields) {
    auto screen = showReduceFraction();
    calculateInBackground(*screen);
    EXPECT_TRUE(isMarked(*screen->field("a"), ui::SystemColor::SystemOrange));
    EXPECT_TRUE(isMarked(*screen->field("b"), ui::SystemColor::SystemOrange));

    // The minus key adds a character here, so two presses stay in the text. On the simple-fraction
    // screen the second press takes the first one back.
    type(*screen, "a", "--5");
    EXPECT_EQ(screen->field("a")->text(), "--5");
    calculateInBackground(*screen);
    EXPECT_TRUE(isMarked(*screen->field("b"), ui::SystemColor::SystemOrange));
    EXPECT_TRUE(isNeutral(*screen->field("a")));

    type(*screen, "b", "0");
    // Both fields are wrong now, and the unreadable "--5" is reported ahead of the zero. Together
    // with the step before, the order is missing, unreadable, zero denominator.
    calculateInBackground(*screen);
    EXPECT_TRUE(isMarked(*screen->field("a"), ui::SystemColor::SystemRed));

    screen->field("a")->setText("6");
    calculateInBackground(*screen);
    EXPECT_TRUE(isNeutral(*screen->field("a")));
    EXPECT_TRUE(isMarked(*screen->field("b"), ui::SystemColor::SystemRed));
    EXPECT_TRUE(history().empty());
    EXPECT_TRUE(screen->activityIndicatorView()->isHidden());
    EXPECT_FALSE(shell::isCalculating());
}

// Too many decimal places is an error of its own, with its own message, not an unreadable number.
TEST_F(FractionScreensTest, ReduceFractionRefusesTooManyDecimalsByName) {
    std::vector<std::string> errorEvents;
    // The red mark looks the same for an unreadable number, so the error's name is read from the
    // logged event.
    platform::Analytics::shared().setConsole([&errorEvents](std::string_view line) {
        if (line.find("\"kivo_got_error\"") != std::string_view::npos) {
            errorEvents.emplace_back(line);
        }
    });
    auto screen = showReduceFraction();
    // Eleven decimals, one more than the ten that are accepted.
    type(*screen, "a", "0.12345678901");
    type(*screen, "b", "1");
    calculateInBackground(*screen);
    EXPECT_TRUE(isMarked(*screen->field("a"), ui::SystemColor::SystemRed));
    EXPECT_TRUE(isNeutral(*screen->field("b")));
    ASSERT_EQ(errorEvents.size(), 1U);
    EXPECT_NE(errorEvents[0].find("tooLongDivisonDigits"), std::string::npos) << errorEvents[0];
    EXPECT_TRUE(history().empty());
}

TEST_F(FractionScreensTest, TheFirstStartReduceFractionExampleReopensAndCalculates) {
    pick(shell::exampleCalculation(AppKey::RF));
    auto screen = showReduceFraction();
    EXPECT_EQ(screen->field("a")->text(), "-5.5/10");
    EXPECT_EQ(screen->field("b")->text(), "2.05");
    calculateInBackground(*screen);
    // -5.5/10 over 2.05 is -0.55/2.05 = -55/205, and cancelling by 5 gives -11/41.
    EXPECT_EQ(lastLatex(*screen), "-\\frac{11}{41} \\approx -0.2682926829");
    ASSERT_EQ(history().size(), 1U);
    EXPECT_EQ(history()[0].latexString, "\\frac{\\frac{(-5.5)}{10}}{2.05}");
}

} // namespace
} // namespace quarvel::testsupport
