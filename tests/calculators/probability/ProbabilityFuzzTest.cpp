/*
 * Feeds 300 rounds of seeded random input to three probability models and accepts either a
 * solution with steps or a failure from a fixed list. A round builds three texts and a mode once
 * and hands them to the models in turn, so the text that is p for the first model is k for the
 * other two. One checker judges all the results.
 */
#include "ProbabilityTestSupport.h"
#include "calculators/probability/KivoBernoulliExperiment.h"
#include "calculators/probability/KivoBernoulliFormula.h"
#include "calculators/probability/KivoBinomialDistribution.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace quarvel {
namespace {

class ProbabilityFuzzTest : public testsupport::ProbabilityModelTest {};

// Texts as the keypads of these calculators can type them.
std::string keypadText(std::mt19937& random) {
    static const std::string keys = "0123456789.-";
    std::uniform_int_distribution<int> length(0, 5);
    std::uniform_int_distribution<std::size_t> key(0, keys.size() - 1);
    std::string text;
    // The length is drawn once, in the initializer, so the text has 0 to 5 characters.
    for (int count = length(random); count > 0; --count) {
        text += keys[key(random)];
    }
    return text;
}

// Identifiers are compared with their bounds: "mustBeAtMostX§200" is known, the same error with
// another bound is not. A new error or a changed limit in a model therefore needs an entry here.
void expectResultOrKnownError(const CalculationResult& result, const std::string& inputs) {
    static const std::set<std::string> known{
        "notEnoughInputValues",
        "inputParameterError",
        "fractionIncomplete",
        "inputZeroInDenominator",
        "mustBeAtMostX§200",
        "mustBeGreatherThanX§0",
        "binomialCoefficientKBiggerThanN",
        "mustBeBetweenXAndYInclusive§0§1",
        "mustNotBeNegative",
        "mustBeWholeNumber",
    };
    if (!result) {
        const std::string error = result.error().rawIdentifier();
        EXPECT_TRUE(known.count(error)) << inputs << " gave " << error;
        EXPECT_FALSE(result.error().fields.empty()) << inputs;
    } else {
        EXPECT_FALSE(result->steps.empty()) << inputs;
    }
}

TEST_F(ProbabilityFuzzTest, KeypadTextsGiveAResultOrAKnownError) {
    std::mt19937 random(33);
    // Small counts make valid inputs common enough to reach the steps and charts.
    const auto smallCount = [&random] {
        return std::to_string(std::uniform_int_distribution<int>(-2, 12)(random));
    };
    for (int round = 0; round < 300; ++round) {
        // Typed and small inputs alternate while the mode runs through 0, 1, 2, so six rounds in a
        // row pair both kinds with all three modes.
        const bool typed = round % 2 == 0;
        const std::string a = typed ? keypadText(random) : smallCount();
        const std::string b = typed ? keypadText(random) : smallCount();
        // A negative count makes a malformed probability here, such as "0.-2", while 12 gives
        // "0.12".
        const std::string c = typed ? keypadText(random) : "0." + smallCount();
        const std::int64_t mode = round % 3;
        const std::string inputs = a + " | " + b + " | " + c + " | mode " + std::to_string(mode);

        // newContext destroys the context of the call before, so no model may outlive its own
        // statement; as a temporary it ends there. The prefix tells which model a failure came
        // from.
        expectResultOrKnownError(KivoBernoulliExperiment(newContext(), style())
                                     .calculate(a, "pTextField", b, "qTextField", mode),
                                 "BE " + inputs);
        expectResultOrKnownError(KivoBernoulliFormula(newContext(), style())
                                     .calculate(a, "kTextField", b, "nTextField", c, "pTextField"),
                                 "BEF " + inputs);
        expectResultOrKnownError(
            KivoBinomialDistribution(newContext(), style())
                .calculate(a, "kTextField", b, "nTextField", c, "pTextField", mode),
            "BD " + inputs);
    }
}

} // namespace
} // namespace quarvel
