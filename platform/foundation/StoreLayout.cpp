#include "platform/foundation/StoreLayout.h"

#include <algorithm>
#include <vector>

namespace quarvel::platform {

namespace storefile {

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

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

} // namespace storefile

using namespace storefile;

namespace {

constexpr std::string_view kMagic("SQLite format 3\0", 16);

// Whether the first page's tree (the schema) holds together in pages of `pageSize` bytes with
// `usable` of them used: its cells lie inside the used part and end there.
bool firstPageFits(std::string_view file, std::size_t pageSize, std::size_t usable) {
    const auto page = file.substr(0, std::min(file.size(), pageSize));
    if (usable < 480 || usable > pageSize || page.size() < fileHeaderSize + 12) {
        return false;
    }
    const auto type = static_cast<unsigned char>(page[fileHeaderSize]);
    if (type != tableLeaf && type != tableInterior) {
        return false;
    }
    const std::size_t pointers = fileHeaderSize + (type == tableLeaf ? 8 : 12);
    const std::size_t cells = bigEndian(page, fileHeaderSize + 3, 2);
    const std::size_t contentStart = bigEndian(page, fileHeaderSize + 5, 2) == 0
                                         ? 65536
                                         : bigEndian(page, fileHeaderSize + 5, 2);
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
        if (type == tableInterior) {
            const auto rowid = varint(page, at + 4);
            if (!rowid || at + 4 + rowid->second > usable) {
                return false;
            }
            continue;
        }
        const auto payload = varint(page, at);
        const auto rowid = payload ? varint(page, at + payload->second) : std::nullopt;
        if (!rowid || payload->first > largestPayload) {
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
    const auto root = pageOf(file, pageSize, tableRoot);
    return !root.empty() && (static_cast<unsigned char>(root[0]) == indexLeaf ||
                             static_cast<unsigned char>(root[0]) == indexInterior);
}

// The pages the table's tree reaches from its first page through sound interior pages.
std::set<std::uint32_t> treePages(std::string_view file, const StoreLayout& layout) {
    const std::size_t pages = (file.size() + layout.pageSize - 1) / layout.pageSize;
    std::set<std::uint32_t> reached;
    std::vector<std::uint32_t> waiting{tableRoot};
    while (!waiting.empty()) {
        const std::uint32_t number = waiting.back();
        waiting.pop_back();
        if (number < 2 || number > pages || reached.contains(number)) {
            continue;
        }
        const auto page = pageOf(file, layout.pageSize, number);
        const auto type = page.empty() ? 0 : static_cast<unsigned char>(page[0]);
        if (type == indexLeaf) {
            reached.insert(number);
        }
        if (type != indexInterior || page.size() < 12) {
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
// entries. A list that does not hold together names nothing: a page of the table that damage
// made look like one of its trunks must still be read.
std::set<std::uint32_t> freeListPages(std::string_view file, const StoreLayout& layout) {
    std::set<std::uint32_t> free;
    const std::size_t pages = (file.size() + layout.pageSize - 1) / layout.pageSize;
    const auto named = [&free, pages](std::uint32_t page) {
        return page >= 2 && page <= pages && free.insert(page).second;
    };
    // A trunk page holds its next trunk, its count of leaves and their numbers.
    const std::size_t mostLeaves = layout.usable() / 4 - 2;
    for (std::uint32_t trunk = bigEndian(file, 32, 4); trunk != 0;) {
        const auto page = named(trunk) ? pageOf(file, layout.pageSize, trunk) : std::string_view();
        if (page.size() < layout.usable()) {
            return {};
        }
        const std::size_t leaves = bigEndian(page, 4, 4);
        if (leaves > mostLeaves) {
            return {};
        }
        for (std::size_t i = 0; i < leaves; ++i) {
            if (!named(bigEndian(page, 8 + 4 * i, 4))) {
                return {};
            }
        }
        trunk = bigEndian(page, 0, 4);
    }
    if (free.size() != bigEndian(file, 36, 4)) {
        return {};
    }
    return free;
}

} // namespace

std::optional<std::size_t> soundHeaderPageSize(std::string_view file) {
    if (file.size() < fileHeaderSize || file.substr(0, kMagic.size()) != kMagic) {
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
    layout.pageSize = storePageSize;
    const auto rootType = [&file, &layout] {
        const auto root = pageOf(file, layout.pageSize, tableRoot);
        return root.empty() ? 0 : static_cast<unsigned char>(root[0]);
    };
    const auto stated = soundHeaderPageSize(file);
    layout.headerSound = stated.has_value();
    if (!stated) {
        layout.rowTableAtRoot = rootType() == tableLeaf || rootType() == tableInterior;
        return layout;
    }
    // A wrong page size or reserved count is read by SQLite without complaint, and then no page
    // is where it looks for it.
    if (*stated == storePageSize || otherPageSizeAgrees(file, fileSize, *stated)) {
        layout.pageSize = *stated;
    }
    const std::size_t reserved = static_cast<unsigned char>(file[20]);
    if (reserved == 0 || firstPageFits(file, layout.pageSize, layout.pageSize - reserved)) {
        layout.reserved = reserved;
    }
    layout.headerCorrected = layout.pageSize != *stated || layout.reserved != reserved;
    layout.rowTableAtRoot = rootType() == tableLeaf || rootType() == tableInterior;
    layout.freePages = freeListPages(file, layout);
    // The table's first page is never freed, and neither is a page of its tree, whatever a
    // damaged free list names.
    layout.freePages.erase(tableRoot);
    for (const auto page : treePages(file, layout)) {
        layout.freePages.erase(page);
    }
    return layout;
}

} // namespace quarvel::platform
