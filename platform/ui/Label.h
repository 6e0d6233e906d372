#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <string>

namespace quarvel::ui {

class Label : public View {
public:
    Label() : Label(ViewKind::Label) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const std::optional<Color>& textColor() const { return textColor_; }
    void setTextColor(std::optional<Color> color) { textColor_ = std::move(color); }
    const Font& font() const { return font_; }
    // nullopt (e.g. from Font::named with an unknown name) restores the default font.
    void setFont(std::optional<Font> font) {
        font_ = font ? std::move(*font) : Font::defaultFont();
    }
    TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(TextAlignment alignment) { textAlignment_ = alignment; }
    // 0 means as many lines as needed; negative values count as 0.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines) { numberOfLines_ = lines < 0 ? 0 : lines; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { adjustsFontSizeToFitWidth_ = adjusts; }
    // Whether the text writes subscripts as a letter, "_" and letters or digits ("h_a"): the
    // display then sets them lowered and smaller, without the "_".
    bool marksSubscripts() const { return marksSubscripts_; }
    void setMarksSubscripts(bool marks) { marksSubscripts_ = marks; }

    void serializeProperties(PropertyWriter& writer) const override;

protected:
    explicit Label(ViewKind kind) : View(kind) {}

private:
    std::string text_;
    std::optional<Color> textColor_;
    Font font_ = Font::defaultFont();
    TextAlignment textAlignment_ = TextAlignment::Natural;
    int numberOfLines_ = 1;
    bool adjustsFontSizeToFitWidth_ = false;
    bool marksSubscripts_ = false;
};

// A label whose text is LaTeX, typeset by the display.
class LatexLabel : public View {
public:
    static constexpr double kDefaultFontSize = 20;

    LatexLabel() : View(ViewKind::LatexLabel) {}

    const std::string& latex() const { return latex_; }
    void setLatex(std::string latex) { latex_ = std::move(latex); }
    double fontSize() const { return fontSize_; }
    // Ignored unless a positive finite number.
    void setFontSize(double size);
    const std::optional<Color>& textColor() const { return textColor_; }
    void setTextColor(std::optional<Color> color) { textColor_ = std::move(color); }
    TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(TextAlignment alignment) { textAlignment_ = alignment; }

    void serializeProperties(PropertyWriter& writer) const override;

private:
    std::string latex_;
    double fontSize_ = kDefaultFontSize;
    std::optional<Color> textColor_;
    TextAlignment textAlignment_ = TextAlignment::Left;
};

// The transient message label shown near the bottom of the window.
class ToastView : public Label {
public:
    ToastView() : Label(ViewKind::Toast) {}
    const std::string& message() const { return text(); }
    void setMessage(std::string message) { setText(std::move(message)); }
};

} // namespace quarvel::ui
