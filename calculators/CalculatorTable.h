#pragma once

// The one place to register a calculator.
//
// A calculator is an AppKey case, its model and screen files in its field's folder, and one row
// in the table below that names its screen. Every calculator's screen is registered from this
// table alone, as scene "CalculateViewController" of storyboard "<raw value>Main", which is
// where the calculator tab looks for it.
//
// The layers beneath cannot see screens, so what they need of a calculator stays with them, one
// row per key in case order:
//   core/AppKey.cpp                 raw value, title (also its string-table key) and its fields
//                                   on the selection grid
//   core/AppKeySearch.cpp           its search words in every keyword language
//   presentation/Palette.cpp        its colours
//   shell/ExampleCalculations.cpp   its first-start example, under its screen's field ids
// and, as resources, its title's translations (strings/<language>.json) and its grid icon
// (images/appIcons/<raw value in lower case>_appIcon.svg).
// A case-ordered table that misses a key does not build (the example's switch warns), and
// tests/app/CalculatorTableTest.cpp opens every key's screen as the app does, calculates its
// example there and checks the other pieces, so nothing missing hides behind the "not
// available" screen.

#include "core/AppKey.h"

#include <array>
#include <memory>

namespace quarvel::frame {
class CalculatorScreen;
}
namespace quarvel::ui {
class SceneRegistry;
}

namespace quarvel::calculators {

// Makes the screen opened for the calculator of the key.
using ScreenFactory = std::shared_ptr<frame::CalculatorScreen> (*)(AppKey);

struct CalculatorRow {
    AppKey key;
    ScreenFactory makeScreen;
};

// One row per calculator, in case order.
const std::array<CalculatorRow, appKeyCount>& calculatorTable();

// Registers the screen of every calculator.
void registerScenes(ui::SceneRegistry& registry);

} // namespace quarvel::calculators
