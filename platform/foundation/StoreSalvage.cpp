#include "platform/foundation/StoreSalvage.h"

#include "platform/foundation/PropertyJson.h"
#include "platform/foundation/StorePageScan.h"
#include "platform/foundation/StoreSqliteRead.h"
#include "platform/foundation/WholeListElements.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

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

// What is kept of one key, and about how many elements of a list kept in part were lost.
struct KeptValue {
    PropertyValue value;
    std::size_t lostElements = 0;
};

// The elements of `found` (the list that gives most first), with those of `other` that it lacks
// (each as often as `other` holds it more often) put right after the element they follow in
// `other`, or right before the one they precede, so that the merged list keeps both orders.
PropertyArray withMissing(PropertyArray found, PropertyArray other, std::size_t& added) {
    std::map<std::string, std::deque<std::size_t>> places;
    for (std::size_t i = 0; i < found.size(); ++i) {
        places[encodeStorageText(found[i]).valueOr("")].push_back(i);
    }
    // What goes before found[i] is at [i]; what goes after the last is at [found.size()].
    std::vector<PropertyArray> before(found.size() + 1);
    PropertyArray waiting;
    std::optional<std::size_t> after;
    for (auto& element : other) {
        auto& at = places[encodeStorageText(element).valueOr("")];
        if (at.empty()) {
            waiting.push_back(std::move(element));
            ++added;
            continue;
        }
        auto& slot = before[after ? *after + 1 : at.front()];
        std::move(waiting.begin(), waiting.end(), std::back_inserter(slot));
        waiting.clear();
        after = at.front();
        at.pop_front();
    }
    auto& last = before[after ? *after + 1 : found.size()];
    std::move(waiting.begin(), waiting.end(), std::back_inserter(last));
    PropertyArray merged;
    for (std::size_t i = 0; i <= found.size(); ++i) {
        std::move(before[i].begin(), before[i].end(), std::back_inserter(merged));
        if (i < found.size()) {
            merged.push_back(std::move(found[i]));
        }
    }
    return merged;
}

// Of the lists read in part, the one that gives most, with what the others add.
KeptValue mergedElements(std::vector<ListElements> found) {
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.elements.size() > b.elements.size();
    });
    std::size_t added = 0;
    PropertyArray merged = std::move(found.front().elements);
    for (auto other = found.begin() + 1; other != found.end(); ++other) {
        merged = withMissing(std::move(merged), std::move(other->elements), added);
    }
    const std::size_t lost = found.front().lost - std::min(found.front().lost, added);
    return KeptValue{PropertyValue(std::move(merged)), lost};
}

// Decides what is kept of one key from what was read of it: SQLite's whole reads first, then the
// pages' whole reads; then, for a list, the elements still whole in its texts.
std::optional<KeptValue> keptValue(const KeyReads& reads, const StoredShape& shape) {
    // Each different text once, in the order read.
    std::vector<PropertyValue> whole;
    std::set<std::string_view> tried;
    const auto addWhole = [&](std::string_view text) {
        if (!tried.insert(text).second) {
            return;
        }
        auto decoded = decodeStorageText(text);
        if (decoded && shape.fits(*decoded)) {
            whole.push_back(std::move(decoded).value());
        }
    };
    for (const auto& text : reads.fromSqlite) {
        if (text) {
            addWhole(*text);
        }
    }
    if (whole.empty()) {
        for (const auto& cell : reads.fromPages) {
            if (cell.whole) {
                addWhole(cell.value);
            }
        }
    }
    if (whole.size() == 1) {
        return KeptValue{std::move(whole.front())};
    }
    // Two different whole values of one key: one is an old version, or under a damaged name. Of
    // a list, which grows as it is used, the one with the most elements is taken; of anything
    // else, which one is meant cannot be told, so neither is kept.
    if (shape.kind != PropertyValue::Kind::Array || !shape.elements) {
        return std::nullopt;
    }
    if (!whole.empty()) {
        const auto longest =
            std::max_element(whole.begin(), whole.end(), [](const auto& a, const auto& b) {
                return a.template as<PropertyArray>()->size() <
                       b.template as<PropertyArray>()->size();
            });
        return KeptValue{std::move(*longest)};
    }
    std::vector<ListElements> found;
    const auto consider = [&](std::string_view text) {
        auto elements = wholeListElements(text, shape);
        if (!elements.elements.empty()) {
            found.push_back(std::move(elements));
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
    if (found.empty()) {
        return std::nullopt;
    }
    return mergedElements(std::move(found));
}

// The one key of `schema` whose list elements, told by their keys, are found whole in a text
// that lost its key; none where no key's or more than one key's are.
std::optional<std::string> ownerOf(std::string_view text, const StoreSchema& schema) {
    std::optional<std::string> owner;
    for (const auto& [key, shape] : schema) {
        // A text that names no element key holds no element: a quick look spares the search.
        if (shape.elementKeys.empty() ||
            text.find('"' + shape.elementKeys.front() + "\":") == std::string_view::npos ||
            wholeListElements(text, shape).elements.empty()) {
            continue;
        }
        if (owner) {
            return std::nullopt;
        }
        owner = key;
    }
    return owner;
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
    for (const auto& [key, texts] : sqlite.values) {
        auto& read = reads[key].fromSqlite;
        read.insert(read.end(), texts.begin(), texts.end());
    }
    // Where SQLite read the whole table, the pages can only add old versions of entries.
    std::vector<ScannedCell> unclaimed;
    if (!sqlite.complete && searchable) {
        const auto known = [&schema](std::string_view key) { return schema.contains(key); };
        for (auto& cell : scanStorePages(bytes, layout, known)) {
            if (cell.key.empty()) {
                unclaimed.push_back(std::move(cell));
                continue;
            }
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
    for (auto& text : unclaimed) {
        if (auto owner = ownerOf(text.value, schema)) {
            byKnownKey[*owner].fromPages.push_back(std::move(text));
        }
    }
    for (const auto& [key, read] : byKnownKey) {
        if (auto kept = keptValue(read, schema.find(key)->second)) {
            salvaged.entries.emplace_back(key, std::move(kept->value));
            salvaged.lostElements += kept->lostElements;
        } else {
            ++salvaged.leftOut;
        }
    }
    return salvaged;
}

} // namespace quarvel::platform
