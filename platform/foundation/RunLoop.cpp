#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace quarvel::platform {
namespace detail {

// Time is kept in whole nanoseconds so that virtual steps add up exactly (0.1 + 0.2 == 0.3).
using Nanos = std::int64_t;
// Later than any real deadline (about 126 years) and far from overflow when added to.
constexpr Nanos farFuture = 4'000'000'000'000'000'000;

Nanos toNanos(double seconds) {
    if (!(seconds > 0)) {
        return 0; // negative, zero and NaN all mean "now"
    }
    if (seconds >= static_cast<double>(farFuture) / 1e9) {
        return farFuture;
    }
    return static_cast<Nanos>(std::llround(seconds * 1e9));
}

Nanos later(Nanos time, Nanos delay) {
    return std::min(time + delay, farFuture);
}

struct TimerControl {
    std::atomic<bool> active{true};
    std::weak_ptr<RunLoopState> loop;
    std::uint64_t id = 0;
};

struct TimerEntry {
    std::uint64_t id = 0;
    Nanos interval = 0; // 0 for a one-shot timer
    std::shared_ptr<const RunLoop::Task> task;
    std::shared_ptr<TimerControl> control;
};

struct RunLoopState {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<RunLoop::Task> ready;
    // Keyed by (due time, scheduling order) so that equal due times fire in scheduling order.
    std::map<std::pair<Nanos, std::uint64_t>, TimerEntry> timers;
    std::uint64_t nextOrder = 0;
    std::uint64_t nextId = 0;
    bool virtualClock = false;
    Nanos virtualNow = 0;
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
    std::thread::id mainThread = std::this_thread::get_id();
    bool draining = false;
    bool stopRequested = false;
    std::shared_ptr<const RunLoop::Task> turnObserver;
    // Main thread only, so no lock: what runs once the observer has seen the turn.
    std::deque<RunLoop::Task> atTurnEnd;

    Nanos nowLocked() const {
        if (virtualClock) {
            return virtualNow;
        }
        const auto elapsed = std::chrono::steady_clock::now() - epoch;
        return std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
    }

    void insertLocked(Nanos due, TimerEntry entry) {
        timers.emplace(std::pair{due, nextOrder++}, std::move(entry));
    }

    std::optional<RunLoop::Task> popReady() {
        const std::lock_guard lock(mutex);
        if (ready.empty()) {
            return std::nullopt;
        }
        auto task = std::move(ready.front());
        ready.pop_front();
        return task;
    }

    // The task of the next live timer due at or before `limit` (nullptr when none). A repeating
    // timer is rescheduled before its task runs, so the task may cancel it.
    std::shared_ptr<const RunLoop::Task> popDueTimer(Nanos limit) {
        const std::lock_guard lock(mutex);
        while (!timers.empty() && timers.begin()->first.first <= limit) {
            auto node = timers.extract(timers.begin());
            const Nanos due = node.key().first;
            TimerEntry& entry = node.mapped();
            if (virtualClock) {
                virtualNow = std::max(virtualNow, due);
            }
            if (entry.interval == 0) {
                if (entry.control->active.exchange(false)) {
                    return entry.task;
                }
                continue;
            }
            if (!entry.control->active) {
                continue;
            }
            // A loop that fell behind skips the missed firings instead of replaying them.
            const Nanos now = nowLocked();
            Nanos next = later(due, entry.interval);
            if (next <= now) {
                next = later(now, entry.interval);
            }
            auto task = entry.task;
            insertLocked(next, std::move(entry));
            return task;
        }
        return nullptr;
    }

    void notifyTurn() {
        std::shared_ptr<const RunLoop::Task> observer;
        {
            const std::lock_guard lock(mutex);
            observer = turnObserver;
        }
        if (observer) {
            (*observer)();
        }
    }

    // The end of a turn: what waits for it, including what that adds.
    void endTurn() {
        while (!atTurnEnd.empty()) {
            auto task = std::move(atTurnEnd.front());
            atTurnEnd.pop_front();
            task();
        }
    }

