#pragma once

#include <cstddef>

// The shell's process-wide state besides the current calculator and the solution page index
// (presentation/ShellServices.h). Not persisted: every launch starts from the initial values.
namespace quarvel::shell {

// The storyboard of the placeholder calculator screen, the side menu and the history screen.
inline constexpr const char* mainStoryboardName = "SCTMain";

// The calculator page of the tabs: 0 until launch, then 1.
std::size_t calculatorTabIndex();
void setCalculatorTabIndex(std::size_t index);

// One-shot: a history pick sets it; the next tabs controller built opens on the calculator page
// and clears it.
bool shouldOpenCalculatorTab();
void setShouldOpenCalculatorTab(bool open);
// Reads and clears the flag.
bool takeShouldOpenCalculatorTab();

// A calculation runs. Calculator screens may set it from a background queue, so it is atomic.
bool isCalculating();
void setCalculating(bool calculating);

} // namespace quarvel::shell
