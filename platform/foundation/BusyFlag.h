#pragma once

#include <atomic>

namespace quarvel::platform {

// A flag set by a background task and read on the main thread.
class BusyFlag {
public:
    // Sets the flag; false when it was already set.
    bool tryAcquire() noexcept { return !set_.exchange(true, std::memory_order_acq_rel); }
    void release() noexcept { set_.store(false, std::memory_order_release); }
    bool isSet() const noexcept { return set_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> set_{false};
};

} // namespace quarvel::platform
