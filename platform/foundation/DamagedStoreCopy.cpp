#include "platform/foundation/DamagedStoreCopy.h"

#include "platform/foundation/RegularFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quarvel::platform {

namespace {

constexpr std::size_t damagedCopiesKept = 3;
constexpr std::string_view damagedInfix = ".corrupt-";
// Where the file system has no hard links, a copy is written under a hidden name first, so that
// a copy under its own name is always whole.
constexpr std::string_view partialSuffix = ".part";
// The log's shared-memory index holds nothing of its own: SQLite makes it again from the log. It
// is not kept, as it may change without the log.
constexpr std::string_view logIndexSuffix = "-shm";

std::error_code lastError() {
    return {errno, std::generic_category()};
}

bool isThere(const std::filesystem::path& path) {
    struct stat state {};
    return ::lstat(path.c_str(), &state) == 0;
}

bool isCompanion(std::string_view name) {
    return std::any_of(std::begin(companionSuffixes), std::end(companionSuffixes),
                       [name](const char* suffix) { return name.ends_with(suffix); });
}

std::string copyPrefix(const std::filesystem::path& file) {
    return file.filename().string() + std::string(damagedInfix);
}

// The names of `file`'s damaged copies (their main files) in its folder. Only regular files are
// copies: a link of such a name is never followed.
std::vector<std::string> copyNames(const std::filesystem::path& file) {
    const std::string prefix = copyPrefix(file);
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(file.parent_path(), error)) {
        const auto name = item.path().filename().string();
        if (name.starts_with(prefix) && !isCompanion(name) && item.is_regular_file(error) &&
            !item.is_symlink(error)) {
            names.push_back(name);
        }
    }
    return names;
}

bool sameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    std::array<char, 65536> one{};
    std::array<char, 65536> other{};
    while (first && second) {
        first.read(one.data(), one.size());
        second.read(other.data(), other.size());
        if (first.gcount() != second.gcount() ||
            !std::equal(one.begin(), one.begin() + first.gcount(), other.begin())) {
            return false;
        }
    }
    return first.eof() && second.eof();
}

// One regular file under two names: a hard link of it, or a copy of its bytes. A symbolic link
// is neither.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    if (::lstat(a.c_str(), &first) != 0 || ::lstat(b.c_str(), &second) != 0 ||
        !S_ISREG(first.st_mode) || !S_ISREG(second.st_mode)) {
        return false;
    }
    if (first.st_dev == second.st_dev && first.st_ino == second.st_ino) {
        return true;
    }
    return first.st_size == second.st_size && first.st_size > 0 && sameBytes(a, b);
}

// Gives a file the further name `to`, never over an existing one.
std::error_code addName(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        return {};
    }
    const int failure = errno;
    if (failure != EPERM && failure != EOPNOTSUPP && failure != EXDEV && failure != EMLINK &&
        failure != ENOSYS) {
        return {failure, std::generic_category()};
    }
    // No hard links here: a copy, whole and synced before it takes the name.
    const auto partial =
        to.parent_path() / ("." + to.filename().string() + std::string(partialSuffix));
    std::error_code error;
    std::filesystem::remove(partial, error);
    std::filesystem::copy_file(from, partial, error);
    if (!error) {
        error = syncFile(partial);
    }
    if (!error) {
        error = renameNoReplace(partial, to);
    }
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
    }
    return error;
}

std::error_code syncOpened(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return lastError();
    }
    std::error_code error;
    if (::fsync(fd) != 0) {
        error = lastError();
    }
    ::close(fd);
    return error;
}

} // namespace

std::optional<RepairFailure> runStep(const RepairStepHook& hook, std::string_view step,
                                     const std::function<std::error_code()>& action) {
    auto error = hook ? hook(step) : std::error_code();
    if (!error) {
        error = action();
    }
    if (!error) {
        return std::nullopt;
    }
    const bool full = error == std::errc::no_space_on_device ||
                      error == std::error_code(EDQUOT, std::generic_category());
    return RepairFailure{"cannot " + std::string(step) + ": " + error.message(), full};
}

