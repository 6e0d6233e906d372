/*
 * Checks how work runs on the shared background queue and how its outcome returns to the main
 * loop. A work item runs off the main thread, and its result or exception waits until the main
 * loop runs. The tests therefore call waitUntilIdle() first, to finish the work, and then
 * runUntilIdle(), to deliver the outcome.
 */
#include "platform/foundation/BackgroundQueue.h"

#include "platform/foundation/BusyFlag.h"
#include "platform/foundation/RunLoop.h"
#include "tests/platform/VirtualClockFixture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace quarvel::platform {
namespace {

using BackgroundQueueTest = testsupport::VirtualClockFixture;

TEST_F(BackgroundQueueTest, ResultIsHandedBackOnTheMainLoop) {
    // Starts as true, so the later check for false also proves that the work ran.
    std::atomic<bool> workOnMain{true};
    int result = 0;
    bool resultOnMain = false;
    BackgroundQueue::global().async(
        [&] {
            workOnMain = loop().isMainThread();
            return 42;
        },
        [&](int value) {
            result = value;
            resultOnMain = loop().isMainThread();
        });
    BackgroundQueue::global().waitUntilIdle();
    EXPECT_FALSE(workOnMain);
    EXPECT_EQ(result, 0); // still queued on the main loop
    loop().runUntilIdle();
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(resultOnMain);
}

TEST_F(BackgroundQueueTest, MoveOnlyResultsAndExplicitFunctionTypes) {
    int received = 0;
    // A unique_ptr cannot be copied, so this compiles only if the queue moves the result all the
    // way to the callback.
    BackgroundQueue::global().async<std::unique_ptr<int>>(
        [] { return std::make_unique<int>(7); },
        [&](std::unique_ptr<int> value) { received = *value; });
    BackgroundQueue::global().waitUntilIdle();
    loop().runUntilIdle();
    EXPECT_EQ(received, 7);
}

TEST_F(BackgroundQueueTest, FailureIsRethrownOnTheMainLoop) {
    bool handedBack = false;
    BackgroundQueue::global().async([]() -> int { throw std::runtime_error("model failed"); },
                                    [&](int) { handedBack = true; });
    BackgroundQueue::global().waitUntilIdle();
    EXPECT_THROW(loop().runUntilIdle(), std::runtime_error);
    EXPECT_FALSE(handedBack);
}

TEST_F(BackgroundQueueTest, WaitingFromAWorkItemIsRefused) {
    // The item would be waiting for its own end. The refusal is thrown inside the item, so it
    // surfaces from the main loop like any other failure.
    BackgroundQueue::global().async([] { BackgroundQueue::global().waitUntilIdle(); });
    BackgroundQueue::global().waitUntilIdle();
    EXPECT_THROW(loop().runUntilIdle(), std::logic_error);
}

TEST_F(BackgroundQueueTest, BusyFlagSetInTheBackgroundIsSeenOnMain) {
    BusyFlag busy;
    EXPECT_TRUE(busy.tryAcquire());
    EXPECT_FALSE(busy.tryAcquire());
    busy.release();
    EXPECT_FALSE(busy.isSet());

    bool seenWhileRunning = false;
    BackgroundQueue::global().async(
        [&] {
            busy.tryAcquire();
            return busy.isSet();
        },
        [&](bool wasSet) {
            // The flag must stay set between the work's end and this callback, which is the one to
            // release it.
            seenWhileRunning = wasSet && busy.isSet();
            busy.release();
        });
    BackgroundQueue::global().waitUntilIdle();
    loop().runUntilIdle();
    EXPECT_TRUE(seenWhileRunning);
    EXPECT_FALSE(busy.isSet());
}

} // namespace
} // namespace quarvel::platform
