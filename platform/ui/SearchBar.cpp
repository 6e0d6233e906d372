/*
 * Runs a search bar's focus and user input, and writes its state. typeText() and
 * clickSearchButton() stand for user actions and call the owner's callbacks, which may change or
 * release the bar while they run.
 */
#include "platform/ui/SearchBar.h"

#include "platform/ui/PropertyWriter.h"

namespace quarvel::ui {

namespace {

const char* returnKeyName(ReturnKeyType type) {
    switch (type) {
    case ReturnKeyType::Default:
        return "default";
    case ReturnKeyType::Done:
        return "done";
    case ReturnKeyType::Search:
        return "search";
    case ReturnKeyType::Go:
        return "go";
    case ReturnKeyType::Next:
        return "next";
    }
    return "default";
}

} // namespace

bool SearchBar::becomeFirstResponder() {
    // A bar that is hidden, itself or through an ancestor, or that takes no interaction cannot
    // gain focus.
    if (!isUserInteractionEnabled() || isHiddenInHierarchy()) {
        return false;
    }
    if (!firstResponder_) {
        takeFirstResponder();
        firstResponder_ = true;
    }
    return true;
}

void SearchBar::resignFirstResponder() {
    if (firstResponder_) {
        // Cleared before the release, so a nested call to this method finds nothing left to do.
        firstResponder_ = false;
        releaseFirstResponder();
    }
}

void SearchBar::typeText(std::string text) {
    if (text == text_) {
        return;
    }
    // Holds a shared reference until the method ends, in case the callback drops the last outside
    // one.
    auto keepAlive = weak_from_this().lock();
    text_ = std::move(text);
    if (onTextDidChange) {
        // Calls a copy, because the handler may assign a new onTextDidChange while it is running.
        // The text is passed by reference, so a setText() inside the handler changes the argument
        // as well.
        auto callback = onTextDidChange;
        callback(*this, text_);
    }
}

void SearchBar::clickSearchButton() {
    auto keepAlive = weak_from_this().lock();
    if (onSearchButtonClicked) {
        auto callback = onSearchButtonClicked;
        callback(*this);
    }
}

void SearchBar::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.text("text", text_);
    writer.text("placeholder", placeholder_);
    writer.text("returnKeyType", returnKeyName(returnKeyType_));
    writer.flag("firstResponder", firstResponder_);
    // A nested object keeps the field layer's keys apart from the bar's own.
    writer.beginObject("searchField");
    searchFieldLayer_.serialize(writer);
    writer.endObject();
}

} // namespace quarvel::ui
