/*
 * Turns key taps into edits of the current field and copies the result to the fields that share
 * its id. Beginning to edit sets currentTextField_ and enables or dims the keys for that field. A
 * tap then computes a new text and cursor through editAtCursor(), writes the text, places the
 * cursor and ends in didEditCurrentField(). While runner_ is busy, taps change nothing.
 */
#include "calculators/frame/CalculatorScreen.h"

namespace quarvel::frame {

// Keypad editing: the keys type, toggle the sign and delete at the cursor of the field being
// edited, and every field of its id follows.

bool CalculatorScreen::textFieldShouldBeginEditing(ui::FloatingLabelTextField& field) {
    // The callback brings only a reference, so the owning pointer is looked up by address. A field
    // not in allFields_ may be edited too, but leaves currentTextField_ as it was.
    for (const auto& candidate : allFields_) {
        if (candidate.get() == &field) {
            currentTextField_ = candidate;
            applyKeyEnabling(field);
        }
    }
    return true;
}

void CalculatorScreen::beginEditing(const std::shared_ptr<ui::FloatingLabelTextField>& field) {
    if (field) {
        currentTextField_ = field;
        applyKeyEnabling(*field);
    }
}

void CalculatorScreen::applyKeyEnabling(const ui::FloatingLabelTextField& field) {
    for (const auto& [item, button] : keypad_.keys) {
        // Delete and Calculate keys are skipped and keep their state whatever the field.
        if (item.effect != KeyEffect::Insert && item.effect != KeyEffect::ToggleSign) {
            continue;
        }
        setKeyEnabled(*button, isKeyEnabled(item, field));
    }
}

void CalculatorScreen::setKeyEnabled(ui::FlatButton& key, bool enabled) {
    key.setUserInteractionEnabled(enabled);
    key.setAlpha(enabled ? 1.0 : 0.5);
}

void CalculatorScreen::setTextOfCurrentId(const std::string& text) {
    // A field the screen does not declare has no siblings and is edited alone.
    if (const auto current = currentTextField()) {
        current->setText(text);
    }
    for (const auto& sibling : fieldsWithCurrentId()) {
        sibling->setText(text);
    }
}

void CalculatorScreen::tappedKeypadButton(ui::FlatButton& keyButton) {
    const auto current = currentTextField();
    const auto* item = keypad_.keyFor(keyButton);
    if (runner_.isBusy() || !current || item == nullptr) {
        return;
    }
    const auto before = current->text();
    // Read before the selection is removed, as the place where the key takes effect. With "345"
    // selected in "12345" the location is 2; the removal leaves "12", and the key "7" gives "127"
    // with the cursor at 3.
    const auto cursor = current->selectedRange().location;
    current->replace(current->selectedRange(), "");
    if (current->isFirstResponder()) {
        if (const auto edit = editAtCursor(*item, *current, cursor)) {
            setTextOfCurrentId(edit->text);
            current->setCursor(edit->cursor);
        }
    } else {
        // A field that is not first responder gets nothing typed, but the removed selection still
        // has to reach its siblings.
        setTextOfCurrentId(current->text());
        current->setCursor(cursor);
    }
    didEditCurrentField(*item, current->text() != before);
}

void CalculatorScreen::tappedDeleteButton() {
    const auto current = currentTextField();
    if (runner_.isBusy() || !current) {
        return;
    }
    const auto key = deleteKey();
    const auto edit = editAtCursor(key, *current, current->selectedRange().location);
    if (!edit) {
        return;
    }
    // The text goes in before the cursor, because the cursor is an offset into the new text.
    setTextOfCurrentId(edit->text);
    current->setCursor(edit->cursor);
    didEditCurrentField(key, true);
}

std::optional<TextEdit> CalculatorScreen::editAtCursor(const KeySpec& key,
                                                       const ui::FloatingLabelTextField& field,
                                                       std::int64_t cursor) {
    if (key.effect == KeyEffect::Delete) {
        return applyDelete(field);
    }
    return applyKey(key, field.text(), cursor);
}

// Neither argument is used here: the fields are updated even after a key that left the text as it
// was.
void CalculatorScreen::didEditCurrentField(const KeySpec& /*key*/, bool /*textChanged*/) {
    errorManager_.updateFields();
}

} // namespace quarvel::frame
