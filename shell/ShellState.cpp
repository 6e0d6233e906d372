/*
 * Keeps the shell's shared flags and tab index in file-local variables, reached through plain
 * functions.
 */
#include "shell/ShellState.h"

#include <atomic>

namespace quarvel::shell {

namespace {

std::size_t calculatorTab = 0;
bool openCalculatorTab = false;
std::atomic<bool> calculating{false};

} // namespace

std::size_t calculatorTabIndex() {
    return calculatorTab;
}

void setCalculatorTabIndex(std::size_t index) {
    calculatorTab = index;
}

bool shouldOpenCalculatorTab() {
    return openCalculatorTab;
}

void setShouldOpenCalculatorTab(bool open) {
    openCalculatorTab = open;
}

// Reading and clearing are two separate steps on a plain bool, so callers must stay on one thread;
// a second call gives false.
bool takeShouldOpenCalculatorTab() {
    const bool open = openCalculatorTab;
    openCalculatorTab = false;
    return open;
}

bool isCalculating() {
    return calculating.load();
}

void setCalculating(bool value) {
    calculating.store(value);
}

} // namespace quarvel::shell
