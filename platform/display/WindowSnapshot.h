#pragma once

#include "platform/display/ViewSerializer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::ui {
class Window;
}

namespace quarvel::display {

// The whole window as one JSON text:
// {"version", "traits": {dark, style, idiom, width, height, scale, safeArea},
//  "root": <node>, "presented": [<node + presentation>...], "alerts": [<node>...]}
// Nodes are the view tree's {id, kind, props, children}; a presented node also carries
// "presentation" (its style), "transition", and where set "preferredContentSize" and
// "popover" {sourceView, sourceRect, arrowDirections}.
std::string windowSnapshotJson(const ui::Window& window, std::uint64_t version);
// The same, appended to `out`.
void appendWindowSnapshotJson(std::string& out, const ui::Window& window, std::uint64_t version);

// The same window as flat records, so that two of them can be compared view by view.
struct WindowRecords {
    // {"traits", "root": <id>, "presented": [{id, presentation...}], "alerts": [{id}]}
    std::string layers;
    std::string text;              // the records' JSON, one after the other
    std::vector<ViewRecord> views; // each parent before its children

    std::string_view json(const ViewRecord& record) const {
        return std::string_view(text).substr(record.offset, record.length);
    }
    // The same layers and the same records in the same order.
    bool operator==(const WindowRecords& other) const;
    // No window; the buffers are kept.
    void clear();
};
WindowRecords windowRecords(const ui::Window& window);
// The same, written over what `records` held: its buffers are reused, so that a turn need not
// allocate (and fault in) the window's text anew.
void writeWindowRecords(const ui::Window& window, WindowRecords& records);

} // namespace quarvel::display
