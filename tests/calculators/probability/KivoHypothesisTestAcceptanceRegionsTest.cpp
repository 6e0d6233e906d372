/*
 * Checks the hypothesis test modes in which the user gives the bounds and the model works out p =
 * P(X in A) and its counterpart α = 1 - p. In mode A the event A lies outside the bounds, in mode
 * B between them, and a missing bound leaves a one-sided region. Two tests compare complete
 * transcripts; a table then covers the shapes by step count, region and one telling step. The
 * remaining tests deal with probabilities very close to 1, which also involves a critical value in
 * mode C, and with German titles.
 */
#include "HypothesisTestModelSupport.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using testsupport::HypothesisTestInput;
using Model = KivoHypothesisTestTypeIError;

class HypothesisTestAcceptanceRegionTest : public testsupport::HypothesisTestModelTest {};

TEST_F(HypothesisTestAcceptanceRegionTest, TwoTailedRegionWithEveryStep) {
    // The input lists mode, level α, hypothesis probability, lower bound k1, upper bound k2 and n.
    // The level stays empty here because it is a result in this mode.
    const auto result = calculate({Model::modeA, "", "0.5", "3", "7", "10"});
    ASSERT_TRUE(result) << errorOf(result);
    // The count leaves out the input step, and so does the transcript below, which starts at the
    // rejection region.
    EXPECT_EQ(stepsAfterInput(result), 37U);
    // Steps come in pairs: red marks the part about to be replaced, green shows what replaced it.
    // P(X <= 2) = 56/1024 and P(X <= 7) = 968/1024, so p = 56/1024 + 56/1024 = 0.109375. For α the
    // displayed parts would give 0.94531 - 0.05469 = 0.89062, which is why the expected last digit
    // differs from that difference.
    EXPECT_EQ(
        transcript(result),
        "Rejection region: \\bar{A} = \\{3 \\leq X \\leq 7 \\}\n"
        "Quick Solution#bold: p \\approx 0.10938 \\; \\hat{=} \\; 10.938 \\%\n"
        ": \\alpha \\approx 0.89063 \\; \\hat{=} \\; 89.063 \\%\n"
        ": \n"
        "Full Solution#bold: p = P(X \\in A)\n"
        "Insert: = P^{10}_{0.5}( X < 3 ) + P^{10}_{0.5}( X > 7 )\n"
        "Convert: = \\color{#ff3333}{P^{10}_{0.5}( X < 3 )} + P^{10}_{0.5}( X > 7 )\n"
        ": = \\color{#009900}{P^{10}_{0.5}( X \\leq 3 - 1 )} + P^{10}_{0.5}( X > 7 )\n"
        ": = P^{10}_{0.5}( X \\leq 3 - 1 ) + \\color{#ff3333}{P^{10}_{0.5}( X > 7 )}\n"
        ": = P^{10}_{0.5}( X \\leq 3 - 1 ) + \\color{#009900}{(1 - P^{10}_{0.5}( X \\leq 7 ))}\n"
        "Calculate: = P^{10}_{0.5}( X \\leq \\color{#ff3333}{3 - 1 }) + (1 - P^{10}_{0.5}( X "
        "\\leq 7 ))\n"
        ": = P^{10}_{0.5}( X \\leq \\color{#009900}{2}) + (1 - P^{10}_{0.5}( X \\leq 7 ))\n"
        ": = \\color{#ff3333}{P^{10}_{0.5}( X \\leq 2)} + (1 - P^{10}_{0.5}( X \\leq 7 ))\n"
        ": \\approx \\color{#009900}{0.05469} + (1 - P^{10}_{0.5}( X \\leq 7 ))\n"
        ": \\approx 0.05469 + (1 - \\color{#ff3333}{P^{10}_{0.5}( X \\leq 7 )})\n"
        ": \\approx 0.05469 + (1 - \\color{#009900}{0.94531})\n"
        ": \\approx 0.05469 + \\color{#ff3333}{(1 - 0.94531)}\n"
        ": \\approx 0.05469 + \\color{#009900}{0.05469}\n"
        ": \\approx \\color{#ff3333}{0.05469 + 0.05469}\n"
        ": \\approx \\color{#009900}{0.10938}\n"
        "Result: p \\approx 0.10938 \\; \\hat{=} \\; 10.938 \\%\n"
        ": \n"
        "Probability of error: \\alpha = P(X \\in \\bar{A})\n"
        "Insert: = P^{10}_{0.5}(3 \\leq X \\leq 7 )\n"
        "Convert: = \\color{#ff3333}{P^{10}_{0.5}(3 \\leq X \\leq 7 )}\n"
        ": = \\color{#009900}{P^{10}_{0.5}(X \\leq 7 ) - P^{10}_{0.5}(X < 3)}\n"
        ": = P^{10}_{0.5}(X \\leq 7 ) - \\color{#ff3333}{P^{10}_{0.5}(X < 3)}\n"
        ": = P^{10}_{0.5}(X \\leq 7 ) - \\color{#009900}{P^{10}_{0.5}(X \\leq 3 - 1)}\n"
        "Calculate: = P^{10}_{0.5}(X \\leq 7 ) - P^{10}_{0.5}(X \\leq \\color{#ff3333}{3 - 1})\n"
        ": = P^{10}_{0.5}(X \\leq 7 ) - P^{10}_{0.5}(X \\leq \\color{#009900}{2})\n"
        ": = \\color{#ff3333}{P^{10}_{0.5}(X \\leq 7 )} - P^{10}_{0.5}(X \\leq 2)\n"
        ": \\approx \\color{#009900}{0.94531} - P^{10}_{0.5}(X \\leq 2)\n"
        ": \\approx 0.94531 - \\color{#ff3333}{P^{10}_{0.5}(X \\leq 2)}\n"
        ": \\approx 0.94531 - \\color{#009900}{0.05469}\n"
        ": \\approx \\color{#ff3333}{0.94531 - 0.05469}\n"
        // α = 912/1024 = 0.890625 exactly, rounded from the sum itself rather than its parts.
        ": \\approx \\color{#009900}{0.89063}\n"
        "Result: \\alpha \\approx 0.89063 \\; \\hat{=} \\; 89.063 \\%\n");
}