    // Runs ready tasks and timers due by `limit` until neither is left, in turns: the ready
    // tasks, then the observer, then the next due timer.
    void drain(Nanos limit) {
        std::size_t steps = 0;
        const auto countStep = [&steps] {
            if (steps++ == RunLoop::maxStepsPerDrain) {
                throw std::runtime_error(
                    "RunLoop: more than " + std::to_string(RunLoop::maxStepsPerDrain) +
                    " tasks and timer firings without becoming idle; a task probably reposts "
                    "itself forever");
            }
        };
        bool ranThisTurn = false;
        for (;;) {
            for (;;) {
                countStep();
                auto task = popReady();
                if (!task) {
                    break;
                }
                (*task)();
                ranThisTurn = true;
            }
            if (ranThisTurn) {
                notifyTurn();
                ranThisTurn = false;
            }
            endTurn();
            countStep();
            const auto timerTask = popDueTimer(limit);
            if (!timerTask) {
                return;
            }
            (*timerTask)();
            ranThisTurn = true;
        }
    }
};

namespace {

// Marks the loop as running for one scope; the loop is not re-entrant.
class DrainScope {
public:
    DrainScope(RunLoopState& state, const char* operation) : state_(state) {
        const std::lock_guard lock(state_.mutex);
        if (state_.draining) {
            throw std::logic_error(std::string("RunLoop::") + operation +
                                   " called while the loop is already running a task");
        }
        state_.draining = true;
    }
    ~DrainScope() {
        const std::lock_guard lock(state_.mutex);
        state_.draining = false;
    }
    DrainScope(const DrainScope&) = delete;
    DrainScope& operator=(const DrainScope&) = delete;

private:
    RunLoopState& state_;
};

} // namespace
} // namespace detail

using detail::Nanos;

TimerHandle::TimerHandle(std::shared_ptr<detail::TimerControl> control)
    : control_(std::move(control)) {}

void TimerHandle::cancel() const {
    if (!control_) {
        return;
    }
    control_->active = false;
    const auto state = control_->loop.lock();
    if (!state) {
        return;
    }
    std::optional<detail::TimerEntry> removed; // destroyed after the lock is released
    const std::lock_guard lock(state->mutex);
    const auto found =
        std::find_if(state->timers.begin(), state->timers.end(),
                     [this](const auto& item) { return item.second.id == control_->id; });
    if (found != state->timers.end()) {
        removed = std::move(found->second);
        state->timers.erase(found);
    }
}

bool TimerHandle::isActive() const {
    return control_ && control_->active;
}

RunLoop::RunLoop() : state_(std::make_shared<detail::RunLoopState>()) {}

RunLoop::~RunLoop() = default;

RunLoop& RunLoop::main() {
    // Never destroyed: tasks and destructors may still reach the loop while the process exits.
    static RunLoop& loop = *new RunLoop();
    return loop;
}

void RunLoop::async(Task task) {
    if (!task) {
        return;
    }
    {
        const std::lock_guard lock(state_->mutex);
        state_->ready.push_back(std::move(task));
    }
    state_->wake.notify_one();
}

namespace {

std::shared_ptr<detail::TimerControl> makeTimer(const std::shared_ptr<detail::RunLoopState>& state,
                                                Nanos delay, Nanos interval, RunLoop::Task task) {
    auto control = std::make_shared<detail::TimerControl>();
    control->loop = state;
    detail::TimerEntry entry{0, interval, std::make_shared<const RunLoop::Task>(std::move(task)),
                             control};
    {
        const std::lock_guard lock(state->mutex);
        entry.id = control->id = state->nextId++;
        state->insertLocked(detail::later(state->nowLocked(), delay), std::move(entry));
    }
    state->wake.notify_one();
    return control;
}

} // namespace

TimerHandle RunLoop::asyncAfter(double seconds, Task task) {
    if (!task) {
        return {};
    }
    return TimerHandle(makeTimer(state_, detail::toNanos(seconds), 0, std::move(task)));
}

TimerHandle RunLoop::scheduleRepeating(double intervalSeconds, Task task) {
    if (!task) {
        return {};
    }
    const Nanos interval =
        std::max(detail::toNanos(intervalSeconds), detail::toNanos(minimumRepeatInterval));
    return TimerHandle(makeTimer(state_, interval, interval, std::move(task)));
}

double RunLoop::now() const {
    const std::lock_guard lock(state_->mutex);
    return static_cast<double>(state_->nowLocked()) / 1e9;
}

bool RunLoop::isMainThread() const {
    const std::lock_guard lock(state_->mutex);
    return state_->mainThread == std::this_thread::get_id();
}

void RunLoop::useVirtualClock() {
    const std::lock_guard lock(state_->mutex);
    if (!state_->virtualClock) {
        state_->virtualNow = state_->nowLocked(); // keeps pending due times meaningful
        state_->virtualClock = true;
    }
    state_->mainThread = std::this_thread::get_id();
}

