/*
 * Checks how the model finds the critical value k for a given level α, hypothesis probability and
 * n. The modes differ in the event whose probability must stay within α: X <= k in C, X < k in D,
 * X >= k in E and X > k in F. C and D look for the largest such k, E and F for the smallest. Each
 * table row runs one input and compares the complete transcript, from the conversion of the
 * inequality to the resulting sets. Besides one ordinary case per mode, the rows cover the ends of
 * the range, where k is missing, 0, n or n + 1.
 */
#include "HypothesisTestModelSupport.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using testsupport::HypothesisTestInput;
using Model = KivoHypothesisTestTypeIError;

class HypothesisTestDecisionRuleTest : public testsupport::HypothesisTestModelTest {};

// All four modes are brought to a comparison with P(X <= ...). For n = 20, p = 0.5 and α = 0.05,
// P(X <= 5) is about 0.021 and P(X <= 6) about 0.058, so C gives k = 5, while D solves k - 1 = 5
// and gives 6. E and F compare with 1 - α = 0.95: P(X <= 13) is about 0.942 and P(X <= 14) about
// 0.979, so F gives 14 and E gives 14 + 1 = 15. C and D thus describe the same set 0 to 5, E and F
// the same set 15 to 20.
TEST_F(HypothesisTestDecisionRuleTest, CriticalValuesOfTheFourRules) {
    struct Row {
        // Names the mode and the special case of the row, and is printed when a check fails.
        const char* name;
        // Both bounds stay empty in these modes, because k is what is being looked for. A fraction
        // such as "1/3" is accepted for α and kept as one: 1 - 1/3 is shown as 2/3, not as a
        // rounded decimal.
        HypothesisTestInput input;
        // Shows the candidates on both sides of the limit in rising order, so in C and D the
        // passing line comes first and in E and F the failing one. Only one line appears when
        // there is no neighbour to show, as in C with α = 1, where k = n = 20 passes and nothing
        // follows. A_{1} collects the values that fall under the rule and A_{2} the others; an
        // empty set gets no line, and a set with one element is written without dots, as in \{ 20
        // \}.
        std::string transcript;
    };
    // The comparison uses unrounded probabilities, although the steps show few digits. With α =
    // 0.9999995 and n = 20, P(X <= 19) = 1 - 2^-20 is about 0.999999046 and passes, even though it
    // is displayed as about 1. With α = 0, P(X <= 199) falls short of 1 by 0.53^200, about 10^-55,
    // and must fail; a double cannot hold that gap next to 1. Likewise P(X <= 0) = 2^-20 is
    // written as a power of ten, since three decimals would show it as 0.
    const std::vector<Row> rows{
        {"C: n 20, H0 0.5, α 0.05",
         {Model::modeC, "0.05", "0.5", "", "", "20"},
         "Insert: P^{20}_{0.5} (X \\leq k) \\leq 0.05\n"
         "Calculate: P^{20}_{0.5} (X \\leq 5) \\approx 0.021 \\leq 0.05 \\quad "
         "\\color{#009900}{\\sqrt{}}\n"
         ": P^{20}_{0.5} (X \\leq 6) \\approx 0.058 \\leq 0.05 \\quad \\color{#ff3333}{\\times}\n"
         "Result: k = 5\n"
         ": P^{20}_{0.5} (X \\leq 5) \\leq 0.05\n"
         ": A_{1} = \\{ 0, ..., 5 \\}\n"
         ": A_{2} = \\{ 6, ..., 20 \\}\n"},
        {"D: n 20, H0 0.5, α 0.05",
         {Model::modeD, "0.05", "0.5", "", "", "20"},
         "Convert: P (X \\leq k - 1) \\leq \\alpha\n"
         "Insert: P^{20}_{0.5} (X \\leq k - 1) \\leq 0.05\n"
         "Calculate: P^{20}_{0.5} (X \\leq 5) \\approx 0.021 \\leq 0.05 \\quad "
         "\\color{#009900}{\\sqrt{}}\n"
         ": P^{20}_{0.5} (X \\leq 6) \\approx 0.058 \\leq 0.05 \\quad \\color{#ff3333}{\\times}\n"
         ": k - 1 = 5 \\quad | +1\n"
         ": k = 5 + 1\n"
         "Result: k = 6\n"
         ": P^{20}_{0.5} = (X < 6) \\leq 0.05\n"
         ": A_{1} = \\{ 0, ..., 5 \\}\n"
         ": A_{2} = \\{ 6, ..., 20 \\}\n"},
        {"E: n 20, H0 0.5, α 0.05",
         {Model::modeE, "0.05", "0.5", "", "", "20"},
         "Convert: 1 - P (X < k) \\leq \\alpha\n"
         ": 1 - P (X \\leq k - 1) \\leq \\alpha \\quad | -1\n"
         ": - P (X \\leq k - 1) \\leq \\alpha - 1 \\quad | \\cdot (-1)\n"
         ": P (X \\leq k - 1) \\geq 1 - \\alpha\n"
         "Insert: P^{20}_{0.5} (X \\leq k - 1) \\geq 1 - 0.05\n"
         "Calculate: P^{20}_{0.5} (X \\leq k - 1) \\geq 0.95\n"
         ": P^{20}_{0.5} (X \\leq 13) \\approx 0.942 \\geq 0.95 \\quad \\color{#ff3333}{\\times}\n"
         ": P^{20}_{0.5} (X \\leq 14) \\approx 0.979 \\geq 0.95 \\quad "
         "\\color{#009900}{\\sqrt{}}\n"
         ": k - 1 = 14 \\quad | +1\n"
         ": k = 14 + 1\n"
         "Result: k = 15\n"
         ": P^{20}_{0.5} (X \\geq 15) \\leq 0.05\n"
         ": A_{1} = \\{ 15, ..., 20 \\}\n"
         ": A_{2} = \\{ 0, ..., 14 \\}\n"},
        {"F: n 20, H0 0.5, α 0.05",
         {Model::modeF, "0.05", "0.5", "", "", "20"},
         "Convert: 1 - P (X \\leq k) \\leq \\alpha \\quad | -1\n"
         ": - P (X \\leq k) \\leq \\alpha - 1 \\quad | \\cdot (-1)\n"
         ": P (X \\leq k) \\geq 1 - \\alpha\n"
         "Insert: P^{20}_{0.5} (X \\leq k) \\geq 1 - 0.05\n"
         "Calculate: P^{20}_{0.5} (X \\leq k) \\geq 0.95\n"
         ": P^{20}_{0.5} (X \\leq 13) \\approx 0.942 \\geq 0.95 \\quad \\color{#ff3333}{\\times}\n"
         ": P^{20}_{0.5} (X \\leq 14) \\approx 0.979 \\geq 0.95 \\quad "
         "\\color{#009900}{\\sqrt{}}\n"
         "Result: k = 14\n"
         ": P^{20}_{0.5} (X > 14) \\leq 0.05\n"
         ": A_{1} = \\{ 15, ..., 20 \\}\n"
         ": A_{2} = \\{ 0, ..., 14 \\}\n"},
        {"C: α 1 lets every k qualify",
         {Model::modeC, "1", "0.5", "", "", "20"},
         "Insert: P^{20}_{0.5} (X \\leq k) \\leq 1\n"
         "Calculate: P^{20}_{0.5} (X \\leq 20) = 1 \\leq 1 \\quad \\color{#009900}{\\sqrt{}}\n"
         "Result: k = 20\n"
         ": P^{20}_{0.5} (X \\leq 20) \\leq 1\n"
         ": A_{1} = \\{ 0, ..., 20 \\}\n"},
        {"C: already P(X <= 0) = 0.0625 > α: no critical value",
         {Model::modeC, "0.05", "0.5", "", "", "4"},
         "Insert: P^{4}_{0.5} (X \\leq k) \\leq 0.05\n"
         "Calculate: P^{4}_{0.5} (X \\leq 0) \\approx 0.063 \\leq 0.05 \\quad "
         "\\color{#ff3333}{\\times}\n"
         "Result: » There is no critical value k.\n"
         ": A_{2} = \\{ 0, ..., 4 \\}\n"},
        {"C: n 10, H0 0.25, α 0.05: P(X <= 0) ≈ 0.0563, no critical value",
         {Model::modeC, "0.05", "0.25", "", "", "10"},
         "Insert: P^{10}_{0.25} (X \\leq k) \\leq 0.05\n"
         "Calculate: P^{10}_{0.25} (X \\leq 0) \\approx 0.056 \\leq 0.05 \\quad "
         "\\color{#ff3333}{\\times}\n"
         "Result: » There is no critical value k.\n"
         ": A_{2} = \\{ 0, ..., 10 \\}\n"},
        {"C: one-element sets",
         {Model::modeC, "0.9999995", "0.5", "", "", "20"},
         "Insert: P^{20}_{0.5} (X \\leq k) \\leq 0.9999995\n"
         "Calculate: P^{20}_{0.5} (X \\leq 19) \\approx 1 \\leq 0.9999995 \\quad "
         "\\color{#009900}{\\sqrt{}}\n"
         ": P^{20}_{0.5} (X \\leq 20) = 1 \\leq 0.9999995 \\quad \\color{#ff3333}{\\times}\n"
         "Result: k = 19\n"
         ": P^{20}_{0.5} (X \\leq 19) \\leq 0.9999995\n"
         ": A_{1} = \\{ 0, ..., 19 \\}\n"
         ": A_{2} = \\{ 20 \\}\n"},
        {"D: P(X < 0) = 0 is within α, P(X < 1) is not: k = 0",
         {Model::modeD, "0.05", "0.5", "", "", "4"},
         "Convert: P (X \\leq k - 1) \\leq \\alpha\n"
         "Insert: P^{4}_{0.5} (X \\leq k - 1) \\leq 0.05\n"
         "Calculate: P^{4}_{0.5} (X \\leq -1) = 0 \\leq 0.05 \\quad \\color{#009900}{\\sqrt{}}\n"
         ": P^{4}_{0.5} (X \\leq 0) \\approx 0.063 \\leq 0.05 \\quad \\color{#ff3333}{\\times}\n"
         ": k - 1 = -1 \\quad | +1\n"
         ": k = -1 + 1\n"
         "Result: k = 0\n"
         ": P^{4}_{0.5} = (X < 0) \\leq 0.05\n"
         ": A_{2} = \\{ 0, ..., 4 \\}\n"},
        {"D: n 10, H0 0.25, α 0.05 gives k = 0",
         {Model::modeD, "0.05", "0.25", "", "", "10"},
         "Convert: P (X \\leq k - 1) \\leq \\alpha\n"
         "Insert: P^{10}_{0.25} (X \\leq k - 1) \\leq 0.05\n"
         "Calculate: P^{10}_{0.25} (X \\leq -1) = 0 \\leq 0.05 \\quad "
         "\\color{#009900}{\\sqrt{}}\n"
         ": P^{10}_{0.25} (X \\leq 0) \\approx 0.056 \\leq 0.05 \\quad "
         "\\color{#ff3333}{\\times}\n"
         ": k - 1 = -1 \\quad | +1\n"
         ": k = -1 + 1\n"
         "Result: k = 0\n"
         ": P^{10}_{0.25} = (X < 0) \\leq 0.05\n"
         ": A_{2} = \\{ 0, ..., 10 \\}\n"},
        {"D: α 1 accepts everything: k = n + 1",
         {Model::modeD, "1", "0.5", "", "", "20"},
         "Convert: P (X \\leq k - 1) \\leq \\alpha\n"
         "Insert: P^{20}_{0.5} (X \\leq k - 1) \\leq 1\n"
         "Calculate: P^{20}_{0.5} (X \\leq 20) = 1 \\leq 1 \\quad \\color{#009900}{\\sqrt{}}\n"
         ": k - 1 = 20 \\quad | +1\n"
         ": k = 20 + 1\n"
         "Result: k = 21\n"
         ": P^{20}_{0.5} = (X < 21) \\leq 1\n"
         ": A_{1} = \\{ 0, ..., 20 \\}\n"},
        {"E: P(X = n) > α gives k = n + 1",
         {Model::modeE, "0.05", "0.5", "", "", "4"},
         "Convert: 1 - P (X < k) \\leq \\alpha\n"
         ": 1 - P (X \\leq k - 1) \\leq \\alpha \\quad | -1\n"
         ": - P (X \\leq k - 1) \\leq \\alpha - 1 \\quad | \\cdot (-1)\n"
         ": P (X \\leq k - 1) \\geq 1 - \\alpha\n"
         "Insert: P^{4}_{0.5} (X \\leq k - 1) \\geq 1 - 0.05\n"
         "Calculate: P^{4}_{0.5} (X \\leq k - 1) \\geq 0.95\n"
         ": P^{4}_{0.5} (X \\leq 3) \\approx 0.938 \\geq 0.95 \\quad \\color{#ff3333}{\\times}\n"
         ": P^{4}_{0.5} (X \\leq 4) = 1 \\geq 0.95 \\quad \\color{#009900}{\\sqrt{}}\n"
         ": k - 1 = 4 \\quad | +1\n"
         ": k = 4 + 1\n"
         "Result: k = 5 \\leq 4 = n \\quad \\color{#ff3333}{\\times}\n"
         ": A_{2} = \\{ 0, ..., 4 \\}\n"},
        {"E: α 1 holds already for P(X >= 0) = 1: k = 0",
         {Model::modeE, "1", "0.5", "", "", "20"},
         "Convert: 1 - P (X < k) \\leq \\alpha\n"
         ": 1 - P (X \\leq k - 1) \\leq \\alpha \\quad | -1\n"
         ": - P (X \\leq k - 1) \\leq \\alpha - 1 \\quad | \\cdot (-1)\n"
         ": P (X \\leq k - 1) \\geq 1 - \\alpha\n"
         "Insert: P^{20}_{0.5} (X \\leq k - 1) \\geq 1 - 1\n"
         "Calculate: P^{20}_{0.5} (X \\leq k - 1) \\geq 0\n"
         ": P^{20}_{0.5} (X \\leq -1) = 0 \\geq 0 \\quad \\color{#009900}{\\sqrt{}}\n"
         ": k - 1 = -1 \\quad | +1\n"
         ": k = -1 + 1\n"
         "Result: k = 0\n"
         ": P^{20}_{0.5} (X \\geq 0) \\leq 1\n"
         ": A_{1} = \\{ 0, ..., 20 \\}\n"},
        {"E: k = 1 after the line for k - 1 = -1; a tiny P(X <= 0) is no 0",
         {Model::modeE, "0.9999995", "0.5", "", "", "20"},
         "Convert: 1 - P (X < k) \\leq \\alpha\n"
         ": 1 - P (X \\leq k - 1) \\leq \\alpha \\quad | -1\n"
         ": - P (X \\leq k - 1) \\leq \\alpha - 1 \\quad | \\cdot (-1)\n"
         ": P (X \\leq k - 1) \\geq 1 - \\alpha\n"
         "Insert: P^{20}_{0.5} (X \\leq k - 1) \\geq 1 - 0.9999995\n"
         "Calculate: P^{20}_{0.5} (X \\leq k - 1) \\geq 0.0000005\n"
         ": P^{20}_{0.5} (X \\leq -1) = 0 \\geq 0.0000005 \\quad \\color{#ff3333}{\\times}\n"
         ": P^{20}_{0.5} (X \\leq 0) \\approx 9.53674 \\cdot 10^{-7} \\geq 0.0000005 \\quad "
         "\\color{#009900}{\\sqrt{}}\n"
         ": k - 1 = 0 \\quad | +1\n"
         ": k = 0 + 1\n"
         "Result: k = 1\n"
         ": P^{20}_{0.5} (X \\geq 1) \\leq 0.9999995\n"
         ": A_{1} = \\{ 1, ..., 20 \\}\n"
         ": A_{2} = \\{ 0 \\}\n"},
        {"E: 1 - α is worked out exactly: 1 - 1/3 = 2/3",
         {Model::modeE, "1/3", "0.5", "", "", "4"},
         "Convert: 1 - P (X < k) \\leq \\alpha\n"
         ": 1 - P (X \\leq k - 1) \\leq \\alpha \\quad | -1\n"
         ": - P (X \\leq k - 1) \\leq \\alpha - 1 \\quad | \\cdot (-1)\n"
         ": P (X \\leq k - 1) \\geq 1 - \\alpha\n"
         "Insert: P^{4}_{0.5} (X \\leq k - 1) \\geq 1 - \\frac{1}{3}\n"
         "Calculate: P^{4}_{0.5} (X \\leq k - 1) \\geq \\frac{2}{3}\n"
         ": P^{4}_{0.5} (X \\leq 1) \\approx 0.313 \\geq \\frac{2}{3} \\quad "
         "\\color{#ff3333}{\\times}\n"
         ": P^{4}_{0.5} (X \\leq 2) \\approx 0.688 \\geq \\frac{2}{3} \\quad "
         "\\color{#009900}{\\sqrt{}}\n"
         ": k - 1 = 2 \\quad | +1\n"
         ": k = 2 + 1\n"
         "Result: k = 3\n"
         ": P^{4}_{0.5} (X \\geq 3) \\leq \\frac{1}{3}\n"
         ": A_{1} = \\{ 3, ..., 4 \\}\n"
         ": A_{2} = \\{ 0, ..., 2 \\}\n"},
        {"F: k = n",
         {Model::modeF, "0.05", "0.5", "", "", "4"},
         "Convert: 1 - P (X \\leq k) \\leq \\alpha \\quad | -1\n"
         ": - P (X \\leq k) \\leq \\alpha - 1 \\quad | \\cdot (-1)\n"
         ": P (X \\leq k) \\geq 1 - \\alpha\n"
         "Insert: P^{4}_{0.5} (X \\leq k) \\geq 1 - 0.05\n"
         "Calculate: P^{4}_{0.5} (X \\leq k) \\geq 0.95\n"
         ": P^{4}_{0.5} (X \\leq 3) \\approx 0.938 \\geq 0.95 \\quad \\color{#ff3333}{\\times}\n"
         ": P^{4}_{0.5} (X \\leq 4) = 1 \\geq 0.95 \\quad \\color{#009900}{\\sqrt{}}\n"
         "Result: k = 4\n"
         ": P^{4}_{0.5} (X > 4) \\leq 0.05\n"
         ": n = 4 \\geq X > 4 \\quad \\color{#ff3333}{\\times}\n"
         ": A_{2} = \\{ 0, ..., 4 \\}\n"},
        // α = 0: only P(X > 200) = 0 is within it, and P(X <= 199) only rounds to 1.
        {"E: α 0 leaves no k up to n",
         {Model::modeE, "0", "0.53", "", "", "200"},
         "Convert: 1 - P (X < k) \\leq \\alpha\n"
         ": 1 - P (X \\leq k - 1) \\leq \\alpha \\quad | -1\n"
         ": - P (X \\leq k - 1) \\leq \\alpha - 1 \\quad | \\cdot (-1)\n"
         ": P (X \\leq k - 1) \\geq 1 - \\alpha\n"
         "Insert: P^{200}_{0.53} (X \\leq k - 1) \\geq 1 - 0\n"
         "Calculate: P^{200}_{0.53} (X \\leq k - 1) \\geq 1\n"
         ": P^{200}_{0.53} (X \\leq 199) \\approx 1 \\geq 1 \\quad \\color{#ff3333}{\\times}\n"
         ": P^{200}_{0.53} (X \\leq 200) = 1 \\geq 1 \\quad \\color{#009900}{\\sqrt{}}\n"
         ": k - 1 = 200 \\quad | +1\n"
         ": k = 200 + 1\n"
         "Result: k = 201 \\leq 200 = n \\quad \\color{#ff3333}{\\times}\n"
         ": A_{2} = \\{ 0, ..., 200 \\}\n"},
        {"F: α 0 needs k = n",
         {Model::modeF, "0", "0.53", "", "", "200"},
         "Convert: 1 - P (X \\leq k) \\leq \\alpha \\quad | -1\n"
         ": - P (X \\leq k) \\leq \\alpha - 1 \\quad | \\cdot (-1)\n"
         ": P (X \\leq k) \\geq 1 - \\alpha\n"
         "Insert: P^{200}_{0.53} (X \\leq k) \\geq 1 - 0\n"
         "Calculate: P^{200}_{0.53} (X \\leq k) \\geq 1\n"
         ": P^{200}_{0.53} (X \\leq 199) \\approx 1 \\geq 1 \\quad \\color{#ff3333}{\\times}\n"
         ": P^{200}_{0.53} (X \\leq 200) = 1 \\geq 1 \\quad \\color{#009900}{\\sqrt{}}\n"
         "Result: k = 200\n"
         ": P^{200}_{0.53} (X > 200) \\leq 0\n"
         ": n = 200 \\geq X > 200 \\quad \\color{#ff3333}{\\times}\n"
         ": A_{2} = \\{ 0, ..., 200 \\}\n"},
    };
    // The same numbers return under different modes to show where they part. For n = 4 and α =
    // 0.05, P(X <= 0) = 0.0625 is already too large, so C has no critical value. D still has k =
    // 0, because P(X < 0) = 0 is always within α. E ends at k = 5, which is above n and marked
    // with a cross, and F at k = 4, where X > 4 cannot happen. In all of these A_{2} takes in
    // every value from 0 to 4.
    for (const auto& row : rows) {
        const auto result = calculate(row.input);
        // A failed calculation ends the whole test here, since there would be no steps to compare;
        // a differing transcript below only marks its row, and the loop goes on.
        ASSERT_TRUE(result) << row.name << ": " << errorOf(result);
        // The input step is not part of the transcript, so the expected text starts at "Convert"
        // or, in mode C, at "Insert", because P(X <= k) needs no conversion.
        EXPECT_EQ(transcript(result), row.transcript) << row.name;
    }
}

} // namespace
} // namespace quarvel
