/*
 * Holds the state of a busy spinner and of a loading cover with a message. The setters only store
 * values; serializeProperties passes them to the writer.
 */
#pragma once

#include "platform/ui/View.h"

#include <string>

namespace quarvel::ui {

enum class ActivityIndicatorStyle { Medium, Large };

class ActivityIndicator : public View {
public:
    ActivityIndicator() : View(ViewKind::ActivityIndicator) {}
    // Delegates first, so the view kind is set in one place and style_ then replaces its Medium
    // default.
    explicit ActivityIndicator(ActivityIndicatorStyle style) : ActivityIndicator() {
        style_ = style;
    }

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style) { style_ = style; }
    const std::optional<Color>& color() const { return color_; }
    void setColor(std::optional<Color> color) { color_ = std::move(color); }
    bool isAnimating() const { return animating_; }
    void startAnimating() { animating_ = true; }
    void stopAnimating() { animating_ = false; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides) { hidesWhenStopped_ = hides; }

    void serializeProperties(PropertyWriter& writer) const override;

private:
    ActivityIndicatorStyle style_ = ActivityIndicatorStyle::Medium;
    std::optional<Color> color_;
    bool animating_ = false;
    // Only recorded and written out: stopAnimating leaves the view's own hidden state alone.
    bool hidesWhenStopped_ = true;
};

// The busy cover laid over a window while long work runs; optionally with a message.
class LoadingOverlayView : public View {
public:
    LoadingOverlayView() : View(ViewKind::LoadingOverlay) {}
    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    void serializeProperties(PropertyWriter& writer) const override;

private:
    // Written out even when empty, so a cover without a message reports an empty string.
    std::string message_;
};

} // namespace quarvel::ui
