/*
 * Turns a tree of views into JSON in three shapes: a nlohmann::json tree, the same tree as text,
 * and a flat run of records, one per view. Each view writes its own properties through a
 * PropertyWriter; JsonPropertyWriter puts them into a JSON value, while the text shapes use
 * JsonTextWriter and share writeHead(). The tree shapes nest children inside their parent, whereas
 * a record lists only the child ids, and the children's records follow it in the same text.
 */
#include "platform/display/ViewSerializer.h"

#include "platform/display/JsonTextWriter.h"
#include "platform/ui/PropertyWriter.h"
#include "platform/ui/RoleView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace quarvel::display {

using ui::PropertyWriter;
using ui::View;

namespace {

// JSON has no NaN or infinity: such numbers become null.
nlohmann::json finiteCopy(const nlohmann::json& value) {
    // Only floats can be non-finite; integers, strings and flags pass through unchanged.
    if (value.is_number_float()) {
        return std::isfinite(value.get<double>()) ? value : nlohmann::json();
    }
    if (value.is_structured()) {
        // The kind is set up front so that an empty array stays [] and an empty object {}; a
        // default json would come out as null.
        nlohmann::json copy = value.is_array() ? nlohmann::json::array() : nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (value.is_array()) {
                copy.push_back(finiteCopy(*it));
            } else {
                copy[it.key()] = finiteCopy(it.value());
            }
        }
        return copy;
    }
    return value;
}

// The stack holds the containers now open, innermost last, and a value always goes into the last
// one. Pointers into the tree stay valid because a parent gets no new member while a child is open
// on top of it.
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
        // Pushes the address of the value in its final place, so later writes land in the tree and
        // not in a copy.
        stack_.push_back(&put(key, nlohmann::json::object()));
    }
    void beginArray(std::string_view key) override {
        stack_.push_back(&put(key, nlohmann::json::array()));
    }
    void endObject() override { pop(); }
    void endArray() override { pop(); }
    void json(std::string_view key, const nlohmann::json& value) override {
        put(key, finiteCopy(value));
    }

private:
    nlohmann::json& put(std::string_view key, nlohmann::json value) {
        nlohmann::json& top = *stack_.back();
        // An array ignores the key and appends; an object uses it, and a key written twice keeps
        // the later value.
        if (top.is_array()) {
            top.push_back(std::move(value));
            return top.back();
        }
        auto& slot = top[std::string(key)];
        slot = std::move(value);
        return slot;
    }
    void pop() {
        // The root stays on the stack, so one end call too many is ignored and back() always has
        // an element.
        if (stack_.size() > 1) {
            stack_.pop_back();
        }
    }

    std::vector<nlohmann::json*> stack_;
};

} // namespace

nlohmann::json serializeTree(const View& root) {
    nlohmann::json node = nlohmann::json::object();
    node["id"] = root.id();
    node["kind"] = ui::viewKindName(root.kind());
    nlohmann::json props = nlohmann::json::object();
    JsonPropertyWriter writer(props);
    // Each node has a writer of its own, so the style is set again for each one, before the view
    // writes.
    writer.setInterfaceStyle(ui::Screen::main().userInterfaceStyle());
    root.serializeProperties(writer);
    node["props"] = std::move(props);
    // Starts as an array so that a view without subviews gets [] rather than null.
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : root.subviews()) {
        children.push_back(serializeTree(*child));
    }
    node["children"] = std::move(children);
    return node;
}

std::string serializeTreeText(const View& root) {
    std::string text;
    JsonTextWriter writer(text);
    writeTree(writer, root, NodeKinds::Exact);
    writer.finish();
    return text;
}

namespace {

// The members every node has before its children: id, kind and props.
void writeHead(JsonTextWriter& writer, const View& view, NodeKinds kinds) {
    writer.setInterfaceStyle(ui::Screen::main().userInterfaceStyle());
    writer.unsignedInteger("id", view.id());
    // A view that is no RoleView gives a null cast, so even under Roles it is named by its class
    // kind.
    const auto* role =
        kinds == NodeKinds::Roles ? dynamic_cast<const ui::RoleView*>(&view) : nullptr;
    writer.text("kind", role != nullptr ? std::string_view(role->role())
                                        : std::string_view(ui::viewKindName(view.kind())));
    writer.beginObject("props");
    // A view's unbalanced begin or end calls stay inside its own props.
    const auto outer = writer.open();
    view.serializeProperties(writer);
    writer.close(outer);
    writer.endObject();
}

} // namespace

void writeTree(JsonTextWriter& writer, const View& root, NodeKinds kinds) {
    writeHead(writer, root, kinds);
    writer.beginArray("children");
    for (const auto& child : root.subviews()) {
        // Array elements have no name, hence the empty key. The recursive call writes only
        // members, so each child's object is opened and closed here.
        writer.beginObject({});
        writeTree(writer, *child, kinds);
        writer.endObject();
    }
    writer.endArray();
}

void appendRecords(std::string& text, std::vector<ViewRecord>& out, const View& root,
                   NodeKinds kinds) {
    {
        // Noted before the writer exists, so whatever it adds counts to this record. With 100
        // bytes in the text and a record of 40, the place is offset 100, length 40, and the next
        // record starts at 140.
        const std::size_t offset = text.size();
        JsonTextWriter writer(text);
        writer.setLeavesOutDefaults(true);
        writeHead(writer, root, kinds);
        writer.beginArray("children");
        for (const auto& child : root.subviews()) {
            writer.unsignedInteger({}, child->id());
        }
        writer.endArray();
        writer.finish();
        // The length is right only after finish(), once the record is complete.
        out.push_back({root.id(), offset, text.size() - offset});
    }
    // The block above has ended its writer by now; each child appends to the same text with a new
    // one.
    for (const auto& child : root.subviews()) {
        appendRecords(text, out, *child, kinds);
    }
}

} // namespace quarvel::display
