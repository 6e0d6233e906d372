#include "platform/foundation/StoreSalvage.h"

#include "platform/foundation/PropertyJson.h"
#include "platform/foundation/StorePageScan.h"
#include "platform/foundation/StoreSqliteRead.h"
#include "platform/foundation/WholeListElements.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

namespace quarvel::platform {

namespace {

// Of a file too large to search, what its layout is read from: the first two pages at the
// largest page size.
constexpr std::uintmax_t layoutBytes = 2 * 65536;

// The first bytes of a file, up to `size`; not zeroed first, as the file is read over them.
class FileStart {
public:
    FileStart(const std::filesystem::path& file, std::uintmax_t size)
        : bytes_(std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size))) {
        std::ifstream in(file, std::ios::binary);
        in.read(bytes_.get(), static_cast<std::streamsize>(size));
        size_ = static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount()));
    }

    std::string_view bytes() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};

// Everything read of one key: SQLite's reads of it (more than one where damaged key names were
// matched to it) and its cells on the pages.
struct KeyReads {
    std::vector<std::optional<std::string>> fromSqlite;
    std::vector<ScannedCell> fromPages;

    bool empty() const { return fromSqlite.empty() && fromPages.empty(); }
    void add(KeyReads other) {
        fromSqlite.insert(fromSqlite.end(), std::make_move_iterator(other.fromSqlite.begin()),
                          std::make_move_iterator(other.fromSqlite.end()));
        fromPages.insert(fromPages.end(), std::make_move_iterator(other.fromPages.begin()),
                         std::make_move_iterator(other.fromPages.end()));
    }
};

// Decides what is kept of one key from what was read of it: SQLite's read first, then a single
// agreeing read from the pages, then, for a list, the elements still whole in its texts.
std::optional<PropertyValue> keptValue(const KeyReads& reads, const StoredShape& shape) {
    const auto decodedFitting = [&shape](std::string_view text) -> std::optional<PropertyValue> {
        auto decoded = decodeStorageText(text);
        if (!decoded || !shape.fits(*decoded)) {
            return std::nullopt;
        }
        return std::move(decoded).value();
    };
    // Two different whole values of one key: one is an old version, or under a damaged name, and
    // which one cannot be told, so neither is kept.
    std::set<std::string_view> wholeTexts;
    for (const auto& text : reads.fromSqlite) {
        if (text && decodedFitting(*text)) {
            wholeTexts.insert(*text);
        }
    }
    if (wholeTexts.empty()) {
        for (const auto& cell : reads.fromPages) {
            if (cell.whole && decodedFitting(cell.value)) {
                wholeTexts.insert(cell.value);
            }
        }
    }
    if (wholeTexts.size() == 1) {
        return decodedFitting(*wholeTexts.begin());
    }
    if (!wholeTexts.empty() || !shape.elements) {
        return std::nullopt;
    }
    // A list: the most elements still whole among the texts read.
    std::optional<PropertyArray> best;
    const auto consider = [&](std::string_view text) {
        auto elements = wholeListElements(text, shape).elements;
        if (!elements.empty() && (!best || elements.size() > best->size())) {
            best = std::move(elements);
        }
    };
    for (const auto& text : reads.fromSqlite) {
        if (text) {
            consider(*text);
        }
    }
    for (const auto& cell : reads.fromPages) {
        consider(cell.value);
    }
    if (!best) {
        return std::nullopt;
    }
    return PropertyValue(std::move(*best));
}

// The known key that a key whose name was damaged can only be: the one known key of the same
// length that differs from it in a byte or two.
std::optional<std::string> knownKeyFor(std::string_view key, const StoreSchema& schema) {
    constexpr std::size_t mostDamagedBytes = 2;
    std::optional<std::string> match;
    for (const auto& [known, shape] : schema) {
        if (known.size() != key.size()) {
            continue;
        }
        std::size_t differing = 0;
        for (std::size_t i = 0; i < key.size() && differing <= mostDamagedBytes; ++i) {
            differing += known[i] != key[i] ? 1u : 0u;
        }
        if (differing == 0 || differing > mostDamagedBytes) {
            continue;
        }
        if (match) {
            return std::nullopt; // more than one could be meant
        }
        match = known;
    }
    return match;
}

} // namespace

SalvagedEntries salvageEntries(const std::filesystem::path& damaged, int schemaVersion,
                               const StoreSchema& schema) {
    SalvagedEntries salvaged;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(damaged, error);
    const bool searchable = !error && size <= largestSearchedStore;
    const FileStart start(damaged, error ? 0 : (searchable ? size : std::min(size, layoutBytes)));
    const auto bytes = start.bytes();
    const auto layout = storeLayout(bytes, error ? 0 : size);
    const auto sqlite = readStoreWithSqlite(damaged, layout, schemaVersion);
    if (sqlite.owner == SqliteRead::Owner::Another) {
        return salvaged; // what another program's values mean is unknown
    }

    std::map<std::string, KeyReads> reads;
    for (const auto& [key, text] : sqlite.values) {
        reads[key].fromSqlite.push_back(text);
    }
    // Where SQLite read the whole table, the pages can only add old versions of entries.
    if (!sqlite.complete && searchable) {
        const auto known = [&schema](std::string_view key) { return schema.contains(key); };
        for (auto& cell : scanStorePages(bytes, layout, known)) {
            auto& read = reads[cell.key];
            read.fromPages.push_back(std::move(cell));
        }
    }
    salvaged.tooLargeToSearch = !sqlite.complete && !searchable;

    // Only known keys are kept; a damaged name goes to the known key it can only be, when that
    // key was not read under its own name.
    std::map<std::string, KeyReads> byKnownKey;
    std::map<std::string, std::vector<KeyReads>> renamed;
    for (auto& [key, read] : reads) {
        if (schema.contains(key)) {
            byKnownKey[key] = std::move(read);
        } else if (auto known = knownKeyFor(key, schema)) {
            renamed[*known].push_back(std::move(read));
        } else {
            ++salvaged.leftOut;
        }
    }
    for (auto& [known, candidates] : renamed) {
        auto& read = byKnownKey[known];
        if (!read.empty()) {
            salvaged.leftOut += candidates.size();
            continue;
        }
        for (auto& candidate : candidates) {
            read.add(std::move(candidate));
        }
    }
    for (const auto& [key, read] : byKnownKey) {
        if (auto value = keptValue(read, schema.find(key)->second)) {
            salvaged.entries.emplace_back(key, std::move(*value));
        } else {
            ++salvaged.leftOut;
        }
    }
    return salvaged;
}

} // namespace quarvel::platform
