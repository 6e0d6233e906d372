#pragma once

// A file crafted to make a search for a store's entries slow: pages full of cells shaped like the
// history's entry, each said to go on over every page that follows. Shared by the store's tests
// and its benchmark.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace quarvel::platform::damage {

// Appends `bytes` (whole pages of 4096) to `file`. Each page starts with a link to the next one
// and holds as many look-alike cells of `key` as fit: a record header, the key, the start of a
// value of texts shaped like history records, said to be far longer, and a link to its next page.
inline void appendLookAlikeCells(const std::filesystem::path& file, std::uintmax_t bytes,
                                 const std::string& key = "Calculations") {
    constexpr std::size_t pageSize = 4096;
    // Longer than any file that is searched, so every chain goes on to the last page.
    constexpr std::uint64_t valueLength = 64u << 20;
    const auto bigEndian = [](std::uint64_t value) {
        std::string text(4, '\0');
        for (std::size_t i = 0; i < 4; ++i) {
            text[i] = static_cast<char>(value >> (24 - 8 * i) & 0xFF);
        }
        return text;
    };
    // The value's serial type, 13 + 2 * length, as a varint of four bytes.
    const std::uint64_t valueType = 13 + 2 * valueLength;
    const std::string header = {6,
                                static_cast<char>(13 + 2 * key.size()),
                                static_cast<char>(0x80 | (valueType >> 21 & 0x7F)),
                                static_cast<char>(0x80 | (valueType >> 14 & 0x7F)),
                                static_cast<char>(0x80 | (valueType >> 7 & 0x7F)),
                                static_cast<char>(valueType & 0x7F)};
    // What SQLite keeps on the page of a payload that size, with the rest on overflow pages.
    const std::uint64_t payload = header.size() + key.size() + valueLength;
    const std::size_t least = (pageSize - 12) * 32 / 255 - 23;
    const std::size_t most = (pageSize - 12) * 64 / 255 - 23;
    const std::size_t spread = least + static_cast<std::size_t>((payload - least) % (pageSize - 4));
    const std::size_t local = spread <= most ? spread : least;
    std::string records;
    while (records.size() < local) {
        records += R"({"inputParameters":{"p":"1"},"latexString":"x^2+x=0",)"
                   R"("setupParameter":{"appKey":"PQ"},"solutionSteps":[]},)";
    }
    const std::uintmax_t first = std::filesystem::file_size(file) / pageSize + 1;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    for (std::uintmax_t page = first; page < first + bytes / pageSize; ++page) {
        const auto next = bigEndian(page + 1);
        std::string bytesOfPage = next;
        const std::string cell =
            header + key + records.substr(0, local - header.size() - key.size()) + next;
        while (bytesOfPage.size() + cell.size() <= pageSize) {
            bytesOfPage += cell;
        }
        bytesOfPage.resize(pageSize, '\0');
        out.write(bytesOfPage.data(), static_cast<std::streamsize>(bytesOfPage.size()));
    }
}

} // namespace quarvel::platform::damage
