/*
 * Builds the example calculation of each calculator key and checks that it names its own key, has
 * inputs but no solution steps yet, and carries a summary in the language set at the time.
 */
#include "shell/ExampleCalculations.h"

#include "platform/foundation/LocalizedStrings.h"

#include <gtest/gtest.h>
#include <set>

namespace quarvel::shell {
namespace {

TEST(ExampleCalculationsTest, EveryCalculatorHasAnExampleNamingItself) {
    // Equal summaries collapse in the set, so its size counts the distinct ones.
    std::set<std::string> summaries;
    for (auto key : allAppKeys()) {
        const auto example = exampleCalculation(key);
        SCOPED_TRACE(std::string(rawValue(key)));
        EXPECT_EQ(platform::read<std::string>(example.setupParameter, "appKey").valueOr(""),
                  rawValue(key));
        EXPECT_FALSE(example.inputParameters.empty());
        EXPECT_TRUE(example.solutionSteps.empty());
        summaries.insert(example.latexString);
    }
    // FQ and AC share their summary; every other one is the calculator's own.
    EXPECT_EQ(summaries.size(), appKeyCount - 1);
}

TEST(ExampleCalculationsTest, TheCombinatoricsSummaryNamesTheModeInTheCurrentLanguage) {
    auto& strings = platform::Strings::shared();
    const auto previous = strings.language();
    ASSERT_TRUE(strings.setLanguage("de"));
    const auto german = exampleCalculation(AppKey::CO).latexString;
    // The summary is already held in a copy, so the shared language can go back before the check
    // and a mismatch does not leave German set for later tests.
    strings.setLanguage(previous);
    EXPECT_EQ(german, "\\text{Permutation mit Wiederholung} \\\\ n = 9 \\quad k = [2;3;4]");
}

} // namespace
} // namespace quarvel::shell
