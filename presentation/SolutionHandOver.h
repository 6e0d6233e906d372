#pragma once

#include "core/KivoStringOutput.h"
#include "presentation/charts/ChartData.h"

#include <map>
#include <optional>
#include <string>

namespace quarvel {

namespace ui {
class ViewController;
}

// Hands a successful calculation to the solution page of the tab container that holds `caller`
// and brings that page to the front. Nothing happens without a tab container, without a
// solution screen at the solution page's index, or without steps (none).
void showSolution(ui::ViewController& caller, std::optional<SolutionSteps> steps,
                  ChartRows chartSteps, std::string manualImageName,
                  std::optional<std::map<int, double>> configuredRowHeight, double rowHeight);

// While no calculator is chosen, hides every direct subview of the screen's root view except
// image views (a placeholder keeps its background picture).
void hideContentWithoutCalculator(ui::ViewController& screen);

} // namespace quarvel
