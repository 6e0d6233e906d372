/*
 * Builds a vertical stack of 40 pairs of text title and LaTeX formula, ending in a button and a
 * status label. The stack goes into a controller's view, the controller becomes the window's root,
 * and the window is made key and visible before it is returned. Callers that want to tap the
 * button or watch the label pass pointers, which are filled only when not null.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>

namespace quarvel::benchsupport {

// A window showing a 40-step solution: a title and a typical step formula per step.
inline std::shared_ptr<ui::Window> solutionWindow(std::shared_ptr<ui::Button>* button = nullptr,
                                                  std::shared_ptr<ui::Label>* label = nullptr) {
    auto controller = std::make_shared<ui::ViewController>();
    auto steps = std::make_shared<ui::StackView>();
    steps->setAxis(ui::Axis::Vertical);
    for (int step = 1; step <= 40; ++step) {
        auto title = std::make_shared<ui::Label>();
        title->setText("Step " + std::to_string(step) + "    Bring to a common denominator");
        auto formula = std::make_shared<ui::LatexLabel>();
        formula->setLatex("\\frac{3 \\cdot 4}{5 \\cdot 4} + \\frac{7}{20} = \\frac{12}{20} + "
                          "\\frac{7}{20} = \\color{#ff3333}{\\frac{19}{20}}");
        steps->addArrangedSubview(title);
        steps->addArrangedSubview(formula);
    }
    auto tapButton = std::make_shared<ui::Button>();
    auto status = std::make_shared<ui::Label>();
    // The action holds its own shared pointer to the label, so it works whether or not the caller
    // asked for one. Any text other than "a" becomes "a", and "a" becomes "b", so each tap changes
    // the text.
    tapButton->addAction(ui::ControlEvent::TouchUpInside, [status](ui::Control&) {
        status->setText(status->text() == "a" ? "b" : "a");
    });
    // These follow the 80 step labels (two for each of 40 steps), so they end the column.
    steps->addArrangedSubview(tapButton);
    steps->addArrangedSubview(status);
    controller->view()->addSubview(steps);
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    if (button) {
        *button = tapButton;
    }
    if (label) {
        *label = status;
    }
    return window;
}

} // namespace quarvel::benchsupport
