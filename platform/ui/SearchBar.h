#pragma once

#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

#include <functional>
#include <string>

namespace quarvel::ui {

enum class ReturnKeyType { Default, Done, Search, Go, Next };

class SearchBar : public View {
public:
    SearchBar() : View(ViewKind::SearchBar) {}

    const std::string& text() const { return text_; }
    // Programmatic; does not call textDidChange.
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    // The layer of the search text field inside the bar.
    Layer& searchFieldLayer() { return searchFieldLayer_; }
    const Layer& searchFieldLayer() const { return searchFieldLayer_; }

    std::function<void(SearchBar&, const std::string&)> onTextDidChange;
    std::function<void(SearchBar&)> onSearchButtonClicked;

    // One first responder for the window: a search bar that becomes it ends a field's editing.
    bool isFirstResponder() const override { return firstResponder_; }
    bool becomeFirstResponder() override;
    void resignFirstResponder() override;

    // A user's edit: replaces the text and calls onTextDidChange when it changed.
    void typeText(std::string text);
    // A user's press of the search (return) key.
    void clickSearchButton();

    void serializeProperties(PropertyWriter& writer) const override;

private:
    std::string text_;
    std::string placeholder_;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    Layer searchFieldLayer_;
    bool firstResponder_ = false;
};

} // namespace quarvel::ui
