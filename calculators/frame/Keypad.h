#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarvel::frame {

// What a key does when tapped.
enum class KeyEffect {
    Insert,     // types its title at the cursor
    ToggleSign, // "-" that adds or removes the sign of the whole entry, wherever the cursor is
    Delete,     // removes the selection or the character before the cursor
    Calculate,  // runs the calculation
};

// One key of a calculator's keypad, as its table lists it. The tag selects the key's palette
// colour (ColorManager: 101 to 105, 200); a screen may give a key a tag of its own meaning.
struct KeySpec {
    std::string title;
    KeyEffect effect = KeyEffect::Insert;
    int tag = 102;
};

// The keypad, row by row from the top.
using KeypadLayout = std::vector<std::vector<KeySpec>>;

// Builders for keypad tables.
KeySpec key(std::string title, int tag = 102);
KeySpec signKey(int tag = 102);
KeySpec deleteKey(int tag = 103);
KeySpec calculateKey(int tag = 104);

// The accessibility identifiers and physical keys of the two keys every keypad has.
inline constexpr const char* kCalculateKeyId = "calculate";
inline constexpr const char* kDeleteKeyId = "delete";

// A built keypad: the stack of rows and each key's button beside its description.
struct Keypad {
    std::shared_ptr<ui::StackView> view;
    std::vector<std::pair<KeySpec, std::shared_ptr<ui::FlatButton>>> keys;

    std::shared_ptr<ui::FlatButton> button(KeyEffect effect) const;
    const KeySpec* keyFor(const ui::Button& button) const;
};

// Flat buttons in horizontal rows of equal widths; Calculate and delete carry their identifiers,
// icons and key equivalents (Enter, Backspace). Actions are connected by the screen.
Keypad buildKeypad(const KeypadLayout& layout);

// Editing at the cursor. Offsets are UTF-16 units, as the field's selection.
struct TextEdit {
    std::string text;
    std::int64_t cursor = 0;
};

// The key's effect on a text whose selection has already been removed, the cursor at `cursor`.
// Insert moves the cursor by one position whatever the title's length; the sign toggle moves it
// with the sign, never before the start.
TextEdit applyKey(const KeySpec& key, const std::string& text, std::int64_t cursor);
// Delete: the selection, or the one character before a collapsed cursor. nullopt when nothing
// is to be removed (empty text, cursor at the start).
std::optional<TextEdit> applyDelete(const ui::FloatingLabelTextField& field);

} // namespace quarvel::frame
