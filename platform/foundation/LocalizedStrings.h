#pragma once

#include "platform/foundation/Resources.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace quarvel::platform {

// The localized string tables strings/<language>.json (a flat JSON object key -> text) and the
// current language. A key missing in the current language falls back to English, then to the key.
// Reads are thread-safe; tables are loaded on first use and kept.
class Strings {
public:
    static constexpr std::string_view fallbackLanguage = "en";

    using Table = std::map<std::string, std::string, std::less<>>;

    // The application's tables, read from Resources::shared().
    static Strings& shared();

    explicit Strings(const Resources& resources);

    Strings(const Strings&) = delete;
    Strings& operator=(const Strings&) = delete;

    std::string localized(std::string_view key) const;
    // The key's text in the given language (as normalizedLanguage gives it), with the same
    // fallbacks; a language that is no language code falls back to English.
    std::string localized(std::string_view key, std::string_view language) const;

    // Accepts a language code such as "de", "de-DE" or "de_DE" (kept as "de"). Returns false and
    // keeps the current language when the code is not a language code.
    bool setLanguage(std::string_view code);
    std::string language() const;

    // "de-DE" / "de_DE" / "DE" -> "de"; empty when the code is not a language code.
    static std::string normalizedLanguage(std::string_view code);

    // Forgets the loaded tables (after the resources root changed).
    void reload();

private:
    const Table& table(const std::string& language) const;
    // The language's table under the resources' current root, loaded on first use.
    const Table& tableUnderRoot(const std::string& language) const;
    // Call with the mutex held.
    std::string lookUp(std::string_view key, const std::string& language) const;

    const Resources& resources_;
    mutable std::mutex mutex_;
    std::string language_{fallbackLanguage};
    // Keyed by "<root>\n<language>" so a changed resources root never serves a stale table.
    mutable std::map<std::string, std::unique_ptr<const Table>, std::less<>> tables_;
    // The table last looked up, by its language and the root's changes then: every step title
    // asks for the same one, and copying the root's path to find it cost more than the text.
    struct LastTable {
        const Table* table = nullptr;
        std::string language;
        std::uint64_t rootChanges = 0;
    };
    mutable LastTable last_;
};

} // namespace quarvel::platform
