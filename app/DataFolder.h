#pragma once

#include "platform/foundation/RegularFiles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::app {

// What preparing the data folder found.
struct PreparedDataFolder {
    // Why the folder cannot be used.
    std::optional<std::string> problem;
    // A file of the store belongs to another user, or its mode cannot be changed: the store
    // cannot be kept private, so it is only read.
    bool storeOnlyRead = false;
    // Files of the app's own names (the usage log, the crash log) that were no regular files and
    // were moved aside; the store sees to its own.
    std::vector<platform::SetAsideFile> setAside;
};

// Makes the data folder private to the person running Quarvel: the folder 0700, the files Quarvel
// keeps there 0600, created so before anything writes them (SQLite gives its journal files the
// store's mode). Existing files are tightened. An existing folder is tightened only when it is
// already Quarvel's (it holds the store), belongs to this user and is no shared sticky folder.
// Nothing is opened there but regular files, never through a link and never waiting on a FIFO.
PreparedDataFolder preparePrivateDataFolder(const std::filesystem::path& folder);

} // namespace quarvel::app
