/*
 * Guards the host's busy flag and runs one job either at once or on the background queue. A caller
 * goes through begin, run and finish in that order.
 */
#include "calculators/frame/CalculationRunner.h"

#include "platform/foundation/BackgroundQueue.h"

namespace quarvel::frame {

bool CalculationRunner::begin() {
    if (host_.isCalculating()) {
        return false;
    }
    host_.setCalculating(true);
    return true;
}

void CalculationRunner::run(CalculationJob job, bool inBackground, double coverDelay,
                            std::function<void()> showCover,
                            std::function<bool(CalculationResult)> deliver) {
    if (!inBackground) {
        CalculationContext context;
        deliver(job(context));
        return;
    }
    // A cover timer left from an earlier run is stopped before its handle is replaced.
    coverTimer_.cancel();
    coverTimer_ = platform::RunLoop::main().asyncAfter(coverDelay, std::move(showCover));
    platform::BackgroundQueue::global().async(
        [job = std::move(job)] {
            CalculationContext context;
            return job(context);
        },
        [&host = host_, deliver = std::move(deliver)](CalculationResult result) {
            if (!deliver(std::move(result))) {
                host.setCalculating(false);
            }
        });
}

void CalculationRunner::finish() {
    host_.setCalculating(false);
    coverTimer_.cancel();
}

} // namespace quarvel::frame
