#pragma once

#include "platform/display/WindowSnapshot.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace quarvel::testsupport {

// The base properties the page fills into a view's record that leaves them out: the client's own
// table, read from its source.
inline const nlohmann::json& pageViewDefaults() {
    static const nlohmann::json table = [] {
        const std::string path =
            std::string(QUARVEL_TEST_DATA) + "/../../web/src/viewDefaults.json";
        std::ifstream file(path);
        if (!file) {
            throw std::runtime_error("cannot read " + path);
        }
        return nlohmann::json::parse(file);
    }();
    return table;
}

// A view's record as the page has it: the defaults, then the props the record carries.
inline nlohmann::json recordAsShown(nlohmann::json record) {
    nlohmann::json props = pageViewDefaults();
    if (record["props"].is_object()) {
        props.update(record["props"]);
    }
    record["props"] = std::move(props);
    return record;
}

// Views by id as records {id, kind, props, children: [ids]}.
using PageViews = std::map<std::uint64_t, nlohmann::json>;

inline void addNodes(PageViews& views, const nlohmann::json& node) {
    nlohmann::json record = {{"id", node["id"]}, {"kind", node["kind"]}, {"props", node["props"]}};
    record["children"] = nlohmann::json::array();
    for (const auto& child : node["children"]) {
        record["children"].push_back(child["id"]);
        addNodes(views, child);
    }
    views[node["id"].get<std::uint64_t>()] = std::move(record);
}

// Every view of the window with all its properties, as a page should show it: the tree form,
// which leaves nothing out, cut into records.
inline PageViews wholeTree(const ui::Window& window) {
    const auto snapshot = nlohmann::json::parse(display::windowSnapshotJson(window, 1));
    PageViews views;
    addNodes(views, snapshot["root"]);
    for (const auto* layer : {"presented", "alerts"}) {
        for (const auto& node : snapshot[layer]) {
            addNodes(views, node);
        }
    }
    return views;
}

} // namespace quarvel::testsupport
