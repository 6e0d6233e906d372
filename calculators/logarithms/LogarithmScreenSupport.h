#pragma once

#include "calculators/frame/CalculatorScreen.h"

#include <string>
#include <vector>

namespace quarvel::logarithms {

// The settings the logarithm screens share: the power screens' with the sign toggle as "-" key,
// and the modes on the frame's picker, the first chosen when the screen opens.
frame::CalculatorSettings logarithmScreenSettings(std::string manualImageName,
                                                  std::vector<frame::ModeSpec> modes);

// A logarithm screen: its larger help button sits in the bottom right corner, where it covers
// none of the mode segments and fields at the top.
class LogarithmScreen : public frame::CalculatorScreen {
public:
    using CalculatorScreen::CalculatorScreen;

    void viewDidLayoutSubviews() override;
};

} // namespace quarvel::logarithms
