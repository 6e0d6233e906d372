#pragma once

#include <coroutine>
#include <exception>

namespace quarvel::platform {

// A fire-and-forget coroutine on the main loop:
//
//     MainTask shareSolution(Screen screen) { ...; co_await delay(2.0); ... }
//
// Calling it returns at once; the body starts on a later turn of RunLoop::main() and every
// resumption happens there too, so other main-loop work runs while it waits. Take parameters
// by value: the caller's references are gone by the time the body runs. A task whose
// resumption is dropped (RunLoop::reset) is destroyed with its locals. An exception escaping
// the body is rethrown from a main-loop task, like any other task failure.
class MainTask {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct StartOnMainLoop {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle handle) const noexcept;
        void await_resume() const noexcept {}
    };

    struct Finish {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle handle) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        MainTask get_return_object() noexcept { return {}; }
        StartOnMainLoop initial_suspend() noexcept { return {}; }
        Finish final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }

        std::exception_ptr failure;
    };
};

// Awaitable in a MainTask: resumes the task `seconds` later through RunLoop::main().asyncAfter.
// Waiting cannot fail; even 0 seconds lets the loop run other work first.
class Delay {
public:
    explicit Delay(double seconds) noexcept : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(MainTask::Handle handle) const noexcept;
    void await_resume() const noexcept {}

private:
    double seconds_;
};

inline Delay delay(double seconds) noexcept {
    return Delay(seconds);
}

} // namespace quarvel::platform