TEST_F(HypothesisTestAcceptanceRegionTest, UpperTailWithExactProbabilities) {
    // Without k1 the region has only an upper bound. For n = 2, P(X <= 1) = 0.75 and p = 0.25 need
    // no rounding, so "=" must appear throughout and "\\approx" nowhere.
    const auto result = calculate({Model::modeA, "", "0.5", "", "1", "2"});
    ASSERT_TRUE(result) << errorOf(result);
    // Fewer steps than in the two-sided case: p needs one conversion to a complement, and α is
    // already of the form P(X <= k2) and needs none.
    EXPECT_EQ(stepsAfterInput(result), 19U);
    EXPECT_EQ(transcript(result), "Rejection region: \\bar{A} = \\{X \\leq 1 \\}\n"
                                  "Quick Solution#bold: p = 0.25 \\; \\hat{=} \\; 25 \\%\n"
                                  ": \\alpha = 0.75 \\; \\hat{=} \\; 75 \\%\n"
                                  ": \n"
                                  "Full Solution#bold: p = P(X \\in A)\n"
                                  "Insert: = P^{2}_{0.5}( X > 1 )\n"
                                  "Convert: = \\color{#ff3333}{P^{2}_{0.5}( X > 1 )}\n"
                                  ": = \\color{#009900}{1 - P^{2}_{0.5}( X \\leq 1 )}\n"
                                  "Calculate: = 1 - \\color{#ff3333}{P^{2}_{0.5}( X \\leq 1 )}\n"
                                  ": = 1 - \\color{#009900}{0.75}\n"
                                  ": = \\color{#ff3333}{1 - 0.75}\n"
                                  ": = \\color{#009900}{0.25}\n"
                                  "Result: p = 0.25 \\; \\hat{=} \\; 25 \\%\n"
                                  ": \n"
                                  "Probability of error: \\alpha = P(X \\in \\bar{A})\n"
                                  "Insert: = P^{2}_{0.5}(X \\leq 1 )\n"
                                  "Calculate: = \\color{#ff3333}{P^{2}_{0.5}(X \\leq 1 )}\n"
                                  ": = \\color{#009900}{0.75}\n"
                                  "Result: \\alpha = 0.75 \\; \\hat{=} \\; 75 \\%\n");
}

