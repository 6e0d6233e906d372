#pragma once

#include "platform/foundation/RegularFiles.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace quarvel::app {

// Another Quarvel runs on the data folder; the address of its window, where it gave one.
struct RunningElsewhere {
    std::optional<std::string> pageUrl;
};

// One Quarvel per data folder: the start that holds the lock on the folder's lock file is the
// only one that opens the store, and it leaves the address of its window there for later starts.
// The lock ends with the process, however it ends.
class DataFolderLock {
public:
    static constexpr const char* fileName = ".quarvel.lock";

    // Takes the lock of `folder`, waiting up to `patience` for another start that holds it to
    // give its window's address (or to end). A folder where no lock file can be made (a
    // write-protected one) gives a lock that holds nothing: nothing can be written there either.
    static std::variant<DataFolderLock, RunningElsewhere> take(const std::filesystem::path& folder,
                                                               std::chrono::milliseconds patience);

    DataFolderLock(DataFolderLock&&) noexcept = default;
    DataFolderLock& operator=(DataFolderLock&&) noexcept = default;
    // Takes the address back before the lock ends.
    ~DataFolderLock();

    // The lock is held; false where the folder gave no lock file.
    bool held() const { return file_.valid(); }
    // What was moved aside from the lock file's name (a FIFO, a link) before it was made.
    const std::optional<platform::SetAsideFile>& setAside() const { return setAside_; }
    // Leaves the address of this start's window for later starts.
    void publish(const std::string& pageUrl);

private:
    DataFolderLock() = default;

    platform::Descriptor file_;
    bool writable_ = false;
    std::optional<platform::SetAsideFile> setAside_;
};

// The address another start left, when it is one of this machine's windows.
std::optional<std::string> windowAddress(const std::string& text);

} // namespace quarvel::app
