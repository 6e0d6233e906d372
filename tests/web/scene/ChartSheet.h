#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

namespace quarvel::testscene {

// A form sheet with one chart row of each kind the solution screen shows: line, step, typeset
// distribution function, histogram, sine and tangent graphs, a row of two curves, a probability
// tree and the animated unit circle.
std::shared_ptr<ui::ViewController> makeChartSheet();

} // namespace quarvel::testscene
