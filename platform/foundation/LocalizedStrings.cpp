/*
 * Turns text keys into display text. A lookup takes the mutex, finds the table for the language,
 * and tries the fallback language and then the key itself when the text is missing. Tables are
 * parsed from JSON resources on first use and cached by resources root and language, with the last
 * one used remembered in front of that cache. The private lookup methods rely on the public caller
 * holding the mutex, which is not recursive.
 */
#include "platform/foundation/LocalizedStrings.h"

#include <cstddef>
#include <iostream>
#include <nlohmann/json.hpp>
#include <utility>

namespace quarvel::platform {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// An unreadable or malformed table counts as empty; it is reported once because tables are
// loaded once.
Strings::Table parseTable(const std::string& bytes, const std::string& source) {
    Strings::Table table;
    const auto json = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) {
        std::cerr << "quarvel: string table " << source
                  << " is not a JSON object of texts; using no texts from it\n";
        return table;
    }
    std::size_t skipped = 0;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            table.emplace(key, value.get<std::string>());
        } else {
            // One entry of another type costs only itself; the texts around it stay usable.
            ++skipped;
        }
    }
    if (skipped > 0) {
        std::cerr << "quarvel: string table " << source << " has " << skipped
                  << " entries that are not texts; they are ignored\n";
    }
    return table;
}

} // namespace

Strings& Strings::shared() {
    static Strings strings(Resources::shared());
    return strings;
}

Strings::Strings(const Resources& resources) : resources_(resources) {}

std::string Strings::normalizedLanguage(std::string_view code) {
    const auto end = code.find_first_of("-_");
    // Without a separator, end is npos and substr takes the whole code. For "de_DE", end is 2 and
    // the primary part is "de".
    const std::string_view primary = code.substr(0, end);
    if (primary.size() < 2 || primary.size() > 8) {
        return {};
    }
    std::string result;
    for (const char c : primary) {
        if (!isAsciiLetter(c)) {
            return {};
        }
        result.push_back(asciiLower(c));
    }
    return result;
}

bool Strings::setLanguage(std::string_view code) {
    // Normalizing touches no shared state, so it runs before the lock; a rejected code leaves
    // language_ as it was.
    std::string normalized = normalizedLanguage(code);
    if (normalized.empty()) {
        return false;
    }
    const std::lock_guard lock(mutex_);
    language_ = std::move(normalized);
    return true;
}

std::string Strings::language() const {
    const std::lock_guard lock(mutex_);
    return language_;
}

void Strings::reload() {
    const std::lock_guard lock(mutex_);
    tables_.clear();
    // last_ points into tables_, so both must be reset under the same lock, or the next lookup
    // could follow a dangling pointer.
    last_ = {};
}

const Strings::Table& Strings::table(const std::string& language) const {
    // Read before the root: a root set meanwhile makes the next lookup look again.
    const std::uint64_t rootChanges = resources_.rootChanges();
    if (last_.table && last_.rootChanges == rootChanges && last_.language == language) {
        return *last_.table;
    }
    const Table& found = tableUnderRoot(language);
    // The remembered pointer survives later insertions, because each table is a separate heap
    // object that stays in tables_ until reload().
    last_ = {&found, language, rootChanges};
    return found;
}

const Strings::Table& Strings::tableUnderRoot(const std::string& language) const {
    const std::string root = resources_.root().string();
    std::string cacheKey = root + '\n' + language;
    if (const auto found = tables_.find(cacheKey); found != tables_.end()) {
        return *found->second;
    }
    // Stays empty when the resource has no contents. The empty table is cached too, so a missing
    // file is not looked for again on every key.
    Table loaded;
    if (const auto bytes = resources_.contents(language, "json", "strings")) {
        loaded = parseTable(*bytes, root + "/strings/" + language + ".json");
    }
    auto [inserted, _] =
        tables_.emplace(std::move(cacheKey), std::make_unique<const Table>(std::move(loaded)));
    return *inserted->second;
}

std::string Strings::localized(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    return lookUp(key, language_);
}

std::string Strings::localized(std::string_view key, std::string_view language) const {
    std::string normalized = normalizedLanguage(language);
    const std::lock_guard lock(mutex_);
    return lookUp(key, normalized.empty() ? std::string(fallbackLanguage) : normalized);
}

std::string Strings::lookUp(std::string_view key, const std::string& language) const {
    // This reference stays valid when the fallback lookup below loads another table and replaces
    // last_.
    const Table& current = table(language);
    if (const auto found = current.find(key); found != current.end()) {
        return found->second;
    }
    // When the language is already the fallback, a second search would only repeat the first.
    if (language != fallbackLanguage) {
        const Table& english = table(std::string(fallbackLanguage));
        if (const auto found = english.find(key); found != english.end()) {
            return found->second;
        }
    }
    return std::string(key);
}

} // namespace quarvel::platform
