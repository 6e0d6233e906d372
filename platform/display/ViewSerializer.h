#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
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

// One view on its own: {id, kind, props, children: [child ids]}, keyed by its id.
using ViewRecord = std::pair<std::uint64_t, std::string>;
// The records of the tree under a view, each parent before its children, appended to `out`.
// Hidden views come too: a tab shown again finds its elements ready.
void appendRecords(std::vector<ViewRecord>& out, const ui::View& root, NodeKinds kinds);

} // namespace quarvel::display