// The shape follows the mode and the bounds given; each builder writes its rejection region,
// its numbers and its number of steps.
TEST_F(HypothesisTestAcceptanceRegionTest, EachShapeHasItsBuilder) {
    struct Row {
        const char* name;
        HypothesisTestInput input;
        std::size_t steps;
        std::string region;
        std::string quickP;
        std::string chainStep; // a step that tells the chains apart
    };
    // A bound that excludes nothing counts as missing: in mode B, k1 = 0 gives the "at most" shape
    // and k2 = n the "at least" shape. With k1 = 1 the conversion X < 1 to X <= 0 must still be
    // written out, and p = 1/1024 is about 0.00098. The two rows with bounds 3 and 7 swap their
    // numbers, since mode B asks for the inside where mode A asks for the outside.
    const std::vector<Row> rows{
        {"A outside",
         {Model::modeA, "", "0.5", "3", "7", "10"},
         37,
         "\\bar{A} = \\{3 \\leq X \\leq 7 \\}",
         "p \\approx 0.10938 \\; \\hat{=} \\; 10.938 \\%",
         "Insert: = P^{10}_{0.5}( X < 3 ) + P^{10}_{0.5}( X > 7 )"},
        {"A above",
         {Model::modeA, "", "0.5", "", "1", "2"},
         19,
         "\\bar{A} = \\{X \\leq 1 \\}",
         "p = 0.25 \\; \\hat{=} \\; 25 \\%",
         "Insert: = P^{2}_{0.5}( X > 1 )"},
        {"A below with k1 1",
         {Model::modeA, "", "0.5", "1", "", "10"},
         27,
         "\\bar{A} = \\{1 \\leq X \\}",
         "p \\approx 0.00098 \\; \\hat{=} \\; 0.098 \\%",
         ": = P^{10}_{0.5}( X \\leq \\color{#009900}{0})"},
        {"B between",
         {Model::modeB, "", "0.5", "3", "7", "10"},
         37,
         "\\bar{A} = \\{X < 3 \\} \\cup \\{ X > 7 \\}",
         "p \\approx 0.89063 \\; \\hat{=} \\; 89.063 \\%",
         "Insert: = P^{10}_{0.5}(3 \\leq X \\leq 7 )"},
        {"B at most, k1 0",
         {Model::modeB, "", "0.5", "0", "7", "20"},
         19,
         "\\bar{A} = \\{ X > 7 \\}",
         "p \\approx 0.13159 \\; \\hat{=} \\; 13.159 \\%",
         "Insert: = P^{20}_{0.5}(X \\leq 7 )"},
        {"B at least, k2 = n",
         {Model::modeB, "", "0.5", "3", "20", "20"},
         27,
         "\\bar{A} = \\{X < 3 \\}",
         "p \\approx 0.9998 \\; \\hat{=} \\; 99.98 \\%",
         "Insert: = P^{20}_{0.5}(3 \\leq X )"},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.input);
        ASSERT_TRUE(result) << row.name << ": " << errorOf(result);
        EXPECT_EQ(stepsAfterInput(result), row.steps) << row.name;
        // Steps are counted from the input at 0, so 1 is the region and 2 the quick solution.
        EXPECT_EQ(step(result, 1), "Rejection region: " + row.region) << row.name;
        EXPECT_EQ(step(result, 2), "Quick Solution#bold: " + row.quickP) << row.name;
        // The added line break makes the match run to the end of the step, so a longer step with
        // the same beginning does not pass.
        EXPECT_NE(transcript(result).find(row.chainStep + "\n"), std::string::npos) << row.name;
    }
}

// q = 1 - p comes from p's digits, in the error probabilities and in the critical values: for
// p = 0.999999999999, P(X <= 9) = 1 - p^10 is about 10^-11, not the 9.99978 \cdot 10^{-12} of
// p's double, so at a level just below 10^-11 the critical value is 8.
TEST_F(HypothesisTestAcceptanceRegionTest, NearlyCertainProbabilityKeepsItsComplement) {
    struct Row {
        HypothesisTestInput input;
        std::string shown;
    };
    // The level in the second row, 9.9999 * 10^-12, lies between the two candidates for P(X <= 9).
    // The true value of about 10^-11 exceeds it, so 9 fails and 8 is the largest k; 9.99978 *
    // 10^-12 would stay below it and let 9 through.
    const std::vector<Row> rows{
        {{Model::modeA, "", "0.999999999999", "", "9", "10"}, "\\alpha \\approx 1 \\cdot 10^{-11}"},
        {{Model::modeC, "0.0000000000099999", "0.999999999999", "", "", "10"}, "Result: k = 8\n"},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.input);
        ASSERT_TRUE(result) << errorOf(result);
        const auto steps = transcript(result);
        EXPECT_NE(steps.find(row.shown), std::string::npos) << steps;
        // The inexact value must not show up in any step, even if the expected text is there as
        // well.
        EXPECT_EQ(steps.find("9.99978"), std::string::npos) << steps;
    }
}

TEST_F(HypothesisTestAcceptanceRegionTest, TitlesAreLocalized) {
    // The language is set on the shared strings before the calculation starts.
    platform::Strings::shared().setLanguage("de");
    const auto result = calculate({Model::modeA, "", "0.5", "", "1", "2"});
    EXPECT_EQ(step(result, 1), "Ablehnungsbereich: \\bar{A} = \\{X \\leq 1 \\}");
    // Step 15 opens the α part of the 19-step solution for this input, after the separator at 14.
    // The formulas are the same as in English; only the titles change.
    EXPECT_EQ(step(result, 15), "Irrtumswahrscheinlichkeit: \\alpha = P(X \\in \\bar{A})");
}

} // namespace
} // namespace quarvel
