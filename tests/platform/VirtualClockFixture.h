#pragma once

#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace quarvel::testsupport {

// Runs each test on the main loop's virtual clock, starting at 0 with nothing pending.
// Time moves only through loop().advance(); loop().runUntilIdle() runs what is ready.
class VirtualClockFixture : public ::testing::Test {
protected:
    void SetUp() override {
        loop().useVirtualClock();
        loop().reset();
    }
    // Leftover tasks may refer to the finished test's objects.
    void TearDown() override { loop().reset(); }

    static platform::RunLoop& loop() { return platform::RunLoop::main(); }
};

} // namespace quarvel::testsupport
