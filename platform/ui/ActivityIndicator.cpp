/*
 * Writes the state of the spinner and of the loading overlay for the display, after the base
 * view's properties. An absent colour is passed on as it is, leaving its form to the writer.
 */
#include "platform/ui/ActivityIndicator.h"

#include "platform/ui/PropertyWriter.h"

namespace quarvel::ui {

void ActivityIndicator::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.text("style", style_ == ActivityIndicatorStyle::Large ? "large" : "medium");
    writer.color("color", color_);
    writer.flag("animating", animating_);
    writer.flag("hidesWhenStopped", hidesWhenStopped_);
}

void LoadingOverlayView::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.text("message", message_);
}

} // namespace quarvel::ui
