/*
 * Builds keypads from tables of keys and computes what a key does to a text. The builder functions
 * fill a KeypadLayout, and buildKeypad() turns it into stacked rows of buttons, keeping each
 * button beside its KeySpec so that a tapped button can be traced back to its key. applyKey() and
 * applyDelete() change no field: they return the new text and cursor for the caller to set.
 */
#include "calculators/frame/Keypad.h"

#include "platform/ui/Utf16Text.h"

#include <algorithm>

namespace quarvel::frame {

KeySpec key(std::string title, int tag) {
    return KeySpec{std::move(title), KeyEffect::Insert, tag};
}
KeySpec operatorKey(std::string title) {
    return key(std::move(title), keyTag::operatorKey);
}
KeypadLayout digitKeypad(DigitKeypad keys) {
    std::vector<KeySpec> last{key("0"), key(".")};
    for (auto& extra : keys.beforeCalculate) {
        last.push_back(std::move(extra));
    }
    last.push_back(std::move(keys.calculate));
    return {
        {key("7"), key("8"), key("9"), deleteKey()},
        {key("4"), key("5"), key("6"), std::move(keys.afterSix)},
        {key("1"), key("2"), key("3"), std::move(keys.afterThree)},
        std::move(last),
    };
}
KeySpec signKey(int tag) {
    return KeySpec{"-", KeyEffect::ToggleSign, tag};
}
// The title is empty because buildKeypad() gives this key an image, as it does the calculate key.
KeySpec deleteKey(int tag) {
    return KeySpec{"", KeyEffect::Delete, tag};
}
KeySpec calculateKey(int tag) {
    return KeySpec{"", KeyEffect::Calculate, tag};
}

// Gives the first key with this effect in layout order, or null if the keypad has none.
std::shared_ptr<ui::FlatButton> Keypad::button(KeyEffect effect) const {
    const auto found = std::find_if(keys.begin(), keys.end(), [effect](const auto& entry) {
        return entry.first.effect == effect;
    });
    return found == keys.end() ? nullptr : found->second;
}

// Compares addresses, not titles or tags, which several keys may share. The pointer refers into
// keys and holds only while that vector is unchanged.
const KeySpec* Keypad::keyFor(const ui::Button& button) const {
    for (const auto& [item, keyButton] : keys) {
        if (keyButton.get() == &button) {
            return &item;
        }
    }
    return nullptr;
}

Keypad buildKeypad(const KeypadLayout& layout) {
    Keypad keypad;
    keypad.view = std::make_shared<ui::StackView>();
    keypad.view->setAxis(ui::Axis::Vertical);
    keypad.view->setSpacing(6);
    keypad.view->setDistribution(ui::StackDistribution::FillEqually);
    keypad.view->setAccessibilityIdentifier("keypad");
    for (const auto& row : layout) {
        auto rowView = std::make_shared<ui::StackView>();
        rowView->setAxis(ui::Axis::Horizontal);
        rowView->setSpacing(6);
        rowView->setDistribution(ui::StackDistribution::FillEqually);
        for (const auto& item : row) {
            auto button = std::make_shared<ui::FlatButton>();
            button->setTag(item.tag);
            button->setTitle(item.title);
            if (item.effect == KeyEffect::Delete) {
                button->setImage(ui::ImageName::symbol("arrow.backward"));
                button->setAccessibilityIdentifier(kDeleteKeyId);
                button->setKeyEquivalent(ui::keys::Backspace);
            } else if (item.effect == KeyEffect::Calculate) {
                button->setImage(ui::ImageName::symbol("checkmark"));
                button->setAccessibilityIdentifier(kCalculateKeyId);
                button->setKeyEquivalent(ui::keys::Enter);
            }
            rowView->addArrangedSubview(button);
            keypad.keys.emplace_back(item, button);
        }
        keypad.view->addArrangedSubview(rowView);
    }
    return keypad;
}

TextEdit applyKey(const KeySpec& key, const std::string& text, std::int64_t cursor) {
    if (key.effect == KeyEffect::ToggleSign) {
        // A '-' anywhere counts as a sign, and all of them are removed. "-1-2" with the cursor at
        // 4 becomes "12"; 4 - 1 = 3 is past its end, so the cursor is set to 2.
        if (text.find('-') != std::string::npos) {
            std::string unsigned_ = text;
            std::erase(unsigned_, '-');
            // Several signs may go at once: the cursor stays within the shorter text.
            return {unsigned_,
                    std::clamp<std::int64_t>(cursor - 1, 0, ui::utf16::length(unsigned_))};
        }
        return {"-" + text, cursor + 1};
    }
    // The cursor counts UTF-16 units but std::string counts bytes. In UTF-8 "2π3" the cursor 2 is
    // byte 3, as "π" takes two bytes, so typing "5" there gives "2π53".
    const auto at = ui::utf16::byteOffset(text, cursor);
    std::string inserted = text;
    inserted.insert(at, key.title);
    return {inserted, cursor + 1};
}

std::optional<TextEdit> applyDelete(const ui::FloatingLabelTextField& field) {
    const auto& text = field.text();
    const auto selection = field.selectedRange();
    // Both ends are tested, because a selection that starts at 0 but ends later still has
    // something to remove.
    if (text.empty() || (selection.location == 0 && selection.end() == 0)) {
        return std::nullopt;
    }
    auto start = selection.location;
    // A collapsed cursor is widened back over one character: in "123" with the cursor at 3, start
    // becomes 2, and "12" remains with the cursor at 2. A real selection keeps its own start.
    if (selection.isCollapsed()) {
        start = ui::utf16::previousBoundary(text, selection.location);
    }
    const auto from = ui::utf16::byteOffset(text, start);
    const auto to = ui::utf16::byteOffset(text, selection.end());
    std::string remaining = text;
    remaining.erase(from, to - from);
    return TextEdit{remaining, start};
}

} // namespace quarvel::frame
