/*
 * Edits UTF-8 text whose ranges and cursor are counted in UTF-16 code units. A caller's range
 * first goes through normalized(), then utf16::byteOffset() turns its ends into byte positions in
 * the string. insertText() and deleteBackward() meet in userReplace(), which asks the delegate and
 * then uses the same replace() as programmatic edits. text_ and utf16Length_ must be updated
 * together before applySelection(), because that call may run delegate code that reads both.
 * Callbacks can release the field, so methods that touch it after one hold a shared reference
 * first.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/PropertyWriter.h"
#include "platform/ui/Utf16Text.h"

#include <algorithm>

namespace quarvel::ui {

FloatingLabelTextField::~FloatingLabelTextField() = default;

// The text must be sanitized first, since the utf16 helpers expect valid UTF-8. An equal cursor
// sends no selection callback: going from "abc" to "xyz" with the cursor at 3 changes the text
// silently.
void FloatingLabelTextField::setText(std::string text) {
    text_ = utf16::sanitize(text);
    utf16Length_ = utf16::length(text_);
    applySelection(TextRange{utf16Length_, 0});
}

std::string FloatingLabelTextField::textInRange(TextRange range) const {
    const auto clean = normalized(range);
    const auto begin = utf16::byteOffset(text_, clean.location);
    const auto end = utf16::byteOffset(text_, clean.end());
    return text_.substr(begin, end - begin);
}

// Take the letter a, an emoji at units 1 and 2, and the letter b, 4 units in all. The range {2, 1}
// widens to {1, 2}, so the pair is taken whole, while the cursor {2, 0} moves to {3, 0}. A
// negative length is clamped to 0 and gives a cursor.
TextRange FloatingLabelTextField::normalized(TextRange range) const {
    std::int64_t start = std::clamp<std::int64_t>(range.location, 0, utf16Length_);
    // Computed without overflow: the end is at least the start and at most the length.
    const std::int64_t room = utf16Length_ - start;
    const std::int64_t length = std::clamp<std::int64_t>(range.length, 0, room);
    std::int64_t end = start + length;
    if (length == 0) {
        start = end = utf16::ceilBoundary(text_, start);
    } else {
        start = utf16::floorBoundary(text_, start);
        end = utf16::ceilBoundary(text_, end);
    }
    return TextRange{start, end - start};
}

void FloatingLabelTextField::applySelection(TextRange range) {
    if (range == selection_) {
        return;
    }
    selection_ = range;
    // A delegate that moves the selection inside its own callback still changes selection_, but
    // gets no nested call, so the two cannot recurse.
    if (notifyingSelection_) {
        return;
    }
    auto delegate = delegate_.lock();
    if (!delegate) {
        return;
    }
    auto keepAlive = weak_from_this().lock();
    notifyingSelection_ = true;
    delegate->textFieldDidChangeSelection(*this);
    notifyingSelection_ = false;
}

void FloatingLabelTextField::setSelectedRange(TextRange range) {
    applySelection(normalized(range));
}

void FloatingLabelTextField::replace(TextRange range, std::string_view replacement) {
    // Must be worked out against the old text, before text_ changes.
    const auto clean = normalized(range);
    const std::string inserted = utf16::sanitize(replacement);
    const auto begin = utf16::byteOffset(text_, clean.location);
    const auto end = utf16::byteOffset(text_, clean.end());
    text_.replace(begin, end - begin, inserted);
    utf16Length_ = utf16::length(text_);
    applySelection(TextRange{clean.location + utf16::length(inserted), 0});
}

bool FloatingLabelTextField::userReplace(TextRange range, std::string_view replacement) {
    auto keepAlive = weak_from_this().lock();
    const std::string inserted = utf16::sanitize(replacement);
    if (auto delegate = delegate_.lock()) {
        if (!delegate->textFieldShouldChangeCharacters(*this, range, inserted)) {
            return false;
        }
    }
    // replace() normalizes the range again, as the delegate may have changed the text while
    // answering.
    replace(range, inserted);
    sendActions(ControlEvent::EditingChanged);
    return true;
}

bool FloatingLabelTextField::insertText(std::string_view text) {
    return userReplace(selection_, text);
}

bool FloatingLabelTextField::deleteBackward() {
    TextRange range = selection_;
    if (range.isCollapsed()) {
        if (range.location == 0) {
            return false;
        }
        // With the cursor at 3, just after a surrogate pair, the start is 1 and both units are
        // deleted together.
        const auto start = utf16::previousBoundary(text_, range.location);
        range = TextRange{start, range.location - start};
    }
    return userReplace(range, "");
}

bool FloatingLabelTextField::becomeFirstResponder() {
    if (firstResponder_) {
        return true;
    }
    if (!isEnabled() || !isUserInteractionEnabled() || isHiddenInHierarchy()) {
        return false;
    }
    auto keepAlive = weak_from_this().lock();
    if (auto delegate = delegate_.lock()) {
        if (!delegate->textFieldShouldBeginEditing(*this)) {
            return false;
        }
    }
    // The previous first responder resigns in here, so its end callbacks run before this field's
    // begin callbacks.
    takeFirstResponder();
    firstResponder_ = true;
    sendActions(ControlEvent::EditingDidBegin);
    // Looked up again because the actions just sent may have replaced the delegate.
    if (auto delegate = delegate_.lock()) {
        delegate->textFieldDidBeginEditing(*this);
    }
    return true;
}

void FloatingLabelTextField::resignFirstResponder() {
    if (!firstResponder_) {
        return;
    }
    auto keepAlive = weak_from_this().lock();
    // Cleared before the callbacks, so a nested call returns at once and they see the field as no
    // longer edited.
    firstResponder_ = false;
    releaseFirstResponder();
    sendActions(ControlEvent::EditingDidEnd);
    if (auto delegate = delegate_.lock()) {
        delegate->textFieldDidEndEditing(*this);
    }
}

bool FloatingLabelTextField::pressReturn() {
    auto keepAlive = weak_from_this().lock();
    if (auto delegate = delegate_.lock()) {
        return delegate->textFieldShouldReturn(*this);
    }
    return true;
}

void FloatingLabelTextField::serializeProperties(PropertyWriter& writer) const {
    Control::serializeProperties(writer);
    writer.text("text", text_);
    writer.text("placeholder", placeholder_);
    writer.beginObject("selection");
    writer.integer("location", selection_.location);
    writer.integer("length", selection_.length);
    writer.endObject();
    writer.flag("firstResponder", firstResponder_);
    writer.text("textAlignment", textAlignmentName(textAlignment_));
    writer.color("textColor", textColor_);
    writer.font("font", font_);
    writer.color("borderColor", borderColor_);
    writer.flag("borderShown", borderShown_);
    writer.color("backgroundLayerColor", backgroundLayerColor_);
    writer.color("placeholderColor", placeholderColor_);
    writer.color("activePlaceholderColor", activePlaceholderColor_);
    writer.font("placeholderFont", placeholderFont_);
    writer.number("placeholderOffset", placeholderOffset_);
    writer.flag("placeholderAlwaysFloating", placeholderAlwaysFloating_);
    writer.text("inputMode", "none");
}

} // namespace quarvel::ui
