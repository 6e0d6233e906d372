#include "platform/foundation/StorePageScan.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>

namespace quarvel::platform {
namespace {

// The page size SQLite gives a store it creates; the store never sets another.
constexpr std::size_t kStorePageSize = 4096;
// The store creates its one table first in a new file, so the table's tree starts on page 2.
constexpr std::uint32_t kTableRoot = 2;
constexpr std::string_view kMagic("SQLite format 3\0", 16);
constexpr std::size_t kFileHeader = 100;
// Page types of an index b-tree, which is how a table without rowids is kept.
constexpr unsigned char kIndexInterior = 0x02;
constexpr unsigned char kIndexLeaf = 0x0A;
constexpr unsigned char kTableInterior = 0x05;
constexpr unsigned char kTableLeaf = 0x0D;
// No value of the store comes near this; a larger size is damage.
constexpr std::uint64_t kLargestPayload = 1ull << 30;
// A record of two texts has a header of its own size and two serial types: 3 to 19 bytes.
constexpr std::size_t kSmallestRecordHeader = 3;
constexpr std::size_t kLargestRecordHeader = 19;

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// An SQLite varint at `at`: its value and length; empty when it runs past the end.
std::optional<std::pair<std::uint64_t, std::size_t>> varint(std::string_view bytes,
                                                            std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        if (at + i >= bytes.size()) {
            return std::nullopt;
        }
        const auto byte = static_cast<unsigned char>(bytes[at + i]);
        if (i == 8) {
            return std::pair(value << 8 | byte, std::size_t{9});
        }
        value = value << 7 | (byte & 0x7f);
        if ((byte & 0x80) == 0) {
            return std::pair(value, i + 1);
        }
    }
    return std::nullopt;
}

// How much of a payload of `size` bytes stays on its page, with `usable` bytes a page and
// `most` as the page kind allows; the rest overflows.
std::size_t localPayload(std::uint64_t size, std::size_t usable, std::size_t most) {
    if (size <= most) {
        return static_cast<std::size_t>(size);
    }
    const std::size_t least = (usable - 12) * 32 / 255 - 23;
    const std::size_t local = least + static_cast<std::size_t>((size - least) % (usable - 4));
    return local <= most ? local : least;
}

std::string_view pageOf(std::string_view file, std::size_t pageSize, std::size_t number) {
    return file.substr(std::min(file.size(), (number - 1) * pageSize), pageSize);
}

// Whether the first page's tree (the schema) holds together in pages of `pageSize` bytes with
// `usable` of them used: its cells lie inside the used part and end there.
bool firstPageFits(std::string_view file, std::size_t pageSize, std::size_t usable) {
    const auto page = file.substr(0, std::min(file.size(), pageSize));
    if (usable < 480 || usable > pageSize || page.size() < kFileHeader + 12) {
        return false;
    }
    const auto type = static_cast<unsigned char>(page[kFileHeader]);
    if (type != kTableLeaf && type != kTableInterior) {
        return false;
    }
    const std::size_t pointers = kFileHeader + (type == kTableLeaf ? 8 : 12);
    const std::size_t cells = bigEndian(page, kFileHeader + 3, 2);
    const std::size_t contentStart =
        bigEndian(page, kFileHeader + 5, 2) == 0 ? 65536 : bigEndian(page, kFileHeader + 5, 2);
    const std::size_t pointersEnd = pointers + 2 * cells;
    if (cells == 0 || pointersEnd > page.size() || contentStart < pointersEnd ||
        contentStart > usable) {
        return false;
    }
    for (std::size_t i = 0; i < cells; ++i) {
        const std::size_t at = bigEndian(page, pointers + 2 * i, 2);
        if (at < contentStart || at >= usable) {
            return false;
        }
        if (type == kTableInterior) {
            const auto rowid = varint(page, at + 4);
            if (!rowid || at + 4 + rowid->second > usable) {
                return false;
            }
            continue;
        }
        const auto payload = varint(page, at);
        const auto rowid = payload ? varint(page, at + payload->second) : std::nullopt;
        if (!rowid || payload->first > kLargestPayload) {
            return false;
        }
        const std::size_t local = localPayload(payload->first, usable, usable - 35);
        const std::size_t end =
            at + payload->second + rowid->second + local + (local < payload->first ? 4 : 0);
        if (end > usable) {
            return false;
        }
    }
    return true;
}

// Whether a page size other than the store's own agrees with the file: whole pages, the page
// count the header keeps (where it is valid), the schema's page and the table's first page.
bool otherPageSizeAgrees(std::string_view file, std::uintmax_t fileSize, std::size_t pageSize) {
    if (fileSize < 2 * pageSize || fileSize % pageSize != 0 ||
        !firstPageFits(file, pageSize, pageSize)) {
        return false;
    }
    const std::uint32_t count = bigEndian(file, 28, 4);
    if (bigEndian(file, 24, 4) == bigEndian(file, 92, 4) && count != 0 &&
        std::uintmax_t{count} * pageSize != fileSize) {
        return false;
    }
    const auto root = pageOf(file, pageSize, kTableRoot);
    return !root.empty() && (static_cast<unsigned char>(root[0]) == kIndexLeaf ||
                             static_cast<unsigned char>(root[0]) == kIndexInterior);
}

// The pages the table's tree reaches from its first page through sound interior pages.
std::set<std::uint32_t> treePages(std::string_view file, const StoreLayout& layout) {
    const std::size_t pages = (file.size() + layout.pageSize - 1) / layout.pageSize;
    std::set<std::uint32_t> reached;
    std::vector<std::uint32_t> waiting{kTableRoot};
    while (!waiting.empty()) {
        const std::uint32_t number = waiting.back();
        waiting.pop_back();
        if (number < 2 || number > pages || reached.contains(number)) {
            continue;
        }
        const auto page = pageOf(file, layout.pageSize, number);
        const auto type = page.empty() ? 0 : static_cast<unsigned char>(page[0]);
        if (type == kIndexLeaf) {
            reached.insert(number);
        }
        if (type != kIndexInterior || page.size() < 12) {
            continue;
        }
        reached.insert(number);
        const std::size_t cells = bigEndian(page, 3, 2);
        const std::size_t room = std::min(page.size(), layout.usable());
        for (std::size_t i = 0; i < cells && 12 + 2 * i + 2 <= room; ++i) {
            const std::size_t at = bigEndian(page, 12 + 2 * i, 2);
            if (at + 4 <= room) {
                waiting.push_back(bigEndian(page, at, 4));
            }
        }
        waiting.push_back(bigEndian(page, 8, 4));
    }
    return reached;
}

// The pages the header's free list names; they keep what they held before, old versions of
// entries.
std::set<std::uint32_t> freeListPages(std::string_view file, const StoreLayout& layout) {
    std::set<std::uint32_t> free;
    const std::size_t pages = (file.size() + layout.pageSize - 1) / layout.pageSize;
    std::uint32_t trunk = bigEndian(file, 32, 4);
    while (trunk >= 2 && trunk <= pages && free.insert(trunk).second) {
        const auto page = pageOf(file, layout.pageSize, trunk);
        if (page.size() < 8) {
            break;
        }
        const std::size_t leaves =
            std::min<std::size_t>(bigEndian(page, 4, 4), (page.size() - 8) / 4);
        for (std::size_t i = 0; i < leaves; ++i) {
            free.insert(bigEndian(page, 8 + 4 * i, 4));
        }
        trunk = bigEndian(page, 0, 4);
    }
    return free;
}

} // namespace

