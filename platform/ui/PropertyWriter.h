#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::ui {

// Receives a view's properties for the serialised tree. Keys are ignored for values written
// inside an array. The display writes it as JSON (platform/display/ViewSerializer.cpp).
class PropertyWriter {
public:
    virtual ~PropertyWriter() = default;

    virtual void text(std::string_view key, std::string_view value) = 0;
    virtual void number(std::string_view key, double value) = 0;
    virtual void integer(std::string_view key, std::int64_t value) = 0;
    virtual void flag(std::string_view key, bool value) = 0;
    virtual void null(std::string_view key) = 0;
    virtual void beginObject(std::string_view key) = 0;
    virtual void endObject() = 0;
    virtual void beginArray(std::string_view key) = 0;
    virtual void endArray() = 0;
    // A ready-made JSON subtree (a chart's option object, a layer tree). Non-finite numbers in it
    // are written as null. The base form writes it through the primitives above.
    virtual void json(std::string_view key, const nlohmann::json& value);

    // System colours are written as they look in this appearance (the display's current one).
    InterfaceStyle interfaceStyle() const { return interfaceStyle_; }
    void setInterfaceStyle(InterfaceStyle style) { interfaceStyle_ = style; }

    // Whether a view leaves out its base properties that equal a plain view's (the window's
    // records, which the page fills in again); otherwise every property is written.
    bool leavesOutDefaults() const { return leavesOutDefaults_; }
    void setLeavesOutDefaults(bool leavesOut) { leavesOutDefaults_ = leavesOut; }

    // Convenience forms built on the primitives above.
    void optionalText(std::string_view key, const std::optional<std::string>& value);
    void color(std::string_view key, const std::optional<Color>& value);
    void font(std::string_view key, const Font& value);
    void size(std::string_view key, const Size& value);
    void point(std::string_view key, const Point& value);
    void rect(std::string_view key, const std::optional<Rect>& value);
    void insets(std::string_view key, const EdgeInsets& value);
    void textList(std::string_view key, const std::vector<std::string>& values);
    void textMap(std::string_view key, const std::map<std::string, std::string>& values);

private:
    InterfaceStyle interfaceStyle_ = InterfaceStyle::Light;
    bool leavesOutDefaults_ = false;
};

} // namespace quarvel::ui
