#pragma once

#include <string>

namespace quarvel::platform {
class JsonDecoder;
}

namespace quarvel {

// A unit of length the formula screens offer; "m" is the default.
struct Unit {
    std::string key;     // plain short name: the unit button's title and the picker row
    std::string latex;   // put into formulas and labels
    std::string name;    // key into the localized string table for the long name
    double factor = 1.0; // carried only: choosing a unit renames, it never converts

    // All four members required ("factor" a number, the others strings); others ignored.
    static Unit decode(platform::JsonDecoder& decoder);

    bool operator==(const Unit&) const = default;
};

} // namespace quarvel