std::optional<std::size_t> soundHeaderPageSize(std::string_view file) {
    if (file.size() < kFileHeader || file.substr(0, kMagic.size()) != kMagic) {
        return std::nullopt;
    }
    const std::size_t size = bigEndian(file, 16, 2) == 1 ? 65536 : bigEndian(file, 16, 2);
    const bool powerOfTwo = size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
    const auto reserved = static_cast<unsigned char>(file[20]);
    if (!powerOfTwo || size - reserved < 480) {
        return std::nullopt;
    }
    return size;
}

StoreLayout storeLayout(std::string_view file, std::uintmax_t fileSize) {
    StoreLayout layout;
    layout.pageSize = kStorePageSize;
    const auto rootType = [&file, &layout] {
        const auto root = pageOf(file, layout.pageSize, kTableRoot);
        return root.empty() ? 0 : static_cast<unsigned char>(root[0]);
    };
    const auto stated = soundHeaderPageSize(file);
    layout.headerSound = stated.has_value();
    if (!stated) {
        layout.rowTableAtRoot = rootType() == kTableLeaf || rootType() == kTableInterior;
        return layout;
    }
    // A wrong page size or reserved count is read by SQLite without complaint, and then no page
    // is where it looks for it.
    if (*stated == kStorePageSize || otherPageSizeAgrees(file, fileSize, *stated)) {
        layout.pageSize = *stated;
    }
    const std::size_t reserved = static_cast<unsigned char>(file[20]);
    if (reserved == 0 || firstPageFits(file, layout.pageSize, layout.pageSize - reserved)) {
        layout.reserved = reserved;
    }
    layout.headerCorrected = layout.pageSize != *stated || layout.reserved != reserved;
    layout.rowTableAtRoot = rootType() == kTableLeaf || rootType() == kTableInterior;
    layout.freePages = freeListPages(file, layout);
    // A damaged free list may name a page of the table; such a page is never free.
    for (const auto page : treePages(file, layout)) {
        layout.freePages.erase(page);
    }
    return layout;
}

