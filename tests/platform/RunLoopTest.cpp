/*
 * Checks the order and timing of work on a RunLoop. Most tests use the main loop on a virtual
 * clock, where time moves only through advance, so they can compare exact logs of what ran and
 * when. Posted tasks, timers, the turn observer and work put off to a turn's end all write to one
 * Log, whose text shows their order. The RunLoopRealClock tests build their own loop and use run
 * and stop, partly from other threads.
 */
#include "platform/foundation/RunLoop.h"

#include "tests/platform/VirtualClockFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quarvel::platform {
namespace {

// Records "name@time" entries on the main loop's clock.
class Log {
public:
    // The task keeps a pointer to this log, so the log has to outlive any queued task that may
    // still run. The name is copied.
    RunLoop::Task record(std::string name) {
        return [this, name] { add(name); };
    }
    void add(const std::string& name) {
        std::ostringstream entry;
        // The stream prints six significant digits, so tiny rounding errors in the time do not
        // show in the text.
        entry << name << '@' << RunLoop::main().now();
        entries_.push_back(entry.str());
    }
    std::string text() const {
        std::string joined;
        for (const auto& entry : entries_) {
            joined += (joined.empty() ? "" : " ") + entry;
        }
        return joined;
    }

private:
    std::vector<std::string> entries_;
};

class RunLoopTest : public testsupport::VirtualClockFixture {
protected:
    Log log;
};

TEST_F(RunLoopTest, TimersFireInDueOrderWithTiesInSchedulingOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, double>> timers; // scheduled in this order at 0
        double advanceBy;
        const char* expected;
    };
    // In the first row d is due at once, b and e share 0.3, and a and c share 0.5; within a tie
    // the one scheduled first runs first. In the last row 0.1 + 0.2 is slightly more than 0.3 as a
    // double, and the timer still counts as due.
    const std::vector<Row> rows = {
        {"ties keep scheduling order",
         {{"a", 0.5}, {"b", 0.3}, {"c", 0.5}, {"d", 0}, {"e", 0.3}},
         1,
         "d@0 b@0.3 e@0.3 a@0.5 c@0.5"},
        {"stops at the target", {{"late", 1.5}, {"due", 1}}, 1, "due@1"},
        {"negative and NaN delays mean now", {{"a", -1}, {"b", nan}, {"c", 0}}, 0, "a@0 b@0 c@0"},
        {"steps add up exactly", {{"x", 0.3}}, 0.1 + 0.2, "x@0.3"},
    };
    for (const auto& row : rows) {
        // Sets the clock back to 0 and drops what the row before left pending. The timer "late" is
        // never reached and still points to the log of its own row, which is gone by now.
        loop().reset();
        Log rowLog;
        for (const auto& [name, delay] : row.timers) {
            // The returned handle is thrown away, which does not cancel the timer.
            loop().asyncAfter(delay, rowLog.record(name));
        }
        loop().advance(row.advanceBy);
        EXPECT_EQ(rowLog.text(), row.expected) << row.name;
    }
}

TEST_F(RunLoopTest, PostedWorkRunsAfterItsTimerAndBeforeTheNext) {
    // The posted task runs at 1, before the clock moves on to 1.2. The inner delay counts from the
    // moment the timer fires, so "after" comes at 1 + 0.5 = 1.5, although a single advance covers
    // all of it.
    loop().asyncAfter(1, [this] {
        log.add("timer");
        loop().async(log.record("posted"));
        loop().asyncAfter(0.5, log.record("after"));
    });
    loop().asyncAfter(1.2, log.record("next"));
    loop().advance(0.999);
    EXPECT_EQ(log.text(), "");
    loop().advance(10);
    EXPECT_EQ(log.text(), "timer@1 posted@1 next@1.2 after@1.5");
    EXPECT_DOUBLE_EQ(loop().now(), 10.999);
}

TEST_F(RunLoopTest, DelayedWorkWaitsForItsWholeDelay) {
    // A 0.3 s indicator after many small steps; a 3 s toast followed by a 2 s fade.
    loop().asyncAfter(0.3, log.record("indicator"));
    loop().asyncAfter(3, [this] {
        log.add("fade starts");
        loop().asyncAfter(2, log.record("removed"));
    });
    // 299 steps of 0.001 must leave the timer waiting and the next one must fire it, even though
    // adding 0.001 repeatedly in doubles rounds at each step.
    for (int i = 0; i < 299; ++i) {
        loop().advance(0.001);
    }
    EXPECT_EQ(log.text(), "");
    loop().advance(0.001);
    EXPECT_EQ(log.text(), "indicator@0.3");
    // 0.3 + 4.699 = 4.999, just short of the removal at 3 + 2 = 5.
    loop().advance(4.699);
    EXPECT_EQ(log.text(), "indicator@0.3 fade starts@3");
    loop().advance(0.001);
    EXPECT_EQ(log.text(), "indicator@0.3 fade starts@3 removed@5");
}

