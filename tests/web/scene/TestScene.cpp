// A small window for the browser tests: a text field with a keypad, a LaTeX label, an alert, an
// image capture and a form sheet of lists, shown through the real display server and bridge.
#include "ChartSheet.h"
#include "LayoutSheet.h"
#include "SceneViews.h"
#include "platform/graphics/ImageRendering.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quarvel;
using testscene::makeButton;
using testscene::makeChartSheet;
using testscene::makeLayoutSheet;
using testscene::makeOnboarding;
using testscene::makeStack;

// Puts the controls under test in one vertical stack. Results show up in two places: Calculate
// rewrites the LaTeX label, while the segments, the alert and the capture all write to the same
// status label, so the latest one replaces what was there.
class TestSceneController : public ui::ViewController {
protected:
    void loadView() override {
        auto stack = makeStack(ui::Axis::Vertical, 8);
        setView(stack);

        field_ = std::make_shared<ui::FloatingLabelTextField>();
        field_->setPlaceholder("a");
        field_->setAccessibilityIdentifier("field");
        stack->addArrangedSubview(field_);

        auto keypad = makeStack(ui::Axis::Horizontal);
        // Each action copies the key pointer, which stays valid after the loop because it points
        // to a string literal.
        for (const char* key : {"1", "2", "3", "+", "/"}) {
            keypad->addArrangedSubview(makeButton(key, [this, key] { field_->insertText(key); }));
        }
        auto erase = makeButton(
            "⌫", [this] { field_->deleteBackward(); }, "deleteButton");
        erase->setKeyEquivalent(ui::keys::Backspace);
        keypad->addArrangedSubview(erase);
        // latex_ is still null at this point. The action reads it through this when pressed, by
        // which time loadView has created the label. With "1/2" in the field the label receives x
        // = \color{#ff3333}{1/2}; the text is inserted as typed, without being evaluated.
        auto calculate = makeButton(
            "Calculate",
            [this] { latex_->setLatex("x = \\color{#ff3333}{" + field_->text() + "}"); },
            "calculateButton");
        calculate->setKeyEquivalent(ui::keys::Enter);
        keypad->addArrangedSubview(calculate);
        stack->addArrangedSubview(keypad);

        latex_ = std::make_shared<ui::LatexLabel>();
        latex_->setAccessibilityIdentifier("latex");
        latex_->setLatex("\\frac{1}{2} + \\color{#ff3333}{x^{2}} = \\sqrt{\\pi}");
        latex_->setFontSize(20);
        stack->addArrangedSubview(latex_);

        auto chart = std::make_shared<ui::ChartView>();
        chart->setAccessibilityIdentifier("chart");
        charts::ChartOptions options;
        charts::Series parabola;
        parabola.name = "f(x) = x²";
        // Gives nine points, from (-4, 16) down to (0, 0) and up to (4, 16).
        for (int x = -4; x <= 4; ++x) {
            parabola.data.push_back(charts::DataPoint::xy(x, x * x));
        }
        options.series.push_back(std::move(parabola));
        chart->drawChart(std::move(options));
        stack->addArrangedSubview(chart);

        status_ = std::make_shared<ui::Label>();
        status_->setAccessibilityIdentifier("status");
        stack->addArrangedSubview(status_);

        auto mode = std::make_shared<ui::SegmentedControl>();
        mode->setAccessibilityIdentifier("mode");
        for (const char* title : {"A", "B", "C"}) {
            // Inserting at the current count appends, so A, B and C get the indices 0, 1 and 2.
            mode->insertSegment(title, mode->numberOfSegments());
        }
        // The first segment is selected before the handler is attached, so this initial choice
        // finds no handler to run and the status label starts without text.
        mode->setSelectedSegmentIndex(0);
        mode->addAction(ui::ControlEvent::ValueChanged, [this](ui::Control& control) {
            // The cast holds because this handler is attached to the segmented control alone. The
            // reported index counts from zero, so choosing B shows "segment: 1".
            const auto& segments = static_cast<ui::SegmentedControl&>(control);
            status_->setText("segment: " + std::to_string(segments.selectedSegmentIndex()));
        });
        stack->addArrangedSubview(mode);

        stack->addArrangedSubview(makeButton(
            "Ask", [this] { ask(); }, "alertButton"));
        stack->addArrangedSubview(makeButton(
            "Capture", [this] { capture(); }, "captureButton"));
        stack->addArrangedSubview(makeButton(
            "Layout", [this] { present(makeLayoutSheet(), true); }, "layoutButton"));
        stack->addArrangedSubview(makeButton(
            "Onboarding", [this] { present(makeOnboarding(), false); }, "onboardingButton"));
        stack->addArrangedSubview(makeButton(
            "Charts", [this] { present(makeChartSheet(), true); }, "chartsButton"));
    }

    // Focus is requested once the view has appeared, since loadView is still assembling the views
    // at that stage. The base class is called first.
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        field_->becomeFirstResponder();
    }

private:
    // Either answer ends up in the status label, so a test can read which action ran. The actions
    // go through this, so the controller must outlive the alert.
    void ask() {
        auto alert = std::make_shared<ui::AlertController>("Question", "Keep the result?");
        alert->addAction(
            {"Yes", ui::AlertActionStyle::Default, [this] { status_->setText("answer: Yes"); }});
        alert->addAction(
            {"No", ui::AlertActionStyle::Cancel, [this] { status_->setText("answer: No"); }});
        present(alert, true);
    }

    // Requests an image of the LaTeX label, named by its view id as a string, and reports through
    // a callback. The status label shows the size in bytes, not in pixels, or "capture failed"
    // when the optional arrives empty.
    void capture() {
        graphics::ImageRequest request;
        request.targetId = std::to_string(latex_->id());
        request.scale = 1;
        // The callback owns a copy of the status pointer instead of using this, so the label still
        // exists if the result arrives after the controller has gone.
        graphics::ImageRendering::shared().request(
            request, [status = status_](std::optional<graphics::Image> image) {
                status->setText(image ? "captured " + std::to_string(image->bytes.size()) + " bytes"
                                      : "capture failed");
            });
    }

    // Set once in loadView and used afterwards by the button actions, viewDidAppear and capture,
    // none of which check for null; they rely on the view having been loaded.
    std::shared_ptr<ui::FloatingLabelTextField> field_;
    std::shared_ptr<ui::LatexLabel> latex_;
    std::shared_ptr<ui::Label> status_;
};

} // namespace

int main(int argc, char** argv) {
    return testscene::runScene(argc, argv, [] { return std::make_shared<TestSceneController>(); });
}
