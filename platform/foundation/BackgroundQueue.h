#pragma once

#include "platform/foundation/RunLoop.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace quarvel::platform {

// The global concurrent queue for heavy work. Results come back through RunLoop::main().async.
// An exception escaping a work item is rethrown on the main loop (as a main task), so it is
// reported where the app handles task failures and never ends a worker thread.
class BackgroundQueue {
public:
    static BackgroundQueue& global();

    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    // Thread-safe; an empty work item is ignored.
    void async(std::function<void()> work);

    // Runs `work` here, then hands its result to `onMain` on the main loop.
    template <class R>
    void async(std::function<R()> work, std::function<void(R)> onMain);

    // The same for callables whose result type is deduced.
    template <class Work, class OnMain>
    requires std::is_invocable_v<Work&> &&
        (!std::is_void_v<std::invoke_result_t<Work&>>)void async(Work work, OnMain onMain) {
        using R = std::invoke_result_t<Work&>;
        async<R>(std::function<R()>(std::move(work)), std::function<void(R)>(std::move(onMain)));
    }

    // Blocks until no work item is queued or running. Posting to the main loop happens inside
    // the work item, so after this returns the results are pending on the main loop.
    // Throws std::logic_error when called from one of the queue's own threads.
    void waitUntilIdle();

private:
    explicit BackgroundQueue(std::size_t threadCount);
    void workerLoop();

    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable becameIdle_;
    std::deque<std::function<void()>> pending_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

template <class R>
void BackgroundQueue::async(std::function<R()> work, std::function<void(R)> onMain) {
    if (!work) {
        return;
    }
    async([work = std::move(work), onMain = std::move(onMain)] {
        // Held by a shared pointer so that move-only results fit in a copyable task.
        auto result = std::make_shared<R>(work());
        if (onMain) {
            RunLoop::main().async([onMain, result] { onMain(std::move(*result)); });
        }
    });
}

} // namespace quarvel::platform
