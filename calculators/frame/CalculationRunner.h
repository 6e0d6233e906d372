#pragma once

#include "calculators/frame/CalculationJob.h"
#include "calculators/frame/CalculatorHost.h"
#include "platform/foundation/RunLoop.h"

#include <functional>

namespace quarvel::frame {

// Runs a screen's calculations one at a time across the app, each with a fresh context: on the
// main thread at once, or on the background queue with a cover shown after a delay.
class CalculationRunner {
public:
    explicit CalculationRunner(CalculatorHost& host) : host_(host) {}
    ~CalculationRunner() { coverTimer_.cancel(); }
    CalculationRunner(const CalculationRunner&) = delete;
    CalculationRunner& operator=(const CalculationRunner&) = delete;

    // Marks the app busy, on the main thread before any work is handed over, so a second tap
    // does nothing; false when a calculation already runs.
    bool begin();
    // Runs the job. `deliver` gets the result on the main thread and returns false when its
    // screen is gone, so the next screen can still calculate.
    void run(CalculationJob job, bool inBackground, double coverDelay,
             std::function<void()> showCover, std::function<bool(CalculationResult)> deliver);
    // The result was handled (or there was nothing to run): the app is idle again.
    void finish();

    bool isBusy() const { return host_.isCalculating(); }

private:
    CalculatorHost& host_;
    platform::TimerHandle coverTimer_;
};

} // namespace quarvel::frame
