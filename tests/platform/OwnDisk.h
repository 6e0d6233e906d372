#pragma once

// A small file system of the test's own, to fill up or write-protect: a tmpfs mounted in a mount
// namespace of the test process (each test runs in a process of its own). Needs root.

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace quarvel::platform {

class OwnDisk {
public:
    explicit OwnDisk(std::size_t bytes) {
        static const bool ownNamespace =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!ownNamespace) {
            problem_ = std::string("no mount namespace of its own: ") + std::strerror(errno);
            return;
        }
        std::string name =
            (std::filesystem::temp_directory_path() / "quarvel-disk-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) {
            problem_ = "no folder";
            return;
        }
        path_ = name;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            problem_ = std::string("no tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~OwnDisk() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
        if (!path_.empty()) {
            ::rmdir(path_.c_str());
        }
    }
    OwnDisk(const OwnDisk&) = delete;
    OwnDisk& operator=(const OwnDisk&) = delete;

    // Why it could not be made; empty when it was.
    const std::string& problem() const { return problem_; }
    const std::filesystem::path& path() const { return path_; }

    bool writeProtect() const {
        return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Takes every free byte, into a file outside what the test looks at.
    void fill() const {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const std::vector<char> block(4096, 'f');
        for (std::size_t size = block.size(); fd >= 0 && size > 0; size /= 2) {
            while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    void makeRoom() const { ::unlink(filler().c_str()); }

private:
    std::filesystem::path filler() const { return path_ / ".filler"; }

    std::filesystem::path path_;
    std::string problem_;
    bool mounted_ = false;
};

} // namespace quarvel::platform