TEST_F(RunLoopTest, RunUntilIdleRunsChainsInOrderWithoutMovingTime) {
    // b was queued before c was posted, so it runs first. The timer with delay 0 follows the
    // posted work, and the one due at 0.1 stays pending because the clock does not move.
    loop().async([this] {
        log.add("a");
        loop().async(log.record("c"));
    });
    loop().async(log.record("b"));
    loop().asyncAfter(0, log.record("due now"));
    loop().asyncAfter(0.1, log.record("future"));
    loop().runUntilIdle();
    EXPECT_EQ(log.text(), "a@0 b@0 c@0 due now@0");
    EXPECT_EQ(loop().now(), 0);
}

TEST_F(RunLoopTest, RepeatingTimerFiresEveryIntervalUntilCancelled) {
    int calls = 0;
    // Declared before the task that captures it by reference, so that the task can cancel its own
    // timer on the third tick.
    TimerHandle timer;
    timer = loop().scheduleRepeating(0.5, [&] {
        log.add("tick");
        if (++calls == 3) {
            timer.cancel();
        }
    });
    EXPECT_TRUE(timer.isActive());
    loop().advance(10);
    EXPECT_EQ(log.text(), "tick@0.5 tick@1 tick@1.5");
    EXPECT_FALSE(timer.isActive());

    // The clock stands at 10 by now, so the first tick comes at 11. Cancelling the copy also ends
    // the original, since both handles refer to the same timer.
    const TimerHandle outside = loop().scheduleRepeating(1, log.record("other"));
    TimerHandle copy = outside;
    loop().advance(1);
    copy.cancel();
    loop().advance(5);
    EXPECT_EQ(log.text(), "tick@0.5 tick@1 tick@1.5 other@11");
    EXPECT_FALSE(outside.isActive());
}

TEST_F(RunLoopTest, OneShotHandleIsActiveUntilFiredOrCancelled) {
    TimerHandle none;
    EXPECT_FALSE(none.isActive());
    // Cancelling a handle that never had a timer does nothing.
    none.cancel();

    const TimerHandle fires = loop().asyncAfter(1, log.record("fired"));
    TimerHandle cancelled = loop().asyncAfter(1, log.record("cancelled"));
    EXPECT_TRUE(fires.isActive());
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isActive());
    loop().advance(1);
    EXPECT_FALSE(fires.isActive());
    EXPECT_EQ(log.text(), "fired@1");
}

TEST_F(RunLoopTest, ZeroRepeatIntervalIsClampedInsteadOfSpinning) {
    int calls = 0;
    loop().scheduleRepeating(0, [&] { ++calls; });
    loop().advance(0.01);
    // An interval of 0 is raised to the minimum, so the number of calls is the time advanced
    // divided by that minimum.
    EXPECT_EQ(calls, static_cast<int>(0.01 / RunLoop::minimumRepeatInterval));
}

TEST_F(RunLoopTest, TaskRepostingItselfForeverFailsClearly) {
    RunLoop::Task forever;
    // The task refers to itself through the local variable, so that variable must exist as long as
    // a queued task can run.
    forever = [&] { loop().async(forever); };
    loop().async(forever);
    try {
        loop().runUntilIdle();
        FAIL() << "runUntilIdle returned";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("reposts itself forever"), std::string::npos)
            << error.what();
    }
    // Drops the task still waiting in the queue, and the loop is usable again afterwards.
    loop().reset();
    loop().async(log.record("after reset"));
    loop().runUntilIdle();
    EXPECT_EQ(log.text(), "after reset@0");
}

TEST_F(RunLoopTest, ExceptionLeavesTheRestOfTheQueueRunnable) {
    // The exception leaves runUntilIdle, but the failing task is already off the queue, so the
    // next call goes on with the one behind it.
    loop().async([] { throw std::runtime_error("boom"); });
    loop().async(log.record("next"));
    EXPECT_THROW(loop().runUntilIdle(), std::runtime_error);
    EXPECT_EQ(log.text(), "");
    loop().runUntilIdle();
    EXPECT_EQ(log.text(), "next@0");

    loop().asyncAfter(1, [] { throw std::runtime_error("timer"); });
    loop().asyncAfter(2, log.record("later"));
    EXPECT_THROW(loop().advance(3), std::runtime_error);
    // The clock stops at the failing timer, not at the target 3. One more second then reaches the
    // timer due at 2.
    EXPECT_DOUBLE_EQ(loop().now(), 1);
    loop().advance(1);
    EXPECT_EQ(log.text(), "next@0 later@2");
}

TEST_F(RunLoopTest, MisuseIsReportedNotObeyed) {
    EXPECT_THROW(loop().advance(-1), std::invalid_argument);
    EXPECT_THROW(loop().advance(std::nan("")), std::invalid_argument);
    EXPECT_THROW(loop().advance(std::numeric_limits<double>::infinity()), std::invalid_argument);
    // A task may neither run the loop it runs on nor reset it. The error thrown inside the task
    // comes out of the outer call.
    loop().async([this] { loop().runUntilIdle(); });
    EXPECT_THROW(loop().runUntilIdle(), std::logic_error);
    loop().async([this] { loop().reset(); });
    EXPECT_THROW(loop().runUntilIdle(), std::logic_error);

    loop().async(RunLoop::Task());
    EXPECT_FALSE(loop().asyncAfter(1, RunLoop::Task()).isActive());
    // Calling an empty std::function throws, so this line would fail if one had been queued.
    loop().advance(2); // empty tasks were never queued

    // A loop built this way follows real time, which cannot be advanced by hand.
    RunLoop realClock;
    EXPECT_THROW(realClock.advance(1), std::logic_error);
}

