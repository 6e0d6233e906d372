// The running app's host is the shell's history: a screen's record, a pick taken once and the
// kept inputs land there and in the store.

#include "../../shell/ShellFixture.h"
#include "calculators/frame/CalculatorHost.h"

namespace quarvel::testsupport {
namespace {

class ShellHostTest : public ShellFixture {
protected:
    static Calculation inputs(const std::string& a) { return Calculation{{{"a", a}}, "", {}, {}}; }
    // Asks the standard key-value store itself, so a check sees what was persisted and not only
    // what the history object holds in memory.
    static bool stored(std::string_view key) {
        return platform::KeyValueStore::standard().contains(std::string(key));
    }

    frame::CalculatorHost& host = frame::shellHost();
    shell::CalcManager& history = shell::CalcManager::shared();
};

TEST_F(ShellHostTest, RecordsTakesThePickOnceAndKeepsTheInputs) {
    host.record(inputs("1"));
    // Work queued on the loop has to finish before the history or the store is looked at.
    loop().runUntilIdle();
    ASSERT_EQ(history.calculations.size(), 1U);
    EXPECT_EQ(history.calculations.front().inputParameters.at("a"), "1");

    history.currentSelectedCalculation = inputs("2");
    history.saveCurrentSelectedCalculation();
    loop().runUntilIdle();
    ASSERT_TRUE(host.pickedCalculation());
    EXPECT_EQ(host.takePickedCalculation()->inputParameters.at("a"), "2");
    // The first take used the pick up, so a second one comes back empty. Once the loop has run,
    // the stored copy must be gone too, or the same pick could turn up again from the store.
    EXPECT_FALSE(host.takePickedCalculation());
    loop().runUntilIdle();
    EXPECT_FALSE(stored(shell::CalcManager::currentSelectedCalculationKey));

    host.keepInputs(inputs("3"));
    ASSERT_TRUE(host.keptInputs());
    EXPECT_EQ(history.currentCalculation->inputParameters.at("a"), "3");

    // A pick is left waiting on purpose: forgetting the inputs has to drop the kept inputs, this
    // pick and its stored key together.
    history.currentSelectedCalculation = inputs("4");
    host.forgetInputs();
    loop().runUntilIdle();
    EXPECT_FALSE(host.keptInputs());
    EXPECT_FALSE(host.pickedCalculation());
    EXPECT_FALSE(stored(shell::CalcManager::currentSelectedCalculationKey));
}

TEST_F(ShellHostTest, TheChosenCalculatorIsTheShells) {
    EXPECT_FALSE(host.chosenCalculator());
    setCurrentAppKey(AppKey::QS);
    EXPECT_EQ(host.chosenCalculator(), AppKey::QS);
}

} // namespace
} // namespace quarvel::testsupport
