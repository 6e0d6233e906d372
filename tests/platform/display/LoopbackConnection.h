#pragma once

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace quarvel::testsupport {

// A client socket on 127.0.0.1 that says exactly what a test wants, byte for byte, and sends at
// once, as a browser's does. Every read gives up after three seconds.
class LoopbackConnection {
public:
    explicit LoopbackConnection(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const int yes = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        timeval timeout{3, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    }
    ~LoopbackConnection() { ::close(fd_); }
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    bool connected() const { return connected_; }

    bool send(std::string_view bytes) const {
        while (!bytes.empty()) {
            const auto sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Appends what arrives to buffer(); false when the connection ended or nothing came in time.
    bool receive() {
        char chunk[65536];
        const auto received = ::recv(fd_, chunk, sizeof chunk, 0);
        if (received > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(received));
            return true;
        }
        closed_ = received == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        return false;
    }
    std::string& buffer() { return buffer_; }
    // The server ended the connection (seen by the last read).
    bool closed() const { return closed_; }

    // Takes what arrived until `text` was among it (or the connection ended, or time ran out).
    std::string readUntil(std::string_view text) {
        while (buffer_.find(text) == std::string::npos && receive()) {
        }
        return take();
    }
    // Takes everything until the server closes the connection or `limit` passes.
    std::string readUntilClosed(std::chrono::milliseconds limit = std::chrono::seconds(3)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        closed_ = false;
        while (!closed_ && std::chrono::steady_clock::now() < end) {
            receive();
        }
        return take();
    }
    // Reads one answer: its head and a body of Content-Length bytes.
    bool readAnswer() {
        for (;;) {
            const auto headEnd = buffer_.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                std::size_t length = 0;
                if (const auto at = buffer_.find("Content-Length: "); at < headEnd) {
                    length = std::stoul(buffer_.substr(at + 16));
                }
                if (buffer_.size() >= headEnd + 4 + length) {
                    buffer_.erase(0, headEnd + 4 + length);
                    return true;
                }
            }
            if (!receive()) {
                return false;
            }
        }
    }

private:
    std::string take() {
        std::string all;
        all.swap(buffer_);
        return all;
    }

    int fd_;
    bool connected_ = false;
    bool closed_ = false;
    std::string buffer_;
};

} // namespace quarvel::testsupport
