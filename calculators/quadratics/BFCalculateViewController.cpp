#include "calculators/quadratics/BFCalculateViewController.h"

#include "calculators/quadratics/KivoBinomialFormula.h"
#include "platform/ui/Utf16Text.h"
#include "shell/CalcManager.h"
#include "shell/ShellState.h"

#include <algorithm>

namespace quarvel {

namespace binomialTyping {
namespace {

bool holdsLetter(std::string_view text) {
    return text.find_first_of("xy") != std::string_view::npos;
}

std::string withoutBrackets(std::string text) {
    std::erase_if(text, [](char c) { return c == '(' || c == ')'; });
    return text;
}

} // namespace

frame::TextEdit keyEdit(std::string_view title, char letter, const std::string& text,
                        std::int64_t cursor) {
    // A key typed into a term that already holds its letter starts the term anew.
    std::string term = holdsLetter(text) ? std::string() : text;
    std::int64_t at = holdsLetter(text) ? 0 : cursor;
    std::string inserted(title);
    if (title == kVariableKey) {
        inserted = std::string(1, letter);
        if (term.find('/') != std::string::npos) {
            // The letter multiplies the whole fraction, wherever the cursor stood.
            term = "(" + term + ")";
            at = ui::utf16::length(term);
        }
    }
    term.insert(ui::utf16::byteOffset(term, at), inserted);
    return {term, at + 1};
}

frame::TextEdit afterDelete(const std::string& removed, frame::TextEdit edit) {
    if (!holdsLetter(removed)) {
        return edit;
    }
    edit.text = withoutBrackets(std::move(edit.text));
    edit.cursor = ui::utf16::length(edit.text);
    return edit;
}

} // namespace binomialTyping

namespace {

frame::CalculatorSettings binomialFormulaSettings() {
    frame::CalculatorSettings settings;
    settings.fields = {
        {{BFCalculateViewController::kA, "a"}, {BFCalculateViewController::kB, "b"}}};
    settings.keypad =
        frame::digitKeypad({.beforeCalculate = {frame::operatorKey(binomialTyping::kVariableKey)}});
    return settings;
}

// The formulas as the control's segments show them, in the model's order.
constexpr const char* kSegmentTitles[] = {"(a+b)²", "(a−b)²", "(a+b)(a−b)"};

ui::ImageName formulaImage(std::int64_t formula) {
    return ui::ImageName::resource("bf_form" + std::to_string(formula));
}

} // namespace

BFCalculateViewController::BFCalculateViewController()
    : CalculatorScreen(binomialFormulaSettings()) {}

void BFCalculateViewController::registerScene(ui::SceneRegistry& registry) {
    registry.registerScene("BFMain", "CalculateViewController",
                           [] { return std::make_shared<BFCalculateViewController>(); });
}

void BFCalculateViewController::buildInputs(ui::StackView& container) {
    formulaControl_ = std::make_shared<ui::SegmentedControl>();
    formulaControl_->setAccessibilityIdentifier(kFormulaControlId);
    for (int index = 0; index < 3; ++index) {
        formulaControl_->insertSegment(kSegmentTitles[index], index);
    }
    formulaControl_->setSelectedSegmentIndex(0);
    container.addArrangedSubview(formulaControl_);

    formulaImageView_ = std::make_shared<ui::ImageView>(formulaImage(0));
    formulaImageView_->setAccessibilityIdentifier("formulaImageView");
    formulaImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    container.addArrangedSubview(formulaImageView_);

    CalculatorScreen::buildInputs(container);
}

void BFCalculateViewController::viewDidLoad() {
    // Kept inputs carry the formula too; the frame restores it only from a history pick.
    std::optional<std::int64_t> keptFormula;
    auto& history = shell::CalcManager::shared();
    if (!history.currentSelectedCalculation && history.currentCalculation) {
        const auto& setup = history.currentCalculation->setupParameter;
        const auto found = setup.find("inputCalculationSelection");
        const auto* mode = found == setup.end() ? nullptr : found->second.as<std::int64_t>();
        keptFormula = mode != nullptr ? *mode : 0;
    }
    CalculatorScreen::viewDidLoad();
    if (keptFormula) {
        setMode(*keptFormula);
    }

    formulaControl_->onValueChanged(*this, &BFCalculateViewController::segmentedControlTapped);
}

void BFCalculateViewController::viewWillDisappear(bool animated) {
    CalculatorScreen::viewWillDisappear(animated);
    auto& history = shell::CalcManager::shared();
    if (history.currentCalculation) {
        history.currentCalculation->setupParameter["inputCalculationSelection"] = choosenFormula_;
    }
}

void BFCalculateViewController::setMode(std::int64_t mode) {
    choosenFormula_ = mode >= 0 && mode <= 2 ? mode : 0;
    if (formulaControl_) {
        formulaControl_->setSelectedSegmentIndex(static_cast<int>(choosenFormula_));
    }
    if (formulaImageView_) {
        formulaImageView_->setImage(formulaImage(choosenFormula_));
    }
}

void BFCalculateViewController::segmentedControlTapped(ui::SegmentedControl& control) {
    const int index = control.selectedSegmentIndex();
    if (index >= 0 && index <= 2) {
        setMode(index);
    }
}

// Typing here has rules of its own: the letter key, starting a term anew, deleting a letter.
std::optional<frame::TextEdit> BFCalculateViewController::editAtCursor(
    const frame::KeySpec& key, const ui::FloatingLabelTextField& field, std::int64_t cursor) {
    if (key.effect == frame::KeyEffect::Insert) {
        const char letter = &field == this->field(kA).get() ? 'x' : 'y';
        return binomialTyping::keyEdit(key.title, letter, field.text(), cursor);
    }
    auto edit = CalculatorScreen::editAtCursor(key, field, cursor);
    if (!edit || key.effect != frame::KeyEffect::Delete) {
        return edit;
    }
    const auto& text = field.text();
    const auto from = ui::utf16::byteOffset(text, edit->cursor);
    const auto removed = text.substr(from, text.size() - edit->text.size());
    return binomialTyping::afterDelete(removed, std::move(*edit));
}

void BFCalculateViewController::didEditCurrentField(const frame::KeySpec& key, bool textChanged) {
    CalculatorScreen::didEditCurrentField(key, textChanged);
    const auto current = currentTextField();
    if (key.title != binomialTyping::kVariableKey || !current || !current->isFirstResponder()) {
        return;
    }
    // After the letter the next term is due: a hands on to b, b to no field.
    current->resignFirstResponder();
    if (current == field(kA)) {
        if (const auto next = field(kB)) {
            next->becomeFirstResponder();
        }
    }
}

frame::CalculationJob
BFCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto textOf = [&input](const char* id) -> std::optional<std::string> {
        const auto& text = input.text(id);
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    };
    return [aText = textOf(kA), aTag = input.tag(kA), bText = textOf(kB), bTag = input.tag(kB),
            formula = choosenFormula_](CalculationContext& context) {
        return KivoBinomialFormula(context).calculate(aText, aTag, bText, bTag, formula);
    };
}

} // namespace quarvel
