/*
 * Opens files only if they prove to be regular, and moves entries of other kinds out of the way.
 * Checks by path use lstat, so a symbolic link is judged as itself and not as its target. To set
 * an entry aside, its kind is looked up first, then time-stamped names are tried with a rename
 * that refuses to replace, until one is free. Failures come back as error codes, and an open
 * descriptor always has one owner that closes it.
 */
#include "platform/foundation/RegularFiles.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvel::platform {

namespace {

constexpr std::string_view setAsideInfix = ".set-aside-";

// Reads errno, so it must be called before anything else that could change it.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::optional<std::string> kindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return std::nullopt;
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a device";
}

} // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    // Without this test, moving a descriptor onto itself would close it and then keep the closed
    // number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.release();
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// `opened` is assigned only on success; after a failure it still holds whatever it held before.
std::error_code openRegular(const std::filesystem::path& path, int flags, Descriptor& opened) {
    // Non-blocking, so that a FIFO or a device answers at once instead of holding the start.
    Descriptor fd(::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        return lastError();
    }
    struct stat state {};
    if (::fstat(fd.get(), &state) != 0) {
        // The error code is built before the destructor of `fd` runs, so its close() cannot
        // disturb the errno reported.
        return lastError();
    }
    // Asked of the open descriptor and not of the path, so the answer holds for the very thing
    // opened even if the name is changed meanwhile.
    if (!S_ISREG(state.st_mode)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    // Non-blocking mode was needed only for the open. It is cleared for the caller, while other
    // status flags such as O_APPEND stay.
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status == -1 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
        return lastError();
    }
    opened = std::move(fd);
    return {};
}

bool isRegularFile(const std::filesystem::path& path) {
    struct stat state {};
    return ::lstat(path.c_str(), &state) == 0 && S_ISREG(state.st_mode);
}

std::optional<std::string> oddKind(const std::filesystem::path& path) {
    struct stat state {};
    if (::lstat(path.c_str(), &state) != 0) {
        return std::nullopt;
    }
    return kindOf(state.st_mode);
}

std::string utcFileStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &parts);
    return text.data();
}

std::error_code renameNoReplace(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    // With this flag the kernel checks the target and renames in one step. EINVAL and ENOSYS lead
    // to the fallback; other errors, such as an existing target, are final.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return lastError();
    }
    // A file system without that flag: check first, then rename.
    struct stat state {};
    if (::lstat(to.c_str(), &state) == 0) {
        return std::make_error_code(std::errc::file_exists);
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
}

SetAside setAsideOddFiles(const std::vector<std::filesystem::path>& paths, bool folders) {
    SetAside result;
    // Taken once, so that all entries moved by one call share the same stamp.
    const std::string stamp = utcFileStamp();
    for (const auto& path : paths) {
        const auto kind = oddKind(path);
        // The text compared here is the one kindOf() returns for a directory; the two must change
        // together.
        if (!kind || (!folders && *kind == "a folder")) {
            continue;
        }
        SetAsideFile moved{path, {}, *kind};
        const std::string base = path.string() + std::string(setAsideInfix) + stamp;
        // Starts as file_exists so that the loop is entered. It tries the plain stamped name, then
        // "-2" up to "-99", and stops at the first success or at any other error.
        std::error_code error = std::make_error_code(std::errc::file_exists);
        for (int n = 1; error == std::errc::file_exists && n < 100; ++n) {
            moved.to = n == 1 ? base : base + "-" + std::to_string(n);
            error = renameNoReplace(path, moved.to);
        }
        // Also reached when all 99 names were taken; the reason is then file_exists.
        if (error) {
            moved.to.clear();
            result.stuck.emplace_back(std::move(moved), error);
        } else {
            result.moved.push_back(std::move(moved));
        }
    }
    return result;
}

std::string setAsideLine(const SetAsideFile& moved) {
    return moved.from.string() + " was " + moved.kind + ", not a file; it was moved aside to " +
           moved.to.filename().string();
}

} // namespace quarvel::platform
