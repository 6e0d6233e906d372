#pragma once

#include <chrono>
#include <cstddef>
#include <httplib.h>
#include <string>

namespace quarvel::display {

// The stream the HTTP library answers one request on: it first hands out what the head reader
// already received, then reads from the socket until the request's deadline. It counts what the
// library consumed, so the server can tell where the next request starts.
class ServedConnection : public httplib::Stream {
public:
    ServedConnection(int fd, std::string received,
                     std::chrono::steady_clock::time_point readDeadline,
                     std::chrono::milliseconds writeTimeout);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, std::size_t size) override;
    ssize_t write(const char* ptr, std::size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return fd_; }

    std::size_t consumed() const { return consumed_; }
    // The library may read at most `bytes` in all; a read beyond fails, and what the library
    // then answers is not sent, so the caller can refuse the request itself.
    void limitReading(std::size_t bytes) { readLimit_ = bytes; }
    bool readLimitReached() const { return readLimitReached_; }
    // What arrived beyond this request: the start of the next one.
    std::string takeUnread();

    // The client closed its end (it will read no answer any more).
    bool peerClosed() const;
    void requestClose() { closeRequested_ = true; }
    bool closeRequested() const { return closeRequested_; }

private:
    bool waitFor(short events, std::chrono::steady_clock::time_point deadline) const;

    int fd_;
    std::string received_;
    std::size_t offset_ = 0;
    std::size_t consumed_ = 0;
    std::chrono::steady_clock::time_point readDeadline_;
    std::chrono::milliseconds writeTimeout_;
    bool closeRequested_ = false;
    std::size_t readLimit_ = static_cast<std::size_t>(-1);
    bool readLimitReached_ = false;
};

} // namespace quarvel::display