namespace {

class Scanner {
public:
    Scanner(std::string_view file, const StoreLayout& layout,
            const std::function<bool(std::string_view)>& isKnownKey)
        : file_(file), layout_(layout), usable_(layout.usable()), isKnownKey_(isKnownKey),
          pages_((file.size() + layout.pageSize - 1) / layout.pageSize) {}

    std::vector<ScannedCell> scan() {
        for (std::size_t number = 1; number <= pages_; ++number) {
            if (!layout_.freePages.contains(static_cast<std::uint32_t>(number))) {
                scanPage(number);
            }
        }
        return std::move(found_);
    }

private:
    // The bytes of a page that the file still has (fewer at a cut end).
    std::string_view page(std::size_t number) const {
        return pageOf(file_, layout_.pageSize, number);
    }

    void scanPage(std::size_t number) {
        const auto bytes = page(number);
        const std::size_t header = number == 1 ? kFileHeader : 0;
        if (bytes.size() <= header) {
            return;
        }
        const auto type = static_cast<unsigned char>(bytes[header]);
        if (type == kTableLeaf || type == kTableInterior) {
            return; // the schema's table, not the store's
        }
        // Where the page header holds together, its cells that read whole are taken; the rest of
        // the page is searched only when one of them does not.
        std::vector<std::pair<std::size_t, std::size_t>> read;
        if ((type == kIndexLeaf || type == kIndexInterior) &&
            readListed(bytes, header, type, read)) {
            return;
        }
        std::set<std::string> keysRead;
        for (auto cell = found_.end() - static_cast<std::ptrdiff_t>(read.size());
             cell != found_.end(); ++cell) {
            keysRead.insert(cell->key);
        }
        // Any byte may start a record. Cells do not overlap, so the search goes on after each one
        // found, and skips the cells already read; another copy of a key read here is an old one.
        std::sort(read.begin(), read.end());
        auto next = read.begin();
        for (std::size_t at = header; at < bytes.size();) {
            if (next != read.end() && at >= next->first) {
                at = std::max(at, next->second);
                ++next;
                continue;
            }
            const std::size_t before = found_.size();
            const auto end = readRecord(bytes, at, std::nullopt, false);
            if (end && keysRead.contains(found_.back().key)) {
                found_.resize(before);
            }
            at = end ? *end : at + 1;
        }
    }

    // Reads the cells a sound page header lists, noting in `read` where each that reads whole
    // lies; false when the header does not hold together or a listed cell does not read whole.
    bool readListed(std::string_view bytes, std::size_t header, unsigned char type,
                    std::vector<std::pair<std::size_t, std::size_t>>& read) {
        const std::size_t headerSize = type == kIndexLeaf ? 8 : 12;
        if (bytes.size() < header + headerSize) {
            return false;
        }
        const std::size_t cells = bigEndian(bytes, header + 3, 2);
        const std::size_t pointers = header + headerSize;
        if (pointers + 2 * cells > std::min(bytes.size(), usable_)) {
            return false;
        }
        bool whole = true;
        for (std::size_t i = 0; i < cells; ++i) {
            std::size_t at = bigEndian(bytes, pointers + 2 * i, 2);
            at += type == kIndexInterior ? 4 : 0; // the child page number comes first
            const auto payload = at >= pointers + 2 * cells ? varint(bytes, at) : std::nullopt;
            const auto end = payload ? readRecord(bytes, at + payload->second, payload->first, true)
                                     : std::nullopt;
            if (end) {
                read.emplace_back(at, *end);
            }
            whole = whole && end.has_value();
        }
        return whole;
    }

