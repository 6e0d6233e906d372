/*
 * Walks a view tree depth first and builds one JSON node for each view. The view reports its own
 * properties through the PropertyWriter interface, and the writer here turns those calls into
 * nested JSON, so this code needs no knowledge of individual view classes.
 */
#include "platform/ui/ViewSerializer.h"

#include "platform/ui/PropertyWriter.h"
#include "platform/ui/View.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace quarvel::ui {

namespace {

class JsonPropertyWriter final : public PropertyWriter {
public:
    explicit JsonPropertyWriter(nlohmann::json& root) { stack_.push_back(&root); }

    void text(std::string_view key, std::string_view value) override {
        put(key, nlohmann::json(std::string(value)));
    }
    void number(std::string_view key, double value) override {
        // JSON has no NaN or infinity.
        put(key, std::isfinite(value) ? nlohmann::json(value) : nlohmann::json());
    }
    void integer(std::string_view key, std::int64_t value) override {
        put(key, nlohmann::json(value));
    }
    void flag(std::string_view key, bool value) override { put(key, nlohmann::json(value)); }
    void null(std::string_view key) override { put(key, nlohmann::json()); }
    void beginObject(std::string_view key) override {
        stack_.push_back(&put(key, nlohmann::json::object()));
    }
    void beginArray(std::string_view key) override {
        stack_.push_back(&put(key, nlohmann::json::array()));
    }
    void endObject() override { pop(); }
    void endArray() override { pop(); }

private:
    // Inside an array the key is ignored and the value is appended; inside an object a repeated
    // key replaces the earlier value. The returned reference lets beginObject and beginArray go on
    // filling the container just stored.
    nlohmann::json& put(std::string_view key, nlohmann::json value) {
        nlohmann::json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return top.back();
        }
        auto& slot = top[std::string(key)];
        slot = std::move(value);
        return slot;
    }
    // The root entry is never popped, so a surplus end call still leaves the writer a valid
    // target.
    void pop() {
        if (stack_.size() > 1) {
            stack_.pop_back();
        }
    }

    // Open containers, innermost last. Writes go only to the last one, so an array cannot grow and
    // move its elements while a pointer to one of them is on the stack.
    std::vector<nlohmann::json*> stack_;
};

} // namespace

nlohmann::json serializeTree(const View& root) {
    nlohmann::json node = nlohmann::json::object();
    node["id"] = root.id();
    node["kind"] = viewKindName(root.kind());
    nlohmann::json props = nlohmann::json::object();
    JsonPropertyWriter writer(props);
    root.serializeProperties(writer);
    // The writer still points at props, so it must not be used after this move.
    node["props"] = std::move(props);
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : root.subviews()) {
        children.push_back(serializeTree(*child));
    }
    node["children"] = std::move(children);
    return node;
}

std::string serializeTreeText(const View& root) {
    // Replace, never throw, on text that is not valid UTF-8.
    return serializeTree(root).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace quarvel::ui
