#pragma once

// Ways to damage a store file, shared by the store's and the app's start-up tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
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

// Runs SQL on the file with plain SQLite, as another program would.
inline void runSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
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
