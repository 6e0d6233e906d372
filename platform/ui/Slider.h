#pragma once

#include "platform/ui/Control.h"

namespace quarvel::ui {

class Slider : public Control {
public:
    Slider() : Control(ViewKind::Slider) {}

    float minimumValue() const { return minimum_; }
    float maximumValue() const { return maximum_; }
    // Non-finite bounds are ignored; a bound that crosses the other drags it along. The value
    // is clamped into the new range.
    void setMinimumValue(float value);
    void setMaximumValue(float value);
    float value() const { return value_; }
    // Programmatic; clamped to the range, NaN ignored, sends no action.
    void setValue(float value);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

    // A user's drag to a value: clamps it and sends ValueChanged when the value changed.
    bool slide(float value);

    void serializeProperties(PropertyWriter& writer) const override;

private:
    float minimum_ = 0;
    float maximum_ = 1;
    float value_ = 0;
    bool continuous_ = true;
};

class Switch : public Control {
public:
    Switch() : Control(ViewKind::Switch) {}
    bool isOn() const { return on_; }
    void setOn(bool on) { on_ = on; }
    // A user's toggle: flips the switch and sends ValueChanged.
    bool toggle();
    void serializeProperties(PropertyWriter& writer) const override;

private:
    bool on_ = false;
};

} // namespace quarvel::ui
