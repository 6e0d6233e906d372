#pragma once

#include "core/FormulaError.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Resources.h"

#include <string_view>
#include <utility>
#include <vector>

namespace quarvel {

// Reads the catalogue resource <resourceName>.json, a JSON array of records decoded strictly:
// a missing or unreadable file is FormulaError::configurationFailed, anything that does not
// decode as a list of Record is the decoder's error.
template <platform::JsonRecord Record>
platform::Expected<std::vector<Record>, CatalogueError>
readCatalogueFile(const platform::Resources& resources, std::string_view resourceName) {
    auto content = resources.contents(resourceName, "json");
    if (!content) {
        return CatalogueError{FormulaError::configurationFailed};
    }
    auto records = platform::decodeJsonText<std::vector<Record>>(*content);
    if (!records) {
        return CatalogueError{records.error()};
    }
    return std::move(records).value();
}

// Replaces `records` with the catalogue's records; after a failure they stay as they were.
template <platform::JsonRecord Record>
CatalogueLoadResult loadCatalogueFile(const platform::Resources& resources,
                                      std::string_view resourceName, std::vector<Record>& records) {
    auto loaded = readCatalogueFile<Record>(resources, resourceName);
    if (!loaded) {
        return loaded.error();
    }
    records = std::move(loaded).value();
    return {};
}

} // namespace quarvel
