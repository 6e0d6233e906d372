#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace quarvel::bench {

// A private temporary folder, removed when the benchmark ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("quarvel-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The store file the app would keep there.
    std::filesystem::path storeFile() const { return path_ / "store.sqlite"; }

private:
    std::filesystem::path path_;
};

} // namespace quarvel::bench