std::error_code syncFolder(const std::filesystem::path& folder) {
    return syncOpened(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
}

std::error_code syncFile(const std::filesystem::path& file) {
    return syncOpened(file, O_RDONLY);
}

Expected<std::filesystem::path, RepairFailure>
keepDamagedStore(const std::filesystem::path& file,
                 const std::optional<std::filesystem::path>& unfinished,
                 const RepairStepHook& hook) {
    std::filesystem::path copy;
    if (unfinished) {
        copy = *unfinished;
    } else {
        const std::string base = file.string() + std::string(damagedInfix) + utcFileStamp();
        // Numbered after every copy of the same second that is still there, so a new copy never
        // takes the name of one pruned before and sorts as the newest.
        const std::string baseName = std::filesystem::path(base).filename().string();
        std::size_t last = 0;
        for (const auto& name : copyNames(file)) {
            if (name == baseName) {
                last = std::max<std::size_t>(last, 1);
            } else if (name.starts_with(baseName + "-")) {
                last =
                    std::max(last, std::strtoul(name.c_str() + baseName.size() + 1, nullptr, 10));
            }
        }
        const auto named = runStep(hook, "keep " + file.filename().string(), [&] {
            std::error_code error = std::make_error_code(std::errc::file_exists);
            for (std::size_t n = last + 1; error == std::errc::file_exists && n < last + 1000;
                 ++n) {
                copy = n <= 1 ? base : base + "-" + std::to_string(n);
                error = addName(file, copy);
            }
            return error;
        });
        if (named) {
            return *named;
        }
    }
    for (const char* suffix : companionSuffixes) {
        const std::filesystem::path journal = file.string() + suffix;
        const std::filesystem::path kept = copy.string() + suffix;
        if (suffix == logIndexSuffix || !isThere(journal) || sameFile(journal, kept)) {
            continue;
        }
        if (auto failed = runStep(hook, "keep " + journal.filename().string(),
                                  [&] { return addName(journal, kept); })) {
            return *failed;
        }
    }
    if (auto failed =
            runStep(hook, "sync the folder", [&] { return syncFolder(file.parent_path()); })) {
        return *failed;
    }
    return copy;
}

std::optional<std::filesystem::path> unfinishedCopyOf(const std::filesystem::path& file) {
    if (!isThere(file)) {
        return std::nullopt;
    }
    for (const auto& name : copyNames(file)) {
        const auto copy = file.parent_path() / name;
        if (sameFile(file, copy)) {
            return copy;
        }
    }
    return std::nullopt;
}

Expected<void, RepairFailure> removeKeptJournals(const std::filesystem::path& file,
                                                 const std::filesystem::path& copy,
                                                 const RepairStepHook& hook) {
    for (const char* suffix : companionSuffixes) {
        const std::filesystem::path journal = file.string() + suffix;
        if (!isThere(journal)) {
            continue;
        }
        const std::string step = "remove " + journal.filename().string();
        if (suffix != logIndexSuffix && !sameFile(journal, copy.string() + suffix)) {
            return RepairFailure{"cannot " + step + ": the damaged copy does not hold it"};
        }
        if (auto failed = runStep(hook, step, [&journal] {
                return ::unlink(journal.c_str()) != 0 && errno != ENOENT ? lastError()
                                                                         : std::error_code();
            })) {
            return *failed;
        }
    }
    return {};
}

void pruneDamagedCopies(const std::filesystem::path& file, const std::filesystem::path& keep) {
    const std::string prefix = copyPrefix(file);
    std::vector<std::string> copies = copyNames(file);
    // The copy just kept stays whatever its stamp: a clock that ran ahead before may have
    // stamped older copies as newer.
    std::erase(copies, keep.filename().string());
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
    std::error_code error;
    for (std::size_t i = 0; i + damagedCopiesKept < copies.size() + 1; ++i) {
        const auto old = file.parent_path() / copies[i];
        std::filesystem::remove(old, error);
        for (const char* suffix : companionSuffixes) {
            std::filesystem::remove(old.string() + suffix, error);
        }
    }
    // Copies a stopped program left half written.
    for (const auto& item : std::filesystem::directory_iterator(file.parent_path(), error)) {
        const auto name = item.path().filename().string();
        if (name.starts_with("." + prefix) && name.ends_with(partialSuffix)) {
            std::filesystem::remove(item.path(), error);
        }
    }
}

} // namespace quarvel::platform
