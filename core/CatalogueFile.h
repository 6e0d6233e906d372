#pragma once

#include "core/FormulaError.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Resources.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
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

// The catalogue read from <resourceName>.json into an immutable, shareable catalogue.
template <class Catalogue, platform::JsonRecord Record>
platform::Expected<std::shared_ptr<const Catalogue>, CatalogueError>
readCatalogue(const platform::Resources& resources, std::string_view resourceName) {
    auto records = readCatalogueFile<Record>(resources, resourceName);
    if (!records) {
        return records.error();
    }
    return std::make_shared<const Catalogue>(std::move(records).value());
}

// The catalogue of <resourceName>.json in the app's resources, read on first use and then
// shared, immutable, by everyone who asks for it; a failed read is tried again next time. One
// cache per catalogue type, safe from any thread.
template <class Catalogue, platform::JsonRecord Record>
platform::Expected<std::shared_ptr<const Catalogue>, CatalogueError>
sharedCatalogueFile(std::string_view resourceName) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Catalogue>, std::less<>> loaded;
    const std::scoped_lock lock(mutex);
    if (const auto found = loaded.find(resourceName); found != loaded.end()) {
        return found->second;
    }
    auto catalogue = readCatalogue<Catalogue, Record>(platform::Resources::shared(), resourceName);
    if (catalogue) {
        loaded.emplace(std::string(resourceName), *catalogue);
    }
    return catalogue;
}

} // namespace quarvel
