#include "platform/foundation/StorePageScan.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>

namespace quarvel::platform {
namespace {

// The page size SQLite gives a store it creates; the store never sets another.
constexpr std::size_t kStorePageSize = 4096;
constexpr std::string_view kMagic("SQLite format 3\0", 16);
constexpr std::size_t kFileHeader = 100;
// Page types of an index b-tree, which is how a table without rowids is kept.
constexpr unsigned char kIndexInterior = 0x02;
constexpr unsigned char kIndexLeaf = 0x0A;
constexpr unsigned char kTableInterior = 0x05;
constexpr unsigned char kTableLeaf = 0x0D;
// No value of the store comes near this; a larger size is damage.
constexpr std::uint64_t kLargestPayload = 1ull << 30;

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

// The layout the file's header tells, when it is sound.
struct Layout {
    std::size_t pageSize = kStorePageSize;
    std::size_t usable = kStorePageSize;
    std::set<std::uint32_t> freePages;
};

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

namespace {

Layout layoutOf(std::string_view file) {
    Layout layout;
    const auto pageSize = soundHeaderPageSize(file);
    if (!pageSize) {
        return layout;
    }
    layout.pageSize = *pageSize;
    layout.usable = *pageSize - static_cast<unsigned char>(file[20]);
    // The free pages keep what they held before; their cells are old versions of entries.
    const std::size_t pages = (file.size() + layout.pageSize - 1) / layout.pageSize;
    const auto pageAt = [&](std::uint32_t page) {
        return std::string_view(file).substr(std::size_t{page - 1} * layout.pageSize,
                                             layout.pageSize);
    };
    std::uint32_t trunk = bigEndian(file, 32, 4);
    while (trunk >= 2 && trunk <= pages && layout.freePages.insert(trunk).second) {
        const auto page = pageAt(trunk);
        if (page.size() < 8) {
            break;
        }
        const std::size_t leaves =
            std::min<std::size_t>(bigEndian(page, 4, 4), (page.size() - 8) / 4);
        for (std::size_t i = 0; i < leaves; ++i) {
            layout.freePages.insert(bigEndian(page, 8 + 4 * i, 4));
        }
        trunk = bigEndian(page, 0, 4);
    }
    return layout;
}

class Scanner {
public:
    Scanner(std::string_view file, const std::function<bool(std::string_view)>& isKnownKey)
        : file_(file), layout_(layoutOf(file)), isKnownKey_(isKnownKey),
          pages_((file.size() + layout_.pageSize - 1) / layout_.pageSize) {}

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
        return file_.substr(std::min(file_.size(), (number - 1) * layout_.pageSize),
                            layout_.pageSize);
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
        if ((type == kIndexLeaf || type == kIndexInterior) && readListed(bytes, header, type)) {
            return;
        }
        // A damaged header: any byte may start a cell. Cells do not overlap, so the search goes
        // on after each one found.
        for (std::size_t at = header; at < bytes.size();) {
            const auto cell = readCell(bytes, at, false);
            at = cell ? *cell : at + 1;
        }
    }

    // Reads the cells a sound page header lists; false when the header does not hold together.
    bool readListed(std::string_view bytes, std::size_t header, unsigned char type) {
        const std::size_t headerSize = type == kIndexLeaf ? 8 : 12;
        if (bytes.size() < header + headerSize) {
            return false;
        }
        const std::size_t cells = bigEndian(bytes, header + 3, 2);
        const std::size_t pointers = header + headerSize;
        if (pointers + 2 * cells > std::min(bytes.size(), layout_.usable)) {
            return false;
        }
        for (std::size_t i = 0; i < cells; ++i) {
            std::size_t at = bigEndian(bytes, pointers + 2 * i, 2);
            at += type == kIndexInterior ? 4 : 0; // the child page number comes first
            if (at >= pointers + 2 * cells) {
                readCell(bytes, at, true);
            }
        }
        return true;
    }

    // How much of a payload of `size` bytes stays on an index page; the rest overflows.
    std::size_t localSize(std::uint64_t size) const {
        const std::size_t most = (layout_.usable - 12) * 64 / 255 - 23;
        if (size <= most) {
            return static_cast<std::size_t>(size);
        }
        const std::size_t least = (layout_.usable - 12) * 32 / 255 - 23;
        const std::size_t local =
            least + static_cast<std::size_t>((size - least) % (layout_.usable - 4));
        return local <= most ? local : least;
    }

    // Reads a cell of two texts at `at`. Gives where the cell ends when it is one, even if its
    // value could not be read to the end.
    std::optional<std::size_t> readCell(std::string_view bytes, std::size_t at, bool listed) {
        const auto payload = varint(bytes, at);
        if (!payload || payload->first < 3 || payload->first > kLargestPayload) {
            return std::nullopt;
        }
        const std::uint64_t size = payload->first;
        const std::size_t start = at + payload->second;
        const std::size_t local = localSize(size);
        const bool spills = local < size;
        const std::size_t end = start + local + (spills ? 4 : 0);
        if (end > layout_.usable) {
            return std::nullopt;
        }
        const auto record = bytes.substr(std::min(bytes.size(), start), local);

        // The record: header size, two serial types of text, then the key and the value.
        const auto headerSize = varint(record, 0);
        const auto keyType = headerSize ? varint(record, headerSize->second) : std::nullopt;
        const auto valueType =
            keyType ? varint(record, headerSize->second + keyType->second) : std::nullopt;
        if (!valueType ||
            headerSize->first != headerSize->second + keyType->second + valueType->second) {
            return std::nullopt;
        }
        const auto textLength = [](std::uint64_t type) -> std::optional<std::uint64_t> {
            if (type < 13 || type % 2 == 0) {
                return std::nullopt;
            }
            return (type - 13) / 2;
        };
        const auto keyLength = textLength(keyType->first);
        const auto valueLength = textLength(valueType->first);
        if (!keyLength || !valueLength || headerSize->first + *keyLength > local ||
            headerSize->first + *keyLength + *valueLength != size) {
            return std::nullopt;
        }
        const auto headerEnd = static_cast<std::size_t>(headerSize->first);
        if (record.size() < headerEnd + *keyLength) {
            return std::nullopt; // the key itself was cut off
        }
        ScannedCell cell;
        cell.key = std::string(record.substr(headerEnd, static_cast<std::size_t>(*keyLength)));
        if (!listed && !isKnownKey_(cell.key)) {
            return std::nullopt;
        }
        cell.listed = listed;
        cell.value = std::string(record.substr(headerEnd + static_cast<std::size_t>(*keyLength)));
        const std::size_t wanted = static_cast<std::size_t>(*valueLength);
        if (spills && record.size() == local && end <= bytes.size()) {
            followOverflow(bigEndian(bytes, start + local, 4), wanted, cell.value);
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
            const std::size_t room = std::min(bytes.size(), layout_.usable);
            if (room < 4) {
                return;
            }
            value.append(bytes.substr(4, std::min(wanted - value.size(), room - 4)));
            if (room < layout_.usable) {
                return; // the file ends inside this page
            }
            next = bigEndian(bytes, 0, 4);
        }
    }

    std::string_view file_;
    Layout layout_;
    const std::function<bool(std::string_view)>& isKnownKey_;
    std::size_t pages_;
    std::vector<ScannedCell> found_;
};

} // namespace

std::vector<ScannedCell> scanStorePages(std::string_view file,
                                        const std::function<bool(std::string_view)>& isKnownKey) {
    return Scanner(file, isKnownKey).scan();
}

} // namespace quarvel::platform
