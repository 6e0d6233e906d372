/*
 * Makes the data folder, checks it, and narrows the modes of the folder and its known files. The
 * order matters: odd entries at the log names are moved aside first, then existing files are
 * tightened, and only then are missing ones created. A fatal error returns early with the problem
 * set, while a store that cannot be made private only sets storeOnlyRead.
 */
#include "app/DataFolder.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quarvel::app {
namespace {

constexpr std::array kCreated = {"store.sqlite", "analytics.jsonl"};
// The app's own logs; the store moves aside what is odd at its names itself.
constexpr std::array kLogs = {"analytics.jsonl", "crash.log"};
constexpr std::array kKept = {"store.sqlite",     "store.sqlite-journal", "store.sqlite-wal",
                              "store.sqlite-shm", "analytics.jsonl",      "crash.log"};

PreparedDataFolder refused(std::string problem) {
    PreparedDataFolder prepared;
    prepared.problem = std::move(problem);
    return prepared;
}

// Reads errno, so call it straight after the system call that failed.
PreparedDataFolder failure(const std::string& what, const std::filesystem::path& path) {
    return refused(what + " " + path.string() + ": " + std::strerror(errno));
}

} // namespace

PreparedDataFolder preparePrivateDataFolder(const std::filesystem::path& folder) {
    // The parents are ordinary folders; only the data folder itself is private.
    if (folder.has_parent_path()) {
        std::error_code error;
        // The error is dropped because mkdir below fails too when the parent is missing, and
        // reports it.
        std::filesystem::create_directories(folder.parent_path(), error);
    }
    const bool created = ::mkdir(folder.c_str(), 0700) == 0;
    if (!created && errno != EEXIST) {
        return failure("cannot create the data folder", folder);
    }
    struct stat folderState {};
    // EEXIST also comes for a plain file at this path, which is turned away here. stat follows
    // links, so a link to a folder is accepted.
    if (::stat(folder.c_str(), &folderState) != 0 || !S_ISDIR(folderState.st_mode)) {
        return refused("the data folder " + folder.string() + " is not a folder");
    }
    // Root owns /tmp, so ownership alone would let a run as root close it to everyone; the sticky
    // bit rules it out.
    const bool ours = folderState.st_uid == ::geteuid() && (folderState.st_mode & S_ISVTX) == 0;
    const bool holdsStore = std::filesystem::exists(folder / "store.sqlite");
    // A folder just created is checked as well, since the umask can take bits away from the 0700
    // given to mkdir.
    if ((created || (ours && holdsStore)) && (folderState.st_mode & 0777) != 0700 &&
        ::chmod(folder.c_str(), 0700) != 0) {
        return failure("cannot make private the data folder", folder);
    }
    PreparedDataFolder prepared;
    std::vector<std::filesystem::path> logs;
    for (const char* name : kLogs) {
        logs.push_back(folder / name);
    }
    prepared.setAside = platform::setAsideOddFiles(logs, true).moved;
    for (const char* name : kKept) {
        const auto file = folder / name;
        struct stat fileState {};
        // Symbolic links are left alone: their target is not necessarily ours.
        if (::lstat(file.c_str(), &fileState) != 0 || !S_ISREG(fileState.st_mode)) {
            continue;
        }
        const bool store = std::string_view(name).starts_with("store.sqlite");
        if (store && fileState.st_uid != ::geteuid()) {
            prepared.storeOnlyRead = true; // another user's: neither changed nor written
            continue;
        }
        if ((fileState.st_mode & 0777) != 0600 && ::chmod(file.c_str(), 0600) != 0) {
            // Must come before the general EROFS case below, which would skip the file without
            // marking the store read-only.
            if (store && (errno == EROFS || errno == EPERM)) {
                prepared.storeOnlyRead = true;
                continue;
            }
            if (errno == EROFS) {
                continue; // a write-protected disk: nothing more is written there either
            }
            return failure("cannot make private", file);
        }
    }
    for (const char* name : kCreated) {
        const auto file = folder / name;
        platform::Descriptor descriptor;
        // Without O_TRUNC the flags do not ask to empty an existing file. A failure is not
        // reported as a problem of the folder.
        static_cast<void>(platform::openRegular(file, O_WRONLY | O_CREAT, descriptor));
    }
    return prepared;
}

} // namespace quarvel::app
