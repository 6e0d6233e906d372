/*
 * Delivers a button's taps and writes its state for the display. FlatButton extends Button's
 * properties with its image tint.
 */
#include "platform/ui/Button.h"

#include "platform/ui/PropertyWriter.h"

namespace quarvel::ui {

bool Button::tap() {
    if (!acceptsTouches()) {
        return false;
    }
    // Returning true below means the event was sent, whether or not an action was registered for
    // it.
    sendActions(ControlEvent::TouchUpInside);
    return true;
}

void Button::serializeProperties(PropertyWriter& writer) const {
    Control::serializeProperties(writer);
    writer.text("title", title_);
    writer.color("titleColor", titleColor_);
    writer.font("titleFont", titleFont_);
    writeImageName(writer, "image", image_);
    writer.optionalText("keyEquivalent", keyEquivalent_);
}

void FlatButton::serializeProperties(PropertyWriter& writer) const {
    Button::serializeProperties(writer);
    writer.color("imageTintColor", imageTintColor_);
}

} // namespace quarvel::ui
