/*
 * Runs work items on a fixed set of threads that take them from one deque, oldest first. One mutex
 * guards the deque, the count of running items and the stop flag; one condition variable wakes
 * workers, the other those waiting for idleness. Items run with the mutex released, so they may
 * post further work.
 */
#include "platform/foundation/BackgroundQueue.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace quarvel::platform {
namespace {

// The queue whose worker is the current thread, if any (guards waitUntilIdle from deadlock).
thread_local const BackgroundQueue* currentQueue = nullptr;

} // namespace

// hardware_concurrency() may return 0 when the number is unknown; the clamp then gives 2 threads,
// and 4 on a machine with 16.
BackgroundQueue& BackgroundQueue::global() {
    // Destroyed at exit after the running work items finish; pending ones are dropped.
    static BackgroundQueue queue(std::clamp(std::thread::hardware_concurrency(), 2U, 4U));
    return queue;
}

BackgroundQueue::BackgroundQueue(std::size_t threadCount) {
    workers_.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i) {
        workers_.emplace_back([this] { workerLoop(); });
    }
}

BackgroundQueue::~BackgroundQueue() {
    // Declared outside the locked block, so the dropped items and what they captured are destroyed
    // without the mutex held.
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(pending_);
    }
    workAvailable_.notify_all();
    for (auto& worker : workers_) {
        worker.join();
    }
}

void BackgroundQueue::async(std::function<void()> work) {
    if (!work) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }
    workAvailable_.notify_one();
}

void BackgroundQueue::waitUntilIdle() {
    // The calling item is itself counted in running_, so the wait could never end.
    if (currentQueue == this) {
        throw std::logic_error("BackgroundQueue::waitUntilIdle called from its own work item");
    }
    std::unique_lock lock(mutex_);
    becameIdle_.wait(lock, [this] { return pending_.empty() && running_ == 0; });
}

void BackgroundQueue::workerLoop() {
    currentQueue = this;
    std::unique_lock lock(mutex_);
    for (;;) {
        workAvailable_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (stopping_) {
            return;
        }
        auto work = std::move(pending_.front());
        pending_.pop_front();
        // Raised under the same lock as the pop, so a waiter never sees an empty queue while this
        // item is in flight.
        ++running_;
        lock.unlock();
        try {
            work();
        } catch (...) {
            RunLoop::main().async(
                [error = std::current_exception()] { std::rethrow_exception(error); });
        }
        work = nullptr; // captured state is released before the queue counts as idle
        lock.lock();
        --running_;
        if (pending_.empty() && running_ == 0) {
            becameIdle_.notify_all();
        }
    }
}

} // namespace quarvel::platform
