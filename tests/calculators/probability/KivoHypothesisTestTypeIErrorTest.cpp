/*
 * Runs the hypothesis-test model on typed texts and checks what comes back: a failure with its raw
 * identifier and field ids, or a solution with its summary and steps. Tables drive the refusals
 * and the accepted edges, each row going through calculate and then being read with small helpers.
 * One test turns failures into localized messages, and the last one feeds seeded random texts in
 * modes 0 to 5. The input texts follow the mode in the order α, H0, k1, k2, n.
 */
#include "HypothesisTestModelSupport.h"
#include "core/InputFailure.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/TextReplace.h"
#include "presentation/ErrorManager.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace quarvel {
namespace {

using testsupport::HypothesisTestInput;
using Model = KivoHypothesisTestTypeIError;

// Adds nothing to its base. GoogleTest names a suite after the fixture class, so these tests get a
// suite apart from others built on the same base.
class HypothesisTestEntryTest : public testsupport::HypothesisTestModelTest {};

// Identifier and ids must both match exactly, and the ids in order, since vectors compare by
// position. The part after § is the bound that was broken: in mode A, k2 20 with n 20 gives
// "mustBeLessThanX§20".
TEST_F(HypothesisTestEntryTest, RefusedInputsNameTheirFields) {
    struct Row {
        const char* name;
        HypothesisTestInput input;
        std::string error;
        std::vector<std::string> ids;
    };
    // Limits are judged on values, so H0 "0.5/0.1" is refused as 5 although both of its parts lie
    // between 0 and 1. The unset bounds of mode B go by the text instead: k1 "0" counts as no
    // lower bound, while "00" is a number that fails the check for being above 0. With k1 "0" and
    // k2 "20" for n 20 neither bound is left, which is reported as missing input and not as a
    // range error.
    const std::vector<Row> rows{
        // Presence by mode.
        {"no bound in A",
         {Model::modeA, "", "0.5", "", "", "20"},
         "notEnoughInputValues",
         {"k1TextField", "k2TextField"}},
        {"H0 and n missing, α does not count in A",
         {Model::modeA, "0.05", "", "3", "7", ""},
         "notEnoughInputValues",
         {"h0TextField", "nTextField"}},
        {"α missing in C",
         {Model::modeC, "", "0.5", "3", "7", "20"},
         "notEnoughInputValues",
         {"alphaTextField"}},
        {"B: k1 0 and k2 = n bound nothing",
         {Model::modeB, "", "0.5", "0", "20", "20"},
         "notEnoughInputValues",
         {"k1TextField", "k2TextField"}},
        {"brackets only hold no number",
         {Model::modeD, "0.05", "0.5", "", "", "()"},
         "notEnoughInputValues",
         {"nTextField"}},
        // The ranges.
        {"α above 1",
         {Model::modeC, "1.5", "0.5", "", "", "20"},
         "mustBeBetweenXAndYInclusive§0§1",
         {"alphaTextField"}},
        {"H0 value above 1",
         {Model::modeE, "0.05", "0.5/0.1", "", "", "20"},
         "mustBeBetweenXAndYInclusive§0§1",
         {"h0TextField"}},
        {"negative H0",
         {Model::modeB, "", "-0.5", "3", "", "20"},
         "mustBeBetweenXAndYInclusive§0§1",
         {"h0TextField"}},
        {"n 0",
         {Model::modeC, "0.05", "0.5", "", "", "0"},
         "mustBeGreatherThanX§0",
         {"nTextField"}},
        {"A: k1 0",
         {Model::modeA, "", "0.5", "0", "7", "20"},
         "mustBeGreatherThanX§0",
         {"k1TextField"}},
        {"A: k2 = n",
         {Model::modeA, "", "0.5", "3", "20", "20"},
         "mustBeLessThanX§20",
         {"k2TextField"}},
        {"k1 = k2",
         {Model::modeB, "", "0.5", "5", "5", "20"},
         "mustBeLessThanX§5",
         {"k1TextField"}},
        {"B: k2 above n, n itself allowed",
         {Model::modeB, "", "0.5", "3", "25", "20"},
         "mustBeAtMostX§20",
         {"k2TextField"}},
        // Whole numbers between 0 and n, n at most 1000.
        {"fractional k1",
         {Model::modeA, "", "0.5", "2.5", "7", "20"},
         "mustBeWholeNumber",
         {"k1TextField"}},
        {"fractional k2",
         {Model::modeB, "", "0.5", "", "7.5", "20"},
         "mustBeWholeNumber",
         {"k2TextField"}},
        {"fractional n",
         {Model::modeC, "0.05", "0.5", "", "", "20.5"},
         "mustBeWholeNumber",
         {"nTextField"}},
        {"n above 1000",
         {Model::modeF, "0.05", "0.5", "", "", "1001"},
         "mustBeAtMostX§1000",
         {"nTextField"}},
        {"B: k1 0 typed otherwise",
         {Model::modeB, "", "0.5", "00", "7", "20"},
         "mustBeGreatherThanX§0",
         {"k1TextField"}},
        {"B: negative k1",
         {Model::modeB, "", "0.5", "-2", "", "20"},
         "mustBeGreatherThanX§0",
         {"k1TextField"}},
        {"negative k2",
         {Model::modeA, "", "0.5", "", "-1", "20"},
         "mustNotBeNegative",
         {"k2TextField"}},
        {"k1 above n without k2, n itself allowed",
         {Model::modeA, "", "0.5", "25", "", "20"},
         "mustBeAtMostX§20",
         {"k1TextField"}},
        // The parser's own errors.
        {"malformed n",
         {Model::modeC, "0.05", "0.5", "", "", "1/"},
         "fractionIncomplete",
         {"nTextField"}},
    };
    // The checks in this loop are non-fatal, so one wrong row doesn't hide the rows after it.
    for (const auto& row : rows) {
        const auto result = calculate(row.input);
        EXPECT_EQ(errorOf(result), row.error) << row.name;
        // error() may be read on a failure only. A row that unexpectedly gives a solution is
        // compared with an empty list, which differs from the ids it names.
        EXPECT_EQ((result ? std::vector<std::string>{} : result.error().ids()), row.ids)
            << row.name;
        EXPECT_FALSE(stepsOf(result)) << row.name;
    }
}

// A bound that is another field's typed value is named in the message as it was typed.
TEST_F(HypothesisTestEntryTest, TypedBoundsShowAsTyped) {
    struct Row {
        const char* name;
        HypothesisTestInput input;
        // The bound's text as it stands in the other field: n's "20", or k2's "5" when k1 equals
        // k2.
        std::string typed;
        // The message key without the § part, because it is looked up directly in the string
        // table.
        const char* key;
    };
    const std::vector<Row> rows{
        {"A: k2 = n", {Model::modeA, "", "0.5", "3", "20", "20"}, "20", "mustBeLessThanX"},
        {"k1 = k2", {Model::modeB, "", "0.5", "5", "5", "20"}, "5", "mustBeLessThanX"},
        {"k2 above n", {Model::modeB, "", "0.5", "3", "25", "20"}, "20", "mustBeAtMostX"},
        {"k1 above n without k2", {Model::modeA, "", "0.5", "25", "", "20"}, "20", "mustBeAtMostX"},
    };
    // The language has to be set before the message and its template are looked up, or the two
    // would be compared in different languages.
    for (const char* language : {"en", "de"}) {
        platform::Strings::shared().setLanguage(language);
        for (const auto& row : rows) {
            const auto result = calculate(row.input);
            // Fatal, because the lines below read error(), which a solution doesn't have.
            ASSERT_FALSE(result) << row.name;
            // The message with the typed text put in, as it was written before bounds were typed.
            auto asTyped = platform::Strings::shared().localized(row.key);
            // The template holds "%0" where the bound belongs, so "20" takes that place for the
            // first row.
            platform::replaceAll(asTyped, "%0", row.typed);
            EXPECT_EQ(errorMessageText(result.error()), asTyped) << row.name << " " << language;
            // The comparison above would also hold for a template without "%0", where both texts
            // lack the bound. Searching for the typed text rules that out.
            EXPECT_NE(errorMessageText(result.error()).find(row.typed), std::string::npos)
                << row.name;
        }
    }
}

// Counterpart of the refusals: values right on a limit that must pass, such as n 1000, where 1001
// is refused, or α 0 together with H0 1.
TEST_F(HypothesisTestEntryTest, AcceptedEdgesOfTheRanges) {
    struct Row {
        const char* name;
        HypothesisTestInput input;
        std::string summary;
    };
    // The regions differ by mode. A is strict, so k1 20 gives X < 20 and k2 0 gives X > 0, while B
    // includes its bounds, so k2 7 gives X ≤ 7. In B a k2 typed exactly like n drops out of the
    // region, but "20.0" against n "20" stays a bound and is shown as 20.
    const std::vector<Row> rows{
        {"α 0 and H0 1",
         {Model::modeC, "0", "1", "", "", "5"},
         "H_{0} = 1 \\quad n = 5 \\quad \\alpha = 0 \\\\ P(X \\leq k) \\leq \\alpha"},
        {"H0 as a fraction",
         {Model::modeD, "1", "1/3", "", "", "3"},
         "H_{0} = \\frac{1}{3} \\quad n = 3 \\quad \\alpha = 1 \\\\ P(X < k) \\leq \\alpha"},
        // A probability by its value, though its numerator is above 1.
        {"H0 as 2/3",
         {Model::modeD, "1", "2/3", "", "", "3"},
         "H_{0} = \\frac{2}{3} \\quad n = 3 \\quad \\alpha = 1 \\\\ P(X < k) \\leq \\alpha"},
        {"n 1000",
         {Model::modeF, "0.05", "0.5", "", "", "1000"},
         "H_{0} = 0.5 \\quad n = 1000 \\quad \\alpha = 0.05 \\\\ P(X > k) \\leq \\alpha"},
        {"B: k2 = n as another text",
         {Model::modeB, "", "0.5", "3", "20.0", "20"},
         "H_{0} = 0.5 \\quad n = 20 \\\\ A = \\{3 \\leq X \\leq 20 \\}"},
        {"B: k1 0 is no lower bound",
         {Model::modeB, "", "0.5", "0", "7", "20"},
         "H_{0} = 0.5 \\quad n = 20 \\\\ A = \\{X \\leq 7 \\}"},
        {"B: k2 = n is no upper bound",
         {Model::modeB, "", "0.5", "3", "20", "20"},
         "H_{0} = 0.5 \\quad n = 20 \\\\ A = \\{3 \\leq X \\}"},
        {"A: k1 = n without k2",
         {Model::modeA, "", "0.5", "20", "", "20"},
         "H_{0} = 0.5 \\quad n = 20 \\\\ A = \\{X < 20 \\}"},
        {"A: k2 0",
         {Model::modeA, "", "0.5", "", "0", "20"},
         "H_{0} = 0.5 \\quad n = 20 \\\\ A = \\{X > 0 \\}"},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.input);
        EXPECT_TRUE(result) << row.name << ": " << errorOf(result);
        EXPECT_EQ(summaryOf(result), row.summary) << row.name;
        // The summary kept for the history and the body of the first step have to be the same
        // text; the step just has its title in front.
        EXPECT_EQ(step(result, 0), "Your Input: " + row.summary) << row.name;
    }
}

