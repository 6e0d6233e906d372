#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace quarvel::ui {
class View;
}

namespace quarvel::display {

class JsonTextWriter;

// How a node names its kind: by the view's exact class, or for views that controllers build, by
// their role (as the window shows them).
enum class NodeKinds { Exact, Roles };

// The tree under a view as JSON nodes {id, kind, props, children}.
nlohmann::json serializeTree(const ui::View& root);
// The same, as compact JSON text.
std::string serializeTreeText(const ui::View& root);
// Writes the members of the node of `root` into the object `writer` has open.
void writeTree(JsonTextWriter& writer, const ui::View& root, NodeKinds kinds);

// One view on its own, {id, kind, props, children: [child ids]}, keyed by its id: the record's
// JSON is the stretch [offset, offset + length) of the text the records were written into.
struct ViewRecord {
    std::uint64_t id = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};
// The records of the tree under a view, each parent before its children: their JSON appended to
// `text`, one after the other, and their places to `out`. One text for all of them spares an
// allocation per view on every pass over the window.
// Hidden views come too: a tab shown again finds its elements ready. A record leaves out the
// base properties at their defaults (web/src/viewDefaults.json), which the page fills in again;
// the tree forms above write every property.
void appendRecords(std::string& text, std::vector<ViewRecord>& out, const ui::View& root,
                   NodeKinds kinds);

} // namespace quarvel::display
