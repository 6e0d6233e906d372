#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace quarvel::ui {
class View;
}

namespace quarvel::display {

// The tree under a view as JSON nodes {id, kind, props, children}.
nlohmann::json serializeTree(const ui::View& root);
// The same, as compact JSON text.
std::string serializeTreeText(const ui::View& root);

} // namespace quarvel::display
