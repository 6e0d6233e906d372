#include "calculators/quadratics/BFCalculateViewController.h"

#include "calculators/quadratics/KivoBinomialFormula.h"
#include "platform/ui/Utf16Text.h"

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

// The formulas as the control's segments show them, in the model's order.
constexpr const char* kSegmentTitles[] = {"(a+b)²", "(a−b)²", "(a+b)(a−b)"};

frame::CalculatorSettings binomialFormulaSettings() {
    frame::CalculatorSettings settings;
    settings.fields = {
        {{BFCalculateViewController::kA, "a"}, {BFCalculateViewController::kB, "b"}}};
    for (std::int64_t formula = 0; formula < 3; ++formula) {
        frame::ModeSpec mode;
        mode.title = kSegmentTitles[formula];
        mode.picture = "bf_form" + std::to_string(formula);
        settings.modes.push_back(std::move(mode));
    }
    settings.modeControlId = BFCalculateViewController::kFormulaControlId;
    settings.modePictureId = "formulaImageView";
    settings.initialMode = 0;
    // Inputs kept on leaving come back with their formula.
    settings.keptInputsKeepMode = true;
    settings.keypad =
        frame::digitKeypad({.beforeCalculate = {frame::operatorKey(binomialTyping::kVariableKey)}});
    return settings;
}

} // namespace

BFCalculateViewController::BFCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(binomialFormulaSettings(), host) {}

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
            formula = choosenFormula()](CalculationContext& context) {
        return KivoBinomialFormula(context).calculate(aText, aTag, bText, bTag, formula);
    };
}

} // namespace quarvel
