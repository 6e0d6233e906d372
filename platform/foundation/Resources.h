#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quarvel::platform {

// The files the application ships (catalogues, string tables, images), found by plain file name
// under one root folder. Names never leave the root: a name is a single file name, not a path.
class Resources {
public:
    // The application's resources; its root is found next to the executable on first use.
    static Resources& shared();

    Resources() = default;
    explicit Resources(std::filesystem::path root);

    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    std::filesystem::path root() const;
    void setRoot(std::filesystem::path root);
    // How often the root was set: a reader that keeps what it read under one root knows it
    // current without copying the root's path.
    std::uint64_t rootChanges() const { return rootChanges_.load(std::memory_order_acquire); }

    // The regular file <root>[/<folder>]/<name>.<extension>, or nothing when it is absent or any
    // part is not a plain name. An empty extension means the file name is just <name>.
    std::optional<std::filesystem::path> path(std::string_view name, std::string_view extension,
                                              std::string_view folder = {}) const;

    // The whole file as bytes, or nothing when it is absent or unreadable.
    std::optional<std::string> contents(std::string_view name, std::string_view extension,
                                        std::string_view folder = {}) const;

    // images/<name>.svg, else images/<name>.png, else the same in a sub-folder of images/.
    std::optional<std::filesystem::path> image(std::string_view name) const;

    // A single file name: not empty, no path separators, no NUL, not starting with '.'.
    static bool isPlainName(std::string_view name);

    // Walks up from the executable's folder for a "resources" folder; falls back to the
    // source tree's resources.
    static std::filesystem::path defaultRoot();

private:
    mutable std::mutex mutex_;
    mutable std::optional<std::filesystem::path> root_;
    std::atomic<std::uint64_t> rootChanges_{0};
};

} // namespace quarvel::platform
