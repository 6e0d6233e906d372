#pragma once

#include <string>
#include <string_view>

namespace quarvel::ui {

class ViewController;

// One warning line on the console, as the platform prints for misuse it refuses.
void consoleWarning(std::string_view message);
// A short name for a controller in such a line: its title, else its class.
std::string describeController(const ViewController* controller);

} // namespace quarvel::ui
