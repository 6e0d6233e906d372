/*
 * Keeps a slider's value within its bounds and a switch's on state, and turns a user's gestures
 * into ValueChanged actions. The slider's setters leave minimum_ <= value_ <= maximum_, which
 * std::clamp needs, as it is undefined for crossed bounds. The setters send nothing; slide() and
 * toggle() check acceptsTouches() first and send the action after the state has changed.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/PropertyWriter.h"

#include <algorithm>
#include <cmath>

namespace quarvel::ui {

void Slider::setMinimumValue(float value) {
    if (!std::isfinite(value)) {
        return;
    }
    minimum_ = value;
    maximum_ = std::max(maximum_, value);
    // With 0..1 and a value of 0.5, a new minimum of 3 drags the maximum to 3 and the value ends
    // at 3.
    value_ = std::clamp(value_, minimum_, maximum_);
}

void Slider::setMaximumValue(float value) {
    if (!std::isfinite(value)) {
        return;
    }
    maximum_ = value;
    minimum_ = std::min(minimum_, value);
    value_ = std::clamp(value_, minimum_, maximum_);
}

void Slider::setValue(float value) {
    if (std::isnan(value)) {
        return;
    }
    value_ = std::clamp(value, minimum_, maximum_);
}

bool Slider::slide(float value) {
    if (!acceptsTouches() || std::isnan(value)) {
        return false;
    }
    const float previous = value_;
    setValue(value);
    // Compared after clamping, so dragging on past a bound sends no further actions, yet still
    // returns true.
    if (value_ != previous) {
        sendActions(ControlEvent::ValueChanged);
    }
    return true;
}

void Slider::serializeProperties(PropertyWriter& writer) const {
    Control::serializeProperties(writer);
    writer.number("minimumValue", static_cast<double>(minimum_));
    writer.number("maximumValue", static_cast<double>(maximum_));
    writer.number("value", static_cast<double>(value_));
    writer.flag("continuous", continuous_);
}

bool Switch::toggle() {
    if (!acceptsTouches()) {
        return false;
    }
    on_ = !on_;
    sendActions(ControlEvent::ValueChanged);
    return true;
}

void Switch::serializeProperties(PropertyWriter& writer) const {
    Control::serializeProperties(writer);
    writer.flag("on", on_);
}

} // namespace quarvel::ui
