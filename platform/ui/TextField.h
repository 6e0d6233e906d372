#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/DelegateLink.h"
#include "platform/ui/Font.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quarvel::ui {

// A range of text in UTF-16 code units.
struct TextRange {
    std::int64_t location = 0;
    std::int64_t length = 0;
    std::int64_t end() const { return location + length; }
    bool isCollapsed() const { return length == 0; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

class FloatingLabelTextField;

// Every method has the permissive default, so a delegate overrides only what it needs.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(FloatingLabelTextField&) { return true; }
    virtual void textFieldDidBeginEditing(FloatingLabelTextField&) {}
    virtual bool textFieldShouldChangeCharacters(FloatingLabelTextField&, TextRange,
                                                 const std::string&) {
        return true;
    }
    virtual void textFieldDidChangeSelection(FloatingLabelTextField&) {}
    virtual bool textFieldShouldReturn(FloatingLabelTextField&) { return true; }
    virtual void textFieldDidEndEditing(FloatingLabelTextField&) {}
};

// The text field with a floating placeholder. Text is stored as UTF-8; the selection is kept
// in UTF-16 code units, always inside the text and never inside a surrogate pair. The system
// keyboard never shows: only the app's keypad edits the text.
class FloatingLabelTextField : public Control {
public:
    FloatingLabelTextField() : Control(ViewKind::FloatingLabelTextField) {}
    ~FloatingLabelTextField() override;

    const std::string& text() const { return text_; }
    // Replaces the whole text (ill-formed UTF-8 becomes U+FFFD) and puts the cursor at the end.
    // Does not consult the delegate.
    void setText(std::string text);
    std::int64_t utf16Length() const { return utf16Length_; }
    // The text of a range (clamped like a selection).
    std::string textInRange(TextRange range) const;

    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
    TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(TextAlignment alignment) { textAlignment_ = alignment; }
    const std::optional<Color>& textColor() const { return textColor_; }
    void setTextColor(std::optional<Color> color) { textColor_ = std::move(color); }
    const Font& font() const { return font_; }
    void setFont(std::optional<Font> font) {
        font_ = font ? std::move(*font) : Font::defaultFont();
    }

    // Palette and marking: the border colour is the colour errors paint orange or red.
    const std::optional<Color>& borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<Color> color) { borderColor_ = std::move(color); }
    bool isBorderShown() const { return borderShown_; }
    void setBorderShown(bool shown) { borderShown_ = shown; }
    const std::optional<Color>& backgroundLayerColor() const { return backgroundLayerColor_; }
    void setBackgroundLayerColor(std::optional<Color> color) {
        backgroundLayerColor_ = std::move(color);
    }
    const std::optional<Color>& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(std::optional<Color> color) { placeholderColor_ = std::move(color); }
    // The placeholder's colour while it floats above an edited field.
    const std::optional<Color>& activePlaceholderColor() const { return activePlaceholderColor_; }
    void setActivePlaceholderColor(std::optional<Color> color) {
        activePlaceholderColor_ = std::move(color);
    }
    const Font& placeholderFont() const { return placeholderFont_; }
    void setPlaceholderFont(std::optional<Font> font) {
        placeholderFont_ = font ? std::move(*font) : Font::systemFont(12);
    }
    // Vertical distance of the floating placeholder from the field's text.
    double placeholderOffset() const { return placeholderOffset_; }
    void setPlaceholderOffset(double offset) { placeholderOffset_ = offset; }
    bool isPlaceholderAlwaysFloating() const { return placeholderAlwaysFloating_; }
    void setPlaceholderAlwaysFloating(bool floating) { placeholderAlwaysFloating_ = floating; }
    bool isAutocorrectionEnabled() const { return autocorrection_; }
    void setAutocorrectionEnabled(bool enabled) { autocorrection_ = enabled; }
    // Always false: the system keyboard and its shortcut bar are suppressed for every field.
    bool showsSystemKeyboard() const { return false; }

    std::weak_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    // Lends the delegate: the screen keeps it alive (typically the screen itself). Refused with a
    // console line when it is already gone; a temporary does not compile (use adoptDelegate).
    template <class Delegate>
    bool setDelegate(Delegate&& delegate) {
        return delegate_.lend(std::forward<Delegate>(delegate));
    }
    // Hands the delegate over: the field keeps it alive.
    void adoptDelegate(std::shared_ptr<TextFieldDelegate> delegate) {
        delegate_.adopt(std::move(delegate));
    }

    // First responder: the field being edited. Becoming one asks the delegate first and is
    // refused for a disabled or hidden field; the previous first responder field resigns.
    // Window::editedTextField() finds the field being edited.
    bool isFirstResponder() const override { return firstResponder_; }
    bool becomeFirstResponder() override;
    void resignFirstResponder() override;

    // Selection. Out-of-range values are clamped to the text; a start inside a surrogate pair
    // moves back, an end inside one moves forward, and a collapsed cursor moves forward.
    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range);
    void setCursor(std::int64_t offset) { setSelectedRange(TextRange{offset, 0}); }
    // Programmatic replacement (no delegate question); the cursor lands after the new text.
    void replace(TextRange range, std::string_view replacement);

    // Keyboard-like editing: asks the delegate's shouldChangeCharacters, then edits and sends
    // EditingChanged. Returns whether the text changed hands.
    bool insertText(std::string_view text);
    bool deleteBackward();
    // A user's tap on the field: becomes first responder.
    bool tap() { return becomeFirstResponder(); }
    // A user's press of the return key: the delegate's answer (true without a delegate).
    bool pressReturn();

    void serializeProperties(PropertyWriter& writer) const override;

private:
    TextRange normalized(TextRange range) const;
    void applySelection(TextRange range);
    bool userReplace(TextRange range, std::string_view replacement);

    std::string text_;
    std::int64_t utf16Length_ = 0;
    TextRange selection_;
    std::string placeholder_;
    TextAlignment textAlignment_ = TextAlignment::Natural;
    std::optional<Color> textColor_;
    Font font_ = Font::defaultFont();
    std::optional<Color> borderColor_;
    bool borderShown_ = false;
    std::optional<Color> backgroundLayerColor_;
    std::optional<Color> placeholderColor_;
    std::optional<Color> activePlaceholderColor_;
    Font placeholderFont_ = Font::systemFont(12);
    double placeholderOffset_ = 0;
    bool placeholderAlwaysFloating_ = false;
    bool autocorrection_ = true;
    bool firstResponder_ = false;
    bool notifyingSelection_ = false;
    DelegateLink<TextFieldDelegate> delegate_{"text field's delegate"};
};

} // namespace quarvel::ui
