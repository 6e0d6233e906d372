#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace quarvel::platform {

namespace detail {
struct RunLoopState;
struct TimerControl;
} // namespace detail

// Refers to a one-shot or repeating timer; copies refer to the same timer.
// A default-constructed handle is inactive and cancel() does nothing.
class TimerHandle {
public:
    TimerHandle() = default;

    // After cancel() returns on the loop's thread the timer's task never runs again.
    void cancel() const;
    // True while the timer is still to fire: until a one-shot timer fires, until a
    // repeating timer is cancelled, or until the loop drops it (reset()).
    bool isActive() const;

private:
    friend class RunLoop;
    explicit TimerHandle(std::shared_ptr<detail::TimerControl> control);
    std::shared_ptr<detail::TimerControl> control_;
};

// The main queue: tasks posted from any thread run one at a time, in posting order, on the
// thread that drives the loop; timers fire in due order (equal due times in scheduling order).
//
// Two clocks. The app calls run(), which waits on a steady clock until stop(). Tests call
// useVirtualClock(), after which time moves only through advance(), so timed behaviour is
// exact and nothing sleeps.
//
// An exception escaping a task or timer propagates out of runUntilIdle()/advance()/run() with
// the loop left consistent (the task is already dequeued; the rest stays pending).
class RunLoop {
public:
    using Task = std::function<void()>;

    // A drain (runUntilIdle, advance) that runs more tasks and timer firings than this is taken
    // to be a task that reposts itself forever and fails with std::runtime_error.
    static constexpr std::size_t maxStepsPerDrain = 100'000;
    // Repeating timers fire at most this often, so a zero interval cannot spin the loop.
    static constexpr double minimumRepeatInterval = 1e-4;

    // A loop on the real clock whose main thread is the creating thread.
    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The process-wide main loop.
    static RunLoop& main();

    // Thread-safe. Runs the task on a later turn; an empty task is ignored.
    void async(Task task);
    // Thread-safe. Runs the task once, `seconds` from now (negative or NaN counts as 0).
    TimerHandle asyncAfter(double seconds, Task task);
    // Thread-safe. Runs the task every interval (at least minimumRepeatInterval) until cancelled.
    TimerHandle scheduleRepeating(double intervalSeconds, Task task);

    // Seconds on the loop's clock (virtual: starts at 0 after reset()).
    double now() const;
    bool isMainThread() const;

    // Switches to the virtual clock and makes the calling thread the main thread.
    void useVirtualClock();
    // Runs ready tasks, those they post and timers already due, without moving time.
    void runUntilIdle();
    // Virtual clock only: moves time forward by `seconds` (finite, not negative), firing due
    // timers in order and running the ready tasks after each firing. Throws
    // std::invalid_argument on a bad duration and std::logic_error on the real clock.
    void advance(double seconds);
    // Drops every pending task and timer, the turn observer and what waits for a turn's end; the
    // virtual clock returns to 0.
    void reset();

    // Processes tasks and timers until stop(); the calling thread becomes the main thread.
    void run();
    // Thread-safe. Makes the current (or next) run() return after its current turn.
    void stop();

    // Called on the main thread after every turn in which at least one task or timer ran.
    void setTurnObserver(Task observer);
    // Runs the task at the end of the turn that is running, after the turn observer (so after
    // the window of this turn has left), in the order given; outside a turn it runs at once, and
    // from another thread it is posted. run() stops only after them, so a stop() drops none.
    void atTurnEnd(Task task);

private:
    std::shared_ptr<detail::RunLoopState> state_;
};

} // namespace quarvel::platform
