#pragma once

#include "calculators/frame/Solution.h"
#include "core/CalculationContext.h"

#include <functional>

namespace quarvel::frame {

// The pure part of a calculation: built on the main thread from the input (and anything else the
// screen reads there), then run on the main thread or on the background queue with a context of
// its own. It must not touch views or the screen. Empty: nothing to calculate.
using CalculationJob = std::function<CalculationResult(CalculationContext&)>;

} // namespace quarvel::frame
