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

// The palette colour of a key (ColorManager's key tags); a screen may give a key a tag of its
// own meaning beside these.
namespace keyTag {
inline constexpr int operatorKey = 101; // operators, signs, constants and letters
inline constexpr int digit = 102;
inline constexpr int deleteKey = 103;
inline constexpr int calculate = 104;
inline constexpr int secondAccent = 105;
inline constexpr int dimmed = 200;
} // namespace keyTag

// One key of a calculator's keypad, as its table lists it.
struct KeySpec {
    std::string title;
    KeyEffect effect = KeyEffect::Insert;
    int tag = keyTag::digit;
};

// The keypad, row by row from the top.
using KeypadLayout = std::vector<std::vector<KeySpec>>;

// Builders for keypad tables.
KeySpec key(std::string title, int tag = keyTag::digit);
// A key in the operator colour: "/", "-", "π", "x".
KeySpec operatorKey(std::string title);
KeySpec signKey(int tag = keyTag::digit);
KeySpec deleteKey(int tag = keyTag::deleteKey);
KeySpec calculateKey(int tag = keyTag::calculate);

// Where a keypad differs from the digit keypad most calculators share:
//   7 8 9 delete / 4 5 6 afterSix / 1 2 3 afterThree / 0 . beforeCalculate… calculate
struct DigitKeypad {
    KeySpec afterSix = operatorKey("/");
    KeySpec afterThree = operatorKey("-");
    std::vector<KeySpec> beforeCalculate = {};
    KeySpec calculate = calculateKey();
};
KeypadLayout digitKeypad(DigitKeypad keys = {});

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
