/*
 * Sets up the input screen for an equation in x: two text fields, a keypad, and a typeset preview
 * that is rebuilt from the fields' current texts whenever typing, restoring, clearing or
 * reappearing may have changed them. The preview holds no state of its own, so the hooks all end
 * in the same update. Calculating takes a separate path, in which the texts and tags are copied
 * into a job that runs the model and writes to the context's output.
 */
#include "calculators/equations/FXCalculateViewController.h"

#include "calculators/equations/FindXPreview.h"
#include "calculators/equations/KivoFindX.h"
#include "core/LocalizedString.h"

namespace quarvel {

namespace {

using frame::calculateKey;
using frame::deleteKey;
using frame::key;
using frame::operatorKey;

frame::CalculatorSettings findXSettings() {
    frame::CalculatorSettings settings;
    // An empty side stands for 0, which the placeholder says.
    settings.fields = {
        {{FXCalculateViewController::kLeft, "0"}, {FXCalculateViewController::kRight, "0"}}};
    settings.keypad = {
        {key("7"), key("8"), key("9"), operatorKey("("), operatorKey(")")},
        {key("4"), key("5"), key("6"), operatorKey("*"), operatorKey("/")},
        {key("1"), key("2"), key("3"), operatorKey("+"), operatorKey("-")},
        {key("0"), key("."), key("x"), operatorKey("^"), deleteKey()},
        {calculateKey()},
    };
    settings.marksEmptyFieldsWhenNotEnough = true;
    settings.eventCarriesSteps = true;
    return settings;
}

} // namespace

FXCalculateViewController::FXCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(findXSettings(), host) {}

void FXCalculateViewController::buildInputs(ui::StackView& container) {
    // The base class goes first, so that the two labels are appended to the container after
    // whatever it adds. The labels must exist before viewDidLoad sets their color and text.
    CalculatorScreen::buildInputs(container);
    yourInputLabel_ = std::make_shared<ui::Label>();
    yourInputLabel_->setAccessibilityIdentifier("yourInputLabel");
    yourInputLabel_->setTextColor(ui::Color::systemColor(ui::SystemColor::Label));
    container.addArrangedSubview(yourInputLabel_);
    latexStringLabel_ = std::make_shared<ui::LatexLabel>();
    latexStringLabel_->setAccessibilityIdentifier("latexStringLabel");
    latexStringLabel_->setFontSize(22);
    container.addArrangedSubview(latexStringLabel_);
}

void FXCalculateViewController::viewDidLoad() {
    CalculatorScreen::viewDidLoad();
    latexStringLabel_->setTextColor(ui::Color::systemColor(ui::SystemColor::Label));
    yourInputLabel_->setText(LocalizedString::yourInput());
    updateLatexPreview();
}

void FXCalculateViewController::viewWillAppear(bool animated) {
    CalculatorScreen::viewWillAppear(animated);
    updateLatexPreview();
}

void FXCalculateViewController::updateLatexPreview() {
    // The label is made in buildInputs, so an update that arrives earlier has nothing to draw on
    // and is dropped.
    if (!latexStringLabel_) {
        return;
    }
    const auto textOf = [this](const char* id) {
        // A field that cannot be found reads as empty, which the preview writes as 0.
        const auto view = field(id);
        return view ? view->text() : std::string();
    };
    latexStringLabel_->setLatex(findXPreviewLatex(textOf(kLeft), textOf(kRight)));
}

void FXCalculateViewController::textFieldDidChangeSelection(ui::FloatingLabelTextField& field) {
    // The 0 shows just while the field is empty; it is a placeholder and never becomes part of the
    // text.
    field.setPlaceholder(field.text().empty() ? "0" : "");
    updateLatexPreview();
}

void FXCalculateViewController::didEditCurrentField(const frame::KeySpec& key, bool textChanged) {
    CalculatorScreen::didEditCurrentField(key, textChanged);
    updateLatexPreview();
}

void FXCalculateViewController::didRestoreInputs() {
    updateLatexPreview();
}

void FXCalculateViewController::didClearAll() {
    updateLatexPreview();
}

frame::CalculationJob
FXCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    // The job captures copies, not the input itself, so it stays valid if it runs after the input
    // is gone.
    const std::string left = input.text(kLeft);
    const std::string right = input.text(kRight);
    const std::int64_t leftTag = input.tag(kLeft);
    const std::int64_t rightTag = input.tag(kRight);
    return [left, right, leftTag, rightTag](CalculationContext& context) {
        return KivoFindX(context.output).calculate(left, leftTag, right, rightTag);
    };
}

} // namespace quarvel