TEST_F(RunLoopTest, ResetDropsEverythingPending) {
    int turns = 0;
    loop().setTurnObserver([&] { ++turns; });
    loop().async(log.record("task"));
    const TimerHandle timer = loop().asyncAfter(1, log.record("timer"));
    loop().advance(0.5);
    // The advance above already ran a turn, so the count starts again here.
    turns = 0;
    loop().async(log.record("dropped"));
    loop().reset();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(loop().now(), 0);
    loop().async(log.record("after"));
    loop().advance(5);
    EXPECT_EQ(log.text(), "task@0 after@0");
    // The task "after" did run, so a count of 0 shows that reset removed the observer too.
    EXPECT_EQ(turns, 0);
}

TEST_F(RunLoopTest, TurnObserverRunsAfterEachTurnThatRanSomething) {
    std::vector<double> turns;
    loop().setTurnObserver([&] { turns.push_back(loop().now()); });
    loop().runUntilIdle();
    EXPECT_TRUE(turns.empty());
    loop().async([] {});
    loop().async([] {});
    loop().asyncAfter(1, [] {});
    loop().asyncAfter(1, [] {});
    loop().asyncAfter(2.5, [this] { loop().async([] {}); });
    loop().advance(3);
    // The two posted tasks share one turn at 0, while each timer at 1 has a turn of its own. At
    // 2.5 the timer and the task it posts belong to the same turn, so the observer runs once.
    EXPECT_EQ(turns, (std::vector<double>{0, 1, 1, 2.5}));
}

// Work put off to a turn's end runs after the observer of that turn, in order, with what it puts
// off itself; outside a turn at once.
TEST_F(RunLoopTest, TurnEndWorkRunsAfterTheObserverOfItsTurn) {
    loop().setTurnObserver(log.record("observer"));
    loop().atTurnEnd(log.record("outside"));
    loop().async([this] {
        loop().atTurnEnd([this] {
            log.add("end 1");
            loop().atTurnEnd(log.record("end 3"));
        });
        loop().atTurnEnd(log.record("end 2"));
    });
    loop().asyncAfter(1, [this] { loop().atTurnEnd(log.record("after timer")); });
    loop().advance(1);
    // "outside" was put off while no turn was running, so it ran at once. "end 3" is added while
    // "end 1" runs and goes behind "end 2", which was already waiting.
    EXPECT_EQ(log.text(), "outside@0 observer@0 end 1@0 end 2@0 end 3@0 observer@1 after timer@1");
}

// A stop asked for during a turn (as on SIGTERM) still lets that turn's end run.
TEST(RunLoopRealClock, AStopKeepsTheWorkOfTheTurnsEnd) {
    RunLoop loop;
    bool ended = false;
    bool later = false;
    loop.async([&] {
        loop.atTurnEnd([&] { ended = true; });
        // Joining the thread makes sure that the stop has been requested before the task goes on,
        // so the outcome does not depend on timing. The task posted after it must not run.
        std::thread([&] { loop.stop(); }).join();
        loop.async([&] { later = true; });
    });
    loop.run();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(later);
}

TEST(RunLoopRealClock, RunsTasksFromOtherThreadsInOrderUntilStopped) {
    RunLoop loop;
    std::vector<int> seen;
    bool allOnMain = true;
    int turns = 0;
    loop.setTurnObserver([&] { ++turns; });
    std::thread poster([&] {
        EXPECT_FALSE(loop.isMainThread());
        for (int i = 0; i < 100; ++i) {
            // The number is captured by value because the loop variable moves on. The vector needs
            // no lock: the loop's thread alone appends to it, and it is read after run has
            // returned.
            loop.async([&, i] {
                seen.push_back(i);
                allOnMain = allOnMain && loop.isMainThread();
            });
        }
        // Scheduled after all hundred tasks, so the stop cannot overtake them.
        loop.asyncAfter(0.001, [&] { loop.stop(); });
    });
    loop.run();
    // The thread uses local variables by reference and must be finished before they go out of
    // scope.
    poster.join();
    ASSERT_EQ(seen.size(), 100U);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    }
    EXPECT_TRUE(allOnMain);
    // How many tasks share a turn depends on thread timing, so only a lower bound is certain.
    EXPECT_GE(turns, 1);
}

TEST(RunLoopRealClock, SelfRepostingTaskDoesNotStarveTimers) {
    RunLoop loop;
    RunLoop::Task again;
    // The queue is never empty, so a loop that drained it completely before looking at its timers
    // would never reach the stop.
    again = [&] { loop.async(again); };
    loop.async(again);
    loop.asyncAfter(0.001, [&] { loop.stop(); });
    loop.run(); // returns only because the timer got its turn
    SUCCEED();
}

} // namespace
} // namespace quarvel::platform
