/*
 * Checks the step titles and the step list that a KivoStringOutput builds up. nextStepTitle raises
 * the counter and joins it to the localized word for a step, addStep only appends a title and
 * LaTeX pair, and reset clears both. The language belongs to the shared Strings object, so each
 * test starts and ends in English.
 */
#include "core/KivoStringOutput.h"

#include "platform/foundation/LocalizedStrings.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

class KivoStringOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Strings::shared().setLanguage("en");
        output.reset();
    }
    void TearDown() override { platform::Strings::shared().setLanguage("en"); }

    KivoStringOutput output;
};

TEST_F(KivoStringOutputTest, TitlesAreNumberedFromOneAfterAReset) {
    EXPECT_EQ(output.nextStepTitle("Your Input"), "Step 1    Your Input");
    EXPECT_EQ(output.nextStepTitle("Division"), "Step 2    Division");
    EXPECT_EQ(output.nextStepTitle(""), "Step 3    ");
    EXPECT_EQ(output.solutionStepCounter, 3);
    output.reset();
    EXPECT_EQ(output.nextStepTitle("Result#bold"), "Step 1    Result#bold");
}

// Specifiers such as %s and %n must come out verbatim; used as a printf format, the title would
// read arguments that were not passed.
TEST_F(KivoStringOutputTest, TitleTextIsNeverAFormat) {
    EXPECT_EQ(output.nextStepTitle("100 %i %s %n %%"), "Step 1    100 %i %s %n %%");
}

TEST_F(KivoStringOutputTest, TitleUsesTheLocalizedWordForStep) {
    ASSERT_TRUE(platform::Strings::shared().setLanguage("de"));
    EXPECT_EQ(output.nextStepTitle("x"), "Schritt 1    x");
}

TEST_F(KivoStringOutputTest, AddStepAppendsInOrderWithoutCounting) {
    output.addStep("Step 1    Your Input", "\\frac{3}{4}");
    output.addStep("", "= 1");
    ASSERT_EQ(output.solutionSteps.size(), 2U);
    EXPECT_EQ(output.solutionSteps[0],
              (SolutionStep{{"title", "Step 1    Your Input"}, {"latexString", "\\frac{3}{4}"}}));
    EXPECT_EQ(output.solutionSteps[1], (SolutionStep{{"title", ""}, {"latexString", "= 1"}}));
    EXPECT_EQ(output.solutionStepCounter, 0);
    output.reset();
    EXPECT_TRUE(output.solutionSteps.empty());
}

} // namespace
} // namespace quarvel
