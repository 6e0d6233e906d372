#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

namespace quarvel::testscene {

// A form sheet with what lays out in the browser: a table of LaTeX rows of mixed height, a
// wrapping grid of tiles, a field that can be marked and unmarked, and a label in a system
// colour.
std::shared_ptr<ui::ViewController> makeLayoutSheet();

// A full-screen onboarding pager of two pages that closes itself when done.
std::shared_ptr<ui::ViewController> makeOnboarding();

} // namespace quarvel::testscene
