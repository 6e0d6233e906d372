/*
 * Carries a coroutine from one suspension to the next by queuing its resumption on the main run
 * loop, at once or after a delay. On completion the frame is destroyed and a stored exception is
 * passed on to the loop.
 */
#include "platform/foundation/MainTask.h"

#include "platform/foundation/RunLoop.h"

#include <memory>
#include <utility>

namespace quarvel::platform {
namespace {

// Owns a suspended task until the loop resumes it; a resumption that is dropped instead
// destroys the frame, so no task leaks.
class SuspendedTask {
public:
    explicit SuspendedTask(MainTask::Handle handle) noexcept : handle_(handle) {}
    ~SuspendedTask() {
        if (handle_) {
            handle_.destroy();
        }
    }
    SuspendedTask(const SuspendedTask&) = delete;
    SuspendedTask& operator=(const SuspendedTask&) = delete;

    void resume() {
        // The handle is given up before resuming, since the body may finish and destroy its own
        // frame; the destructor must not destroy it again.
        if (auto handle = std::exchange(handle_, nullptr)) {
            handle.resume();
        }
    }

private:
    MainTask::Handle handle_;
};

RunLoop::Task resumption(MainTask::Handle handle) {
    return [task = std::make_shared<SuspendedTask>(handle)] { task->resume(); };
}

} // namespace

void MainTask::StartOnMainLoop::await_suspend(Handle handle) const noexcept {
    RunLoop::main().async(resumption(handle));
}

void MainTask::Finish::await_suspend(Handle handle) const noexcept {
    // Copied out first because the promise lives in the frame destroyed next.
    const auto failure = handle.promise().failure;
    handle.destroy();
    if (failure) {
        RunLoop::main().async([failure] { std::rethrow_exception(failure); });
    }
}

void Delay::await_suspend(MainTask::Handle handle) const noexcept {
    RunLoop::main().asyncAfter(seconds_, resumption(handle));
}

} // namespace quarvel::platform
