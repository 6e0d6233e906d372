#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace quarvel::platform {

// The page size a sound file header gives; empty when the first 100 bytes are no sound header.
std::optional<std::size_t> soundHeaderPageSize(std::string_view file);

// How a store file's pages are laid out: what its header says where that agrees with the file,
// else what the store always uses (SQLite's default page size, no reserved bytes).
struct StoreLayout {
    std::size_t pageSize = 0;
    std::size_t reserved = 0;
    // The first 100 bytes are a header SQLite reads.
    bool headerSound = false;
    // The header's page size or reserved bytes disagree with the file and were replaced above.
    bool headerCorrected = false;
    // Pages the free list names, where it holds together (no loop, no page named twice or beyond
    // the file, as many as the header counts), without the table's first page and the pages of
    // its tree: a free list that was damaged frees nothing.
    std::set<std::uint32_t> freePages;
    // The page where the store's table starts holds a table kept by row ids, as no store does.
    bool rowTableAtRoot = false;

    std::size_t usable() const { return pageSize - reserved; }
};

// The layout of a store file from its bytes (`file`, the whole file or as much of its start as
// was read) and its size on disk.
StoreLayout storeLayout(std::string_view file, std::uintmax_t fileSize);

namespace storefile {

// The page size SQLite gives a store it creates; the store never sets another.
inline constexpr std::size_t storePageSize = 4096;
// The store creates its one table first in a new file, so the table's tree starts on page 2.
inline constexpr std::uint32_t tableRoot = 2;
inline constexpr std::size_t fileHeaderSize = 100;
// Page types of an index b-tree, which is how a table without rowids is kept, and of a table
// kept by row ids, as the schema's is.
inline constexpr unsigned char indexInterior = 0x02;
inline constexpr unsigned char indexLeaf = 0x0A;
inline constexpr unsigned char tableInterior = 0x05;
inline constexpr unsigned char tableLeaf = 0x0D;
// No value of the store comes near this; a larger size is damage.
inline constexpr std::uint64_t largestPayload = 1ull << 30;

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width);
// An SQLite varint at `at`: its value and length; empty when it runs past the end.
std::optional<std::pair<std::uint64_t, std::size_t>> varint(std::string_view bytes, std::size_t at);
// How much of a payload of `size` bytes stays on its page, with `usable` bytes a page and `most`
// as the page kind allows; the rest overflows.
std::size_t localPayload(std::uint64_t size, std::size_t usable, std::size_t most);
// The bytes of page `number` (from 1) that the file still has (fewer at a cut end).
std::string_view pageOf(std::string_view file, std::size_t pageSize, std::size_t number);

} // namespace storefile

} // namespace quarvel::platform
