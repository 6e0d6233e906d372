#include "app/DataFolderLock.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace quarvel::app {

namespace {

constexpr std::size_t largestAddress = 1024;
constexpr auto pause = std::chrono::milliseconds(50);

std::string readAll(int fd) {
    std::array<char, largestAddress> text{};
    const auto got = ::pread(fd, text.data(), text.size(), 0);
    return got > 0 ? std::string(text.data(), static_cast<std::size_t>(got)) : std::string();
}

} // namespace

std::optional<std::string> windowAddress(const std::string& text) {
    // Only the loopback address, with a port and the plain characters of a token: a hand-written
    // file never sends the browser elsewhere.
    std::string address = text.substr(0, text.find('\n'));
    constexpr std::string_view prefix = "http://127.0.0.1:";
    if (!address.starts_with(prefix) || address.size() > largestAddress) {
        return std::nullopt;
    }
    const auto rest = std::string_view(address).substr(prefix.size());
    const auto portEnd = rest.find_first_not_of("0123456789");
    const bool plain = std::all_of(rest.begin(), rest.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && (std::isalnum(byte) != 0 ||
                               std::string_view("/?=&-_.~%").find(c) != std::string_view::npos);
    });
    if (portEnd == 0 || portEnd > 5 ||
        (portEnd != std::string_view::npos && rest[portEnd] != '/') || !plain) {
        return std::nullopt;
    }
    return address;
}

std::variant<DataFolderLock, RunningElsewhere>
DataFolderLock::take(const std::filesystem::path& folder, std::chrono::milliseconds patience) {
    const auto path = folder / fileName;
    DataFolderLock lock;
    // Something else at its name would be followed or waited on.
    auto odd = platform::setAsideOddFiles({path}, true);
    if (!odd.moved.empty()) {
        lock.setAside_ = odd.moved.front();
    }
    lock.writable_ = !platform::openRegular(path, O_RDWR | O_CREAT, lock.file_);
    if (!lock.writable_ && platform::openRegular(path, O_RDONLY, lock.file_)) {
        return lock; // a write-protected folder without a lock file: nothing to hold
    }
    const auto giveUpAt = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(lock.file_.get(), LOCK_EX | LOCK_NB) == 0) {
            if (lock.writable_) {
                // An address left by a start that was killed is no window now.
                static_cast<void>(::ftruncate(lock.file_.get(), 0));
            }
            return lock;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            lock.file_ = platform::Descriptor();
            return lock;
        }
        // The holder truncates when it takes the lock, so what is read now is its own.
        if (auto address = windowAddress(readAll(lock.file_.get()))) {
            return RunningElsewhere{std::move(address)};
        }
        if (std::chrono::steady_clock::now() >= giveUpAt) {
            return RunningElsewhere{};
        }
        std::this_thread::sleep_for(pause);
    }
}

DataFolderLock::~DataFolderLock() {
    if (file_.valid() && writable_) {
        static_cast<void>(::ftruncate(file_.get(), 0));
    }
}

void DataFolderLock::publish(const std::string& pageUrl) {
    if (!file_.valid() || !writable_) {
        return;
    }
    const std::string text = pageUrl + "\n";
    if (::ftruncate(file_.get(), 0) == 0) {
        static_cast<void>(::pwrite(file_.get(), text.data(), text.size(), 0));
    }
}

} // namespace quarvel::app
