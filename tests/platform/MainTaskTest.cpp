/*
 * Checks coroutines that run as tasks of the main loop: when they start, how delays resume them,
 * and what a reset or an exception does to them. The tests call a coroutine, drop the returned
 * MainTask and then move the clock by hand, so the recorded times are exact and no real waiting is
 * needed.
 */
#include "platform/foundation/MainTask.h"

#include "platform/foundation/RunLoop.h"
#include "tests/platform/VirtualClockFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace quarvel::platform {
namespace {

using MainTaskTest = testsupport::VirtualClockFixture;

// The pauses are taken by value so that they live in the coroutine's frame, as the body runs after
// the caller's temporary is gone. `times` is only referenced and must outlive the task.
MainTask recordAround(std::vector<double>& times, std::vector<double> pauses) {
    times.push_back(RunLoop::main().now());
    for (const double pause : pauses) {
        co_await delay(pause);
        times.push_back(RunLoop::main().now());
    }
}

TEST_F(MainTaskTest, StartsOnALaterTurnAndResumesAfterEachDelay) {
    std::vector<double> times;
    recordAround(times, {2.0, 2.0, 0.5});
    EXPECT_TRUE(times.empty());
    loop().runUntilIdle();
    EXPECT_EQ(times, (std::vector<double>{0}));
    loop().advance(1.999);
    EXPECT_EQ(times, (std::vector<double>{0}));
    // One large step passes three wake-ups. Each must see its own due time, 2, 4 and 4.5, and not
    // the end of the step at 11.999.
    loop().advance(10);
    EXPECT_EQ(times, (std::vector<double>{0, 2, 4, 4.5}));
}

TEST_F(MainTaskTest, OtherMainWorkRunsDuringTheWait) {
    std::vector<double> times;
    double otherRanAt = -1;
    recordAround(times, {2.0});
    loop().asyncAfter(1, [&] { otherRanAt = loop().now(); });
    loop().advance(2);
    EXPECT_EQ(otherRanAt, 1);
    EXPECT_EQ(times, (std::vector<double>{0, 2}));
}

// A local of this type in a coroutine shows when the frame is destroyed, even if the body never
// gets to its end.
struct DestroyedFlag {
    bool& destroyed;
    ~DestroyedFlag() { destroyed = true; }
};

MainTask waitWithGuard(bool& destroyed, bool& finished) {
    const DestroyedFlag guard{destroyed};
    co_await delay(2);
    finished = true;
}

TEST_F(MainTaskTest, ResetDestroysASuspendedTask) {
    bool destroyed = false;
    bool finished = false;
    waitWithGuard(destroyed, finished);
    loop().advance(1);
    EXPECT_FALSE(destroyed);
    loop().reset();
    EXPECT_TRUE(destroyed);
    loop().advance(5);
    EXPECT_FALSE(finished);
}

MainTask failAfter(double seconds) {
    co_await delay(seconds);
    throw std::runtime_error("task failed");
}

TEST_F(MainTaskTest, ExceptionFromTheBodyReachesTheLoop) {
    failAfter(1);
    // Gives the loop work after the failure. The clock must still stop at 1, where the exception
    // leaves advance.
    loop().asyncAfter(2, [] {});
    EXPECT_THROW(loop().advance(3), std::runtime_error);
    EXPECT_DOUBLE_EQ(loop().now(), 1);
}

} // namespace
} // namespace quarvel::platform
