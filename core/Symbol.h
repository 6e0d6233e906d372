#pragma once

#include <map>
#include <optional>
#include <string>

namespace quarvel::platform {
class JsonDecoder;
}

namespace quarvel {

// A quantity of a formula-driven calculator (a side, an angle, an area), as a symbol file lists
// it. `unit` is written with the default unit key "m" (m, m^{2}, m^{3}).
struct Symbol {
    std::string category;
    std::string subcategory;
    std::string topic;
    std::string key; // whole-word name in formula LaTeX and the identifier of its input field
    std::string latex;
    std::string name; // key into the localized string table
    std::string unit;
    std::optional<std::map<std::string, double>> rules; // rule name -> bound

    // Every member but "rules" required and a string; "rules" missing, null or an object of
    // numbers; other members ignored.
    static Symbol decode(platform::JsonDecoder& decoder);

    bool operator==(const Symbol&) const = default;
};

} // namespace quarvel