void RunLoop::runUntilIdle() {
    const detail::DrainScope scope(*state_, "runUntilIdle");
    Nanos limit = 0;
    {
        const std::lock_guard lock(state_->mutex);
        limit = state_->nowLocked();
    }
    state_->drain(limit);
}

void RunLoop::advance(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        throw std::invalid_argument("RunLoop::advance: seconds must be finite and not negative");
    }
    const detail::DrainScope scope(*state_, "advance");
    Nanos target = 0;
    {
        const std::lock_guard lock(state_->mutex);
        if (!state_->virtualClock) {
            throw std::logic_error("RunLoop::advance needs the virtual clock");
        }
        target = detail::later(state_->virtualNow, detail::toNanos(seconds));
    }
    // On an exception the clock stays at the due time of the last timer that fired.
    state_->drain(target);
    const std::lock_guard lock(state_->mutex);
    state_->virtualNow = std::max(state_->virtualNow, target);
}

void RunLoop::reset() {
    std::shared_ptr<const Task> observer;
    // Dropped tasks may post new ones from their destructors; a few rounds clear those too.
    for (int round = 0; round < 4; ++round) {
        std::deque<Task> ready;
        std::map<std::pair<Nanos, std::uint64_t>, detail::TimerEntry> timers;
        {
            const std::lock_guard lock(state_->mutex);
            if (state_->draining) {
                throw std::logic_error("RunLoop::reset called while the loop is running a task");
            }
            ready.swap(state_->ready);
            timers.swap(state_->timers);
            ready.insert(ready.end(), std::make_move_iterator(state_->atTurnEnd.begin()),
                         std::make_move_iterator(state_->atTurnEnd.end()));
            state_->atTurnEnd.clear();
            for (auto& item : timers) {
                item.second.control->active = false;
            }
            if (state_->virtualClock) {
                state_->virtualNow = 0;
            }
            state_->stopRequested = false;
            if (round == 0) {
                observer = std::exchange(state_->turnObserver, nullptr);
            }
        }
        if (ready.empty() && timers.empty()) {
            break;
        }
    }
}

void RunLoop::run() {
    const detail::DrainScope scope(*state_, "run");
    auto& state = *state_;
    {
        const std::lock_guard lock(state.mutex);
        state.mainThread = std::this_thread::get_id();
    }
    for (;;) {
        std::size_t batch = 0;
        Nanos turnTime = 0;
        {
            std::unique_lock lock(state.mutex);
            for (;;) {
                if (state.stopRequested) {
                    state.stopRequested = false;
                    return;
                }
                turnTime = state.nowLocked();
                if (!state.ready.empty() ||
                    (!state.timers.empty() && state.timers.begin()->first.first <= turnTime)) {
                    break;
                }
                if (state.virtualClock) {
                    // Virtual time never moves by itself; only posted tasks can wake the loop.
                    state.wake.wait(lock);
                } else if (state.timers.empty()) {
                    state.wake.wait(lock);
                } else {
                    const Nanos wait = std::min(state.timers.begin()->first.first - turnTime,
                                                Nanos{3'600'000'000'000});
                    state.wake.wait_for(lock, std::chrono::nanoseconds(wait));
                }
            }
            batch = state.ready.size();
        }
        // Tasks posted during this turn wait for the next one, so timers and the observer
        // still get their turn when a task keeps reposting itself.
        bool ran = false;
        for (std::size_t i = 0; i < batch; ++i) {
            auto task = state.popReady();
            if (!task) {
                break;
            }
            (*task)();
            ran = true;
        }
        while (const auto timerTask = state.popDueTimer(turnTime)) {
            (*timerTask)();
            ran = true;
        }
        if (ran) {
            state.notifyTurn();
        }
        state.endTurn();
    }
}

void RunLoop::stop() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->stopRequested = true;
    }
    state_->wake.notify_all();
}

void RunLoop::atTurnEnd(Task task) {
    if (!task) {
        return;
    }
    bool onMain = false;
    bool inTurn = false;
    {
        const std::lock_guard lock(state_->mutex);
        onMain = state_->mainThread == std::this_thread::get_id();
        inTurn = state_->draining;
    }
    if (!onMain) {
        async(std::move(task));
    } else if (inTurn) {
        state_->atTurnEnd.push_back(std::move(task));
    } else {
        task();
    }
}

void RunLoop::setTurnObserver(Task observer) {
    auto replacement = observer ? std::make_shared<const Task>(std::move(observer)) : nullptr;
    const std::lock_guard lock(state_->mutex);
    std::swap(state_->turnObserver, replacement);
    // the previous observer is destroyed after the lock is released
}

} // namespace quarvel::platform
