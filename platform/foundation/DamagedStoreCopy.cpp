#include "platform/foundation/DamagedStoreCopy.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <system_error>
#include <vector>

namespace quarvel::platform {

namespace {

constexpr std::size_t damagedCopiesKept = 3;
constexpr std::string_view damagedInfix = ".corrupt-";

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &parts);
    return text.data();
}

// Renames without ever replacing an existing file; false when `to` exists.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::error_code& error) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        error.clear();
        return true;
    }
    error = std::error_code(errno, std::generic_category());
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without that flag: check first, then rename.
    if (std::filesystem::exists(to, error)) {
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }
    std::filesystem::rename(from, to, error);
    return !error;
}

// Removes all but the newest damaged copies of `file` with their journals. The names carry the
// time they were made, so they sort oldest first.
void pruneDamagedCopies(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + std::string(damagedInfix);
    std::vector<std::string> copies;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(file.parent_path(), error)) {
        const auto name = item.path().filename().string();
        const bool companion =
            std::any_of(std::begin(companionSuffixes), std::end(companionSuffixes),
                        [&name](const char* suffix) { return name.ends_with(suffix); });
        if (name.starts_with(prefix) && !companion) {
            copies.push_back(name);
        }
    }
    // A name is the prefix, the time stamp and, from the second copy of a second on, "-N": order
    // by stamp, then by N, so copies of a later second stay newer than the numbered ones before.
    const auto age = [&prefix](const std::string& name) {
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        const auto dash = rest.find('-');
        const unsigned long number =
            dash == std::string_view::npos ? 1 : std::strtoul(rest.data() + dash + 1, nullptr, 10);
        return std::pair(rest.substr(0, dash), number);
    };
    std::sort(copies.begin(), copies.end(),
              [&age](const std::string& a, const std::string& b) { return age(a) < age(b); });
    for (std::size_t i = 0; i + damagedCopiesKept < copies.size(); ++i) {
        const auto old = file.parent_path() / copies[i];
        std::filesystem::remove(old, error);
        for (const char* suffix : companionSuffixes) {
            std::filesystem::remove(old.string() + suffix, error);
        }
    }
}

} // namespace

Expected<std::filesystem::path, std::string>
moveDamagedStoreAside(const std::filesystem::path& file) {
    const std::string base = file.string() + std::string(damagedInfix) + utcStamp();
    // Numbered after every copy of the same second that is still there, so a new copy never
    // takes the name of one pruned before and sorts as the newest.
    const std::string baseName = std::filesystem::path(base).filename().string();
    std::size_t last = 0;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(file.parent_path(), error)) {
        const auto name = item.path().filename().string();
        if (name == baseName) {
            last = std::max<std::size_t>(last, 1);
        } else if (name.starts_with(baseName + "-")) {
            last = std::max(last, std::strtoul(name.c_str() + baseName.size() + 1, nullptr, 10));
        }
    }
    const auto nameFor = [&base](std::size_t n) {
        return std::filesystem::path(n <= 1 ? base : base + "-" + std::to_string(n));
    };
    std::filesystem::path target = nameFor(last + 1);
    for (std::size_t n = last + 2; !renameNoReplace(file, target, error) && n < last + 1000; ++n) {
        if (error != std::errc::file_exists) {
            return "cannot move it aside: " + error.message();
        }
        target = nameFor(n);
    }
    if (error) {
        return "cannot move it aside: " + error.message();
    }
    for (const char* suffix : companionSuffixes) {
        const std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, error)) {
            std::filesystem::rename(companion, target.string() + suffix, error);
        }
    }
    pruneDamagedCopies(file);
    return target;
}

} // namespace quarvel::platform
