#pragma once

// Ways to damage a store file, shared by the store's and the app's start-up tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

namespace quarvel::platform::damage {

inline std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeBytes(const std::filesystem::path& file, std::uintmax_t offset,
                       const std::string& bytes) {
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(static_cast<std::streamoff>(offset));
    io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole file replaced by noise of the same size.
inline void randomBytes(const std::filesystem::path& file) {
    std::mt19937 noise(40);
    std::string bytes(std::filesystem::file_size(file), '\0');
    for (auto& byte : bytes) {
        byte = static_cast<char>(noise());
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline void cutInHalf(const std::filesystem::path& file) {
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}

inline void cutEnd(const std::filesystem::path& file, std::uintmax_t bytes) {
    const auto size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, size > bytes ? size - bytes : 0);
}

// The 100-byte file header, which tells SQLite the page size and format, overwritten.
inline void overwriteFileHeader(const std::filesystem::path& file) {
    writeBytes(file, 0, std::string(100, '\xAB'));
}

// A page number or count as the file keeps it: four bytes, the highest first.
inline std::string bigEndian(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>(value >> (24 - 8 * i) & 0xFF);
    }
    return bytes;
}

// Runs SQL on the file with plain SQLite, as another program would.
inline void runSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Stores `text` as the raw value of `key`, past the store's checks, as damage inside a value that
// SQLite itself reads without complaint.
inline void storeRawText(const std::filesystem::path& file, const std::string& key,
                         const std::string& text) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "UPDATE entries SET value = ?2 WHERE key = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Every key the file's table holds, as plain SQLite reads them.
inline std::vector<std::string> storedKeys(const std::filesystem::path& file) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM entries", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return keys;
}

// Where `bytes` occur in the file; the test fails when they do not occur exactly once.
inline std::uintmax_t onlyPlaceOf(const std::filesystem::path& file, const std::string& bytes) {
    const auto all = contents(file);
    const auto at = all.find(bytes);
    EXPECT_NE(at, std::string::npos) << bytes;
    EXPECT_EQ(all.find(bytes, at + 1), std::string::npos) << bytes << " occurs more than once";
    return at == std::string::npos ? 0 : at;
}

// Sets the payload length of the cell whose key is `key` to the largest its varint's bytes hold,
// leaving the cell's size and its bytes as they are.
inline void setLargestPayloadLength(const std::filesystem::path& file, const std::string& key) {
    const auto all = contents(file);
    const auto keyAt = onlyPlaceOf(file, key);
    // The record header before the key: its first byte is its own size.
    std::uintmax_t header = 0;
    for (std::uintmax_t size = 3; size <= 19 && header == 0; ++size) {
        if (static_cast<unsigned char>(all[keyAt - size]) == size) {
            header = keyAt - size;
        }
    }
    ASSERT_NE(header, 0u) << "no record header before " << key;
    // The payload: the header, then the key and the value, whose lengths its two types tell.
    std::uintmax_t at = header + 1;
    const auto varint = [&all, &at] {
        std::uintmax_t value = 0;
        while ((static_cast<unsigned char>(all[at]) & 0x80) != 0) {
            value = value << 7 | (static_cast<unsigned char>(all[at++]) & 0x7F);
        }
        return value << 7 | static_cast<unsigned char>(all[at++]);
    };
    const auto keyType = varint();
    const auto valueType = varint();
    const std::uintmax_t payload = keyAt - header + (keyType - 13) / 2 + (valueType - 13) / 2;
    std::size_t length = 1;
    while (length < 8 && (payload >> (7 * length)) != 0) {
        ++length;
    }
    // The payload length's varint comes right before the record.
    std::string largest(length - 1, '\xFF');
    largest.push_back('\x7F');
    writeBytes(file, header - length, largest);
}

// Page numbers from SQLite's page statistics, e.g. where = "pagetype = 'overflow'".
inline std::vector<std::int64_t> pages(const std::filesystem::path& file,
                                       const std::string& where) {
    std::vector<std::int64_t> found;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "SELECT pageno FROM dbstat WHERE " + where + " ORDER BY path";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            found.push_back(sqlite3_column_int64(statement, 0));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return found;
}

// Overwrites the first bytes of each page (its page header, or an overflow page's link); on the
// first page, the page header after the file header.
inline void overwritePageHeaders(const std::filesystem::path& file,
                                 const std::vector<std::int64_t>& pageNumbers) {
    constexpr std::uintmax_t pageSize = 4096;
    for (const auto page : pageNumbers) {
        writeBytes(file, static_cast<std::uintmax_t>(page - 1) * pageSize + (page == 1 ? 100 : 0),
                   std::string(12, '\xAB'));
    }
}

// Every b-tree page's header overwritten, the schema's and the entries'; overflow pages, which
// have no header, are left as they are.
inline void overwriteEveryPageHeader(const std::filesystem::path& file) {
    overwritePageHeaders(file, pages(file, "pagetype IN ('leaf', 'internal')"));
}

} // namespace quarvel::platform::damage
