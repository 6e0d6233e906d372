/*
 * Words a load failure; FormulaError has a single value, so one fixed text covers it.
 */
#include "core/FormulaError.h"

namespace quarvel {

std::string describe(const CatalogueError& error) {
    if (const auto* decoding = std::get_if<platform::Error>(&error)) {
        return "decoding failed: " + decoding->message;
    }
    return "configurationFailed";
}

} // namespace quarvel