    // Reads a record of two texts that starts at `at`. Its size is `listedSize` where the cell
    // gives one, else what the record's own header says. Gives where the cell ends when it is
    // one, even if its value could not be read to the end.
    std::optional<std::size_t> readRecord(std::string_view bytes, std::size_t at,
                                          std::optional<std::uint64_t> listedSize, bool listed) {
        // The header's size is one byte: most places fail here, which keeps a search fast.
        if (at >= bytes.size() || static_cast<unsigned char>(bytes[at]) < kSmallestRecordHeader ||
            static_cast<unsigned char>(bytes[at]) > kLargestRecordHeader) {
            return std::nullopt;
        }
        const std::size_t headerSize = static_cast<unsigned char>(bytes[at]);
        const auto keyType = varint(bytes, at + 1);
        const auto valueType = keyType ? varint(bytes, at + 1 + keyType->second) : std::nullopt;
        if (!valueType || headerSize != 1 + keyType->second + valueType->second) {
            return std::nullopt;
        }
        const auto textLength = [](std::uint64_t type) -> std::optional<std::uint64_t> {
            if (type < 13 || type % 2 == 0 || type > 2 * kLargestPayload + 13) {
                return std::nullopt;
            }
            return (type - 13) / 2;
        };
        const auto keyLength = textLength(keyType->first);
        const auto valueLength = textLength(valueType->first);
        if (!keyLength || !valueLength) {
            return std::nullopt;
        }
        const std::uint64_t size = headerSize + *keyLength + *valueLength;
        if (size > kLargestPayload || (listedSize && *listedSize != size)) {
            return std::nullopt;
        }
        const std::size_t local = localPayload(size, usable_, (usable_ - 12) * 64 / 255 - 23);
        const bool spills = local < size;
        const std::size_t end = at + local + (spills ? 4 : 0);
        if (end > usable_ || headerSize + *keyLength > local) {
            return std::nullopt;
        }
        const auto record = bytes.substr(std::min(bytes.size(), at), local);
        if (record.size() < headerSize + *keyLength) {
            return std::nullopt; // the key itself was cut off
        }
        // Checked before anything is copied: a search meets many places that look like records.
        const auto key = record.substr(headerSize, static_cast<std::size_t>(*keyLength));
        if (!listed && !isKnownKey_(key)) {
            return std::nullopt;
        }
        ScannedCell cell;
        cell.key = std::string(key);
        cell.listed = listed;
        cell.value = std::string(record.substr(headerSize + static_cast<std::size_t>(*keyLength)));
        const std::size_t wanted = static_cast<std::size_t>(*valueLength);
        if (spills && record.size() == local && end <= bytes.size()) {
            followOverflow(bigEndian(bytes, at + local, 4), wanted, cell.value);
        }
        cell.whole = cell.value.size() == wanted;
        found_.push_back(std::move(cell));
        return end;
    }

    // Appends what the overflow pages from `first` on hold, up to `wanted` bytes in all.
    void followOverflow(std::uint32_t first, std::size_t wanted, std::string& value) const {
        std::set<std::uint32_t> seen;
        for (std::uint32_t next = first; value.size() < wanted;) {
            if (next < 2 || next > pages_ || !seen.insert(next).second) {
                return;
            }
            const auto bytes = page(next);
            const std::size_t room = std::min(bytes.size(), usable_);
            if (room < 4) {
                return;
            }
            value.append(bytes.substr(4, std::min(wanted - value.size(), room - 4)));
            if (room < usable_) {
                return; // the file ends inside this page
            }
            next = bigEndian(bytes, 0, 4);
        }
    }

    std::string_view file_;
    const StoreLayout& layout_;
    std::size_t usable_;
    const std::function<bool(std::string_view)>& isKnownKey_;
    std::size_t pages_;
    std::vector<ScannedCell> found_;
};

} // namespace

std::vector<ScannedCell> scanStorePages(std::string_view file, const StoreLayout& layout,
                                        const std::function<bool(std::string_view)>& isKnownKey) {
    return Scanner(file, layout, isKnownKey).scan();
}

} // namespace quarvel::platform
