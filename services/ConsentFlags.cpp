/*
 * Wraps the standard key-value store for boolean flags: a read that yields no value falls back to
 * false, and a failed write is only logged, not returned to the caller.
 */
#include "services/ConsentFlags.h"

#include "platform/foundation/KeyValueStore.h"

#include <iostream>

namespace quarvel::services {

bool readFlag(std::string_view key) {
    return platform::KeyValueStore::standard().boolean(key).valueOr(false);
}

void writeFlag(std::string_view key, bool value) {
    if (auto written = platform::KeyValueStore::standard().set(key, value); !written) {
        std::cerr << "Could not store " << key << ": " << written.error().message << '\n';
    }
}

} // namespace quarvel::services