TEST_F(HypothesisTestEntryTest, SummaryIsTheInputStepEvenAfterEarlierSteps) {
    // The model is built by hand here so that a step can be put on its context before it runs. A
    // summary taken from the context's first step would then read "x".
    auto& context = newContext();
    context.output.addStep("left over", "x");
    const auto result = KivoHypothesisTestTypeIError(context).calculate(
        "0.05", "alphaTextField", "0.5", "h0TextField", "", "k1TextField", "", "k2TextField", "20",
        "nTextField", Model::modeC);
    EXPECT_EQ(summaryOf(result),
              "H_{0} = 0.5 \\quad n = 20 \\quad \\alpha = 0.05 \\\\ P(X \\leq k) \\leq \\alpha");
}

TEST_F(HypothesisTestEntryTest, UnknownModeWritesOnlyTheInputStep) {
    // Mode 7 lies outside the modes 0 to 5 drawn in the random test below. Its other inputs are
    // valid, so the model returns a solution and not an error, with nothing after the input step.
    const auto result = calculate({7, "0.05", "0.5", "", "", "20"});
    ASSERT_TRUE(result);
    EXPECT_EQ(stepsAfterInput(result), 0U);
}

// Whatever the keypad can type, in whatever mode: a solution, or an error whose identifier has
// a message and whose fields are the calculator's.
TEST_F(HypothesisTestEntryTest, RandomKeypadTextsGiveAResultOrAKnownError) {
    // The fixed seed repeats the same engine output on every run. The standard leaves the
    // distributions' algorithms open, so another standard library may draw other texts.
    std::mt19937 random(20261214);
    const std::string keys = "0123456789.-";
    // Holds the generator by reference, so successive calls continue one sequence. A text has 0 to
    // 4 characters: it may be empty, like a blank field, or malformed, like "-." or "1..2".
    const auto text = [&]() {
        std::string typed;
        const auto length = std::uniform_int_distribution<int>(0, 4)(random);
        for (int index = 0; index < length; ++index) {
            // Both ends of the distribution are inclusive, hence size() - 1 as the last index.
            typed += keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)];
        }
        return typed;
    };
    const std::set<std::string> ids{"alphaTextField", "h0TextField", "k1TextField", "k2TextField",
                                    "nTextField"};
    int solved = 0;
    // Even rounds get a plausible α and n, and each third round a plausible H0: round 12 gives α
    // "0.02", H0 "0.2" and n "12". The braced initializer is evaluated left to right, which keeps
    // the order of the draws fixed.
    for (int round = 0; round < 3000; ++round) {
        // Mostly small plausible numbers, so that many rounds reach the computations.
        const HypothesisTestInput input{std::uniform_int_distribution<std::int64_t>(0, 5)(random),
                                        round % 2 == 0 ? "0.0" + std::to_string(round % 10)
                                                       : text(),
                                        round % 3 == 0 ? "0." + std::to_string(round % 10) : text(),
                                        text(),
                                        text(),
                                        round % 2 == 0 ? std::to_string(round % 60) : text()};
        const auto result = calculate(input);
        // Spells out the mode and all five texts, so that a failing round can be repeated as a
        // table row.
        const std::string context = "mode " + std::to_string(input.mode) + " α '" + input.alpha +
                                    "' H0 '" + input.h0 + "' k1 '" + input.k1 + "' k2 '" +
                                    input.k2 + "' n '" + input.n + "'";
        if (result) {
            ++solved;
            ASSERT_FALSE(result->steps.empty()) << context;
            EXPECT_FALSE(result->summary.empty()) << context;
            continue;
        }
        const std::string key(result.error().identifier());
        // A lookup that gives back the key itself is taken to mean that no message exists for it.
        EXPECT_NE(platform::Strings::shared().localized(key), key) << context;
        // Needed beside the loop below, which would pass without checking anything if the list
        // were empty.
        EXPECT_FALSE(result.error().ids().empty()) << context;
        for (const auto& id : result.error().ids()) {
            EXPECT_TRUE(ids.contains(id)) << context << ": " << id;
        }
    }
    // Without this count the test would also pass if all 3000 rounds ended in errors and no
    // computation was ever reached.
    EXPECT_GT(solved, 50);
}

} // namespace
} // namespace quarvel
