#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace quarvel::ui {

class View;

// The tree under a view as JSON nodes {id, kind, props, children}.
nlohmann::json serializeTree(const View& root);
// The same, as compact JSON text.
std::string serializeTreeText(const View& root);

} // namespace quarvel::ui
