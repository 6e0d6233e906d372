/*
 * Checks the shared calculator key, which may be none, and the starting solution tab index, which
 * has to be read before anything sets it.
 */
#include "presentation/ShellServices.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

TEST(ShellServices, StartsWithoutCalculatorAndWithTheSolutionPageBeforeLaunch) {
    EXPECT_EQ(currentAppKey(), std::nullopt);
    EXPECT_EQ(solutionTabIndex(), 1U);
}

TEST(ShellServices, CurrentAppKeyKeepsEveryKeyAndNone) {
    for (AppKey key : allAppKeys()) {
        setCurrentAppKey(key);
        EXPECT_EQ(currentAppKey(), key) << rawValue(key);
    }
    setCurrentAppKey(std::nullopt);
    EXPECT_EQ(currentAppKey(), std::nullopt);
}

} // namespace
} // namespace quarvel
