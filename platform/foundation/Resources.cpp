/*
 * Finds files under one resources folder and hands out their paths or bytes. Reading contents and
 * looking up images both build on the same path lookup, which refuses names that could lead out of
 * the folder and files that do not exist. The root is worked out on first use unless one has been
 * set, and a mutex guards it. Anything not found is an empty optional.
 */
#include "platform/foundation/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

namespace quarvel::platform {

namespace {

namespace fs = std::filesystem;

// The error_code overload turns a failed lookup into false where the other one would throw.
bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Follows symbolic links, so a link to a regular file counts, unlike the function of the same name
// in RegularFiles.h.
bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// On Linux, /proc/self/exe links to the running program, so the result does not depend on the
// working directory.
std::optional<fs::path> executableFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) {
        return std::nullopt;
    }
    return executable.parent_path();
}

} // namespace

Resources& Resources::shared() {
    static Resources resources;
    return resources;
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path Resources::defaultRoot() {
    if (const auto start = executableFolder()) {
        // Climbs from the program's folder, and the nearest match wins: for /opt/app/bin/tool it
        // tries /opt/app/bin/resources, /opt/app/resources, /opt/resources, then /resources.
        for (fs::path folder = *start;; folder = folder.parent_path()) {
            const fs::path candidate = folder / "resources";
            if (isDirectory(candidate)) {
                return candidate;
            }
            // The top folder is its own parent; without this test the climb would never end.
            if (folder == folder.parent_path()) {
                break;
            }
        }
    }
    // The source folder fixed at build time is the last resort, returned without a check that it
    // exists.
    return fs::path(QUARVEL_SOURCE_DIR "/resources");
}

// Returns a copy, so the caller's path stays valid when setRoot() runs later. The search happens
// under the lock, so concurrent first calls do it once.
std::filesystem::path Resources::root() const {
    const std::lock_guard lock(mutex_);
    if (!root_) {
        root_ = defaultRoot();
    }
    return *root_;
}

void Resources::setRoot(std::filesystem::path root) {
    const std::lock_guard lock(mutex_);
    root_ = std::move(root);
    // Raised after the new root is stored, so whoever sees the new count and then calls root()
    // gets this root or a later one.
    rootChanges_.fetch_add(1, std::memory_order_release);
}

// Accepts a single path component only: "a/b", "..", ".hidden" and even "a..b" are refused, while
// "icon.small" passes.
bool Resources::isPlainName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path>
Resources::path(std::string_view name, std::string_view extension, std::string_view folder) const {
    // "svg" and ".svg" mean the same.
    if (!extension.empty() && extension.front() == '.') {
        extension.remove_prefix(1);
    }
    // An empty extension or folder means there is none; an empty name is refused.
    if (!isPlainName(name) || (!extension.empty() && !isPlainName(extension)) ||
        (!folder.empty() && !isPlainName(folder))) {
        return std::nullopt;
    }
    std::string fileName(name);
    if (!extension.empty()) {
        fileName.append(".").append(extension);
    }
    fs::path result = root();
    if (!folder.empty()) {
        result /= fs::path(std::string(folder));
    }
    result /= fs::path(fileName);
    if (!isRegularFile(result)) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> Resources::contents(std::string_view name, std::string_view extension,
                                               std::string_view folder) const {
    const auto file = path(name, extension, folder);
    if (!file) {
        return std::nullopt;
    }
    std::ifstream stream(*file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    // An empty file gives an empty string, which differs from the empty optional of a failed read.
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::filesystem::path> Resources::image(std::string_view name) const {
    if (auto svg = path(name, "svg", "images")) {
        return svg;
    }
    if (auto png = path(name, "png", "images")) {
        return png;
    }
    // path() gives the same empty answer for a bad name as for a missing file, so the name is
    // checked again before it is joined to sub-folder paths.
    if (!isPlainName(name)) {
        return std::nullopt;
    }
    // Images may be grouped in sub-folders of images/, one level deep, looked at in name order.
    std::error_code error;
    std::vector<fs::path> folders;
    // A missing images folder sets the error and gives no entries, so the search simply finds
    // nothing.
    for (const auto& entry : fs::directory_iterator(root() / "images", error)) {
        if (entry.is_directory(error) && isPlainName(entry.path().filename().string())) {
            folders.push_back(entry.path());
        }
    }
    std::sort(folders.begin(), folders.end());
    // The extension is the outer loop, so an SVG in any sub-folder wins over a PNG: b/logo.svg is
    // chosen before a/logo.png.
    for (const char* extension : {".svg", ".png"}) {
        for (const auto& folder : folders) {
            auto candidate = folder / (std::string(name) + extension);
            if (isRegularFile(candidate)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

} // namespace quarvel::platform
