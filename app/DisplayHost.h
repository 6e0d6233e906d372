#pragma once

#include "app/AppOptions.h"

#include <functional>

namespace quarvel::app {

// Runs a window in the browser: prepares the data folder and the platform services, starts the
// display server, calls `buildWindow` on the main thread, and runs the main loop until SIGINT or
// SIGTERM. Returns the process exit code.
int runWithDisplay(const AppOptions& options, const std::function<void()>& buildWindow);

} // namespace quarvel::app
