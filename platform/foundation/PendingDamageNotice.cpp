/*
 * Saves the account of a store repair as JSON text beside the store and reads it back until it is
 * removed. Writing turns a StoreDamage into a property value, encodes it, clears the target name,
 * writes and then syncs file and folder. Reading runs the same path backwards with strict checks,
 * and yields nothing when a step fails. The writer, the reader and the removal find the file
 * through the same derived path, so they share no state in memory.
 */
#include "platform/foundation/PendingDamageNotice.h"

#include "platform/foundation/DamagedStoreCopy.h"
#include "platform/foundation/PropertyJson.h"
#include "platform/foundation/RegularFiles.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <limits>
#include <unistd.h>

namespace quarvel::platform {

namespace {

constexpr std::size_t largestNotice = 64 * 1024;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// The copy is stored by file name alone. fromValue joins it to the store's folder again, so the
// member names and kinds here must match what it reads.
PropertyValue asValue(const StoreDamage& damage) {
    PropertyArray keys(damage.recoveredKeys.begin(), damage.recoveredKeys.end());
    return PropertyDictionary{
        {"copy", damage.damagedCopy.filename().string()},
        {"recoveredKeys", std::move(keys)},
        {"leftOut", static_cast<std::int64_t>(damage.leftOutEntries)},
        {"lostElements", static_cast<std::int64_t>(damage.lostListElements)},
        {"tooLargeToSearch", damage.tooLargeToSearch},
    };
}

// A negative number is refused before the cast, which would otherwise turn -1 into the largest
// size_t.
std::optional<std::size_t> count(const PropertyValue& notice, std::string_view key) {
    const auto value = notice.read<std::int64_t>(key);
    if (!value || *value < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(*value);
}

// A missing member, or one of another kind, rejects the whole notice, so a half-read account is
// never returned. For a store "/d/prefs" and a copy named "x", the result names "/d/x".
std::optional<StoreDamage> fromValue(const std::filesystem::path& file,
                                     const PropertyValue& notice) {
    const auto copy = notice.read<std::string>("copy");
    const auto keys = notice.read<PropertyArray>("recoveredKeys");
    const auto leftOut = count(notice, "leftOut");
    const auto lost = count(notice, "lostElements");
    const auto tooLarge = notice.read<bool>("tooLargeToSearch");
    // Only a name in the store's own folder: the notice never points elsewhere.
    if (!copy || copy->empty() || *copy == "." || *copy == ".." ||
        copy->find('/') != std::string::npos || !keys || !leftOut || !lost || !tooLarge) {
        return std::nullopt;
    }
    // The fields are filled by position. The two counts have the same type here, so exchanging
    // them would still compile.
    StoreDamage damage{file.parent_path() / *copy, {}, *leftOut, *tooLarge, *lost};
    for (const auto& key : *keys) {
        const auto name = key.read<std::string>();
        if (!name) {
            return std::nullopt;
        }
        damage.recoveredKeys.push_back(*name);
    }
    return damage;
}

} // namespace

// For "prefs.json" this gives ".prefs.json.notice" in the same folder, which is why syncing that
// folder also covers the notice's name.
std::filesystem::path pendingDamageNoticeFile(const std::filesystem::path& file) {
    return file.parent_path() / ("." + file.filename().string() + ".notice");
}

std::error_code keepPendingDamageNotice(const std::filesystem::path& file,
                                        const StoreDamage& damage) {
    // Encoding comes before anything on disk is touched, so a damage that cannot be encoded leaves
    // an earlier notice as it was.
    const auto text = encodeStorageText(asValue(damage));
    if (!text) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    const auto path = pendingDamageNoticeFile(file);
    // Something else at its name (a folder, a link, a FIFO) would stop every repair.
    const auto odd = setAsideOddFiles({path}, true);
    for (const auto& moved : odd.moved) {
        std::clog << "quarvel: key-value store: " << setAsideLine(moved) << '\n';
    }
    Descriptor fd;
    if (auto error = openRegular(path, O_WRONLY | O_CREAT | O_TRUNC, fd)) {
        return error;
    }
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from `done`. A call interrupted
    // by a signal adds 0 and is tried again.
    while (done < text->size()) {
        const auto written = ::write(fd.get(), text->data() + done, text->size() - done);
        if (written < 0 && errno != EINTR) {
            return lastError();
        }
        done += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
    if (::fsync(fd.get()) != 0) {
        return lastError();
    }
    // fsync on the file covers its contents; a newly created name also needs its folder synced to
    // survive a power loss.
    return syncFolder(file.parent_path());
}

std::optional<StoreDamage> pendingDamageNotice(const std::filesystem::path& file) {
    Descriptor fd;
    if (openRegular(pendingDamageNoticeFile(file), O_RDONLY, fd)) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 4096> buffer{};
    ssize_t got = 0;
    // Zero marks the end of the file. An interrupted read appends nothing and repeats.
    while ((got = ::read(fd.get(), buffer.data(), buffer.size())) != 0) {
        if (got < 0 && errno != EINTR) {
            return std::nullopt;
        }
        text.append(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
        // Checking after each chunk keeps memory bounded: the text never grows more than one
        // buffer beyond the limit.
        if (text.size() > largestNotice) {
            return std::nullopt;
        }
    }
    const auto notice = decodeStorageText(text);
    auto damage = notice ? fromValue(file, *notice) : std::nullopt;
    // Only a copy that is there is named: the notice may have been written by hand, or the copy
    // removed since.
    if (damage && !isRegularFile(damage->damagedCopy)) {
        return std::nullopt;
    }
    return damage;
}

void forgetPendingDamageNotice(const std::filesystem::path& file) {
    // The overload with an error code does not throw for a file system error, and a notice that is
    // already gone is no error.
    std::error_code ignored;
    std::filesystem::remove(pendingDamageNoticeFile(file), ignored);
}

} // namespace quarvel::platform
