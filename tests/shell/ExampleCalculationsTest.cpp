#include "shell/ExampleCalculations.h"

#include "platform/foundation/LocalizedStrings.h"

#include <gtest/gtest.h>
#include <set>

namespace quarvel::shell {
namespace {

TEST(ExampleCalculationsTest, EveryCalculatorHasAnExampleNamingItself) {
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

TEST(ExampleCalculationsTest, FieldIdsAndModesAreThoseTheScreensStore) {
    struct Case {
        AppKey key;
        std::map<std::string, std::string> inputs;
        std::map<std::string, std::int64_t> modes;
    };
    const std::vector<Case> cases{
        {AppKey::HTTIE,
         {{"h0TextField", "0.3"}, {"k1TextField", "15"}, {"nTextField", "50"}},
         {{"inputCalculationSelection", 0}}},
        {AppKey::APC,
         {{"aTextField", "2"},
          {"bTextField", "2/3"},
          {"c1TextField", "-1"},
          {"c2TextField", "3"},
          {"xTextField", ""},
          {"yTextField", "3"}},
         {{"inputCalculationSelection", 4}, {"inputCalculationSelection2", 3}}},
        // Keyed by the placeholder keys, whatever the language.
        {AppKey::PC, {{"UIPCpart", "1"}, {"UIPCwhole", ""}, {"UIPCpercent", "44"}}, {}},
        {AppKey::LE, {{"p_1_x_1", "2"}, {"p_1_y_1", "2"}, {"p_2_x_2", "1"}, {"p_2_y_2", "3"}}, {}},
        {AppKey::UC, {{"α", "55"}}, {}},
        {AppKey::FOAC, {{"r_B", "5"}, {"r_T", "2"}, {"h", "2.5"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.key)));
        const auto example = exampleCalculation(c.key);
        EXPECT_EQ(example.inputParameters, c.inputs);
        EXPECT_EQ(example.setupParameter.size(), c.modes.size() + 1);
        for (const auto& [name, mode] : c.modes) {
            EXPECT_EQ(platform::read<std::int64_t>(example.setupParameter, name).valueOr(-1), mode);
        }
    }
}

TEST(ExampleCalculationsTest, TheCombinatoricsSummaryNamesTheModeInTheCurrentLanguage) {
    auto& strings = platform::Strings::shared();
    const auto previous = strings.language();
    ASSERT_TRUE(strings.setLanguage("de"));
    const auto german = exampleCalculation(AppKey::CO).latexString;
    strings.setLanguage(previous);
    EXPECT_EQ(german, "\\text{Permutation mit Wiederholung} \\\\ n = 9 \\quad k = [2;3;4]");
}

} // namespace
} // namespace quarvel::shell
