/*
 * Holds one process-wide flag, false at start and unsynchronised, hence the main-thread rule.
 */
#include "presentation/charts/ChartData.h"

namespace quarvel {
namespace {

bool capturingSolution = false;

} // namespace

bool isCapturingSolution() {
    return capturingSolution;
}

void setCapturingSolution(bool capturing) {
    capturingSolution = capturing;
}

} // namespace quarvel
