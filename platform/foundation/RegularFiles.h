#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace quarvel::platform {

// Closes a descriptor when the scope ends.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Opens `path` only when it is a regular file (or, with O_CREAT, creates one 0600): never through
// a symbolic link, and never waiting on a FIFO or a device. The descriptor is closed on exec.
// Anything else at the name fails with ELOOP, ENXIO or EINVAL.
std::error_code openRegular(const std::filesystem::path& path, int flags, Descriptor& opened);

// A regular file is at `path` itself (not through a link).
bool isRegularFile(const std::filesystem::path& path);

// What is at `path` when it is there but no regular file ("a FIFO", "a symbolic link", "a
// folder", "a device", "a socket"); empty when it is a regular file or not there.
std::optional<std::string> oddKind(const std::filesystem::path& path);

// Something at a name the app uses that was no regular file, and the name it was moved to.
struct SetAsideFile {
    std::filesystem::path from;
    std::filesystem::path to;
    std::string kind;

    bool operator==(const SetAsideFile&) const = default;
};

// What setAsideOddFiles() did.
struct SetAside {
    std::vector<SetAsideFile> moved;
    // Odd files that could not be moved (their `to` is empty), with why.
    std::vector<std::pair<SetAsideFile, std::error_code>> stuck;
};

// Moves what is at each of `paths` aside, in its own folder, when it is no regular file (a
// folder only where `folders` is set): as "<name>.set-aside-<UTC time>", never over another
// name, never following a link, so that nothing the app opens there blocks it or leads out of
// the folder.
SetAside setAsideOddFiles(const std::vector<std::filesystem::path>& paths, bool folders);

// Renames without ever replacing an existing name.
std::error_code renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// The terminal line that tells of a file set aside.
std::string setAsideLine(const SetAsideFile& moved);

// The time of now as it names files: "20260131T235959Z".
std::string utcFileStamp();

} // namespace quarvel::platform
