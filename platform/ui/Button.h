#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"

#include <optional>
#include <string>

namespace quarvel::ui {

// Key names as the browser reports them, for Button::setKeyEquivalent.
namespace keys {
inline constexpr const char* Enter = "Enter";
inline constexpr const char* Backspace = "Backspace";
inline constexpr const char* Escape = "Escape";
} // namespace keys

// A plain button. The kit's flat, icon and floating action buttons are the subclasses below;
// each has its own exact kind.
class Button : public Control {
public:
    Button() : Button(ViewKind::Button) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::optional<Color>& titleColor() const { return titleColor_; }
    void setTitleColor(std::optional<Color> color) { titleColor_ = std::move(color); }
    const Font& titleFont() const { return titleFont_; }
    // nullopt keeps the default font (an unknown font name leaves the button as it was made).
    void setTitleFont(std::optional<Font> font) {
        titleFont_ = font ? std::move(*font) : Font::defaultFont();
    }
    const std::optional<ImageName>& image() const { return image_; }
    void setImage(std::optional<ImageName> image) { image_ = std::move(image); }

    // The physical key that taps this button while it can be touched: keys::Enter,
    // keys::Backspace or a single character. The display's keyboard reads it from the snapshot.
    const std::optional<std::string>& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(std::optional<std::string> key) { keyEquivalent_ = std::move(key); }

    // A user's tap: sends TouchUpInside only when the button accepts touches (enabled,
    // interactive, not hidden). Returns whether the tap was delivered.
    bool tap();

    void serializeProperties(PropertyWriter& writer) const override;

protected:
    explicit Button(ViewKind kind) : Control(kind) {}

private:
    std::string title_;
    std::optional<Color> titleColor_;
    Font titleFont_ = Font::defaultFont();
    std::optional<ImageName> image_;
    std::optional<std::string> keyEquivalent_;
};

class FlatButton : public Button {
public:
    FlatButton() : Button(ViewKind::FlatButton) {}
    // The tint of the button's image.
    const std::optional<Color>& imageTintColor() const { return imageTintColor_; }
    void setImageTintColor(std::optional<Color> color) { imageTintColor_ = std::move(color); }
    void serializeProperties(PropertyWriter& writer) const override;

private:
    std::optional<Color> imageTintColor_;
};

class IconButton : public Button {
public:
    IconButton() : Button(ViewKind::IconButton) {}
    explicit IconButton(ImageName image) : IconButton() { setImage(std::move(image)); }
};

class FloatingActionButton : public Button {
public:
    FloatingActionButton() : Button(ViewKind::FloatingActionButton) {}
};

} // namespace quarvel::ui
