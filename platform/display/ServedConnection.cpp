/*
 * Carries one served request over a socket, with deadlines on waiting and a cap on the bytes read.
 * Reads first hand out the bytes received before this object was made, then go to the socket. Both
 * sources count towards the same read limit, and passing it changes what write() does. waitFor()
 * is the shared wait: reads run against one fixed deadline, while each write gets a fresh timeout.
 */
#include "platform/display/ServedConnection.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace quarvel::display {
namespace {

using Clock = std::chrono::steady_clock;

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    // For another address family the text stays empty and the port keeps the caller's value.
    ip = text;
}

} // namespace

ServedConnection::ServedConnection(int fd, std::string received, Clock::time_point readDeadline,
                                   std::chrono::milliseconds writeTimeout)
    : fd_(fd), received_(std::move(received)), readDeadline_(readDeadline),
      writeTimeout_(writeTimeout) {}

bool ServedConnection::waitFor(short events, Clock::time_point deadline) const {
    for (;;) {
        // Rounded up, so a remaining 0.4 ms waits 1 ms instead of polling with 0. It is computed
        // again on each turn, so an interrupting signal does not extend the deadline.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd polled{fd_, events, 0};
        const int ready = ::poll(&polled, 1, static_cast<int>(std::max<long long>(0, left)));
        if (ready > 0) {
            // A hang-up counts as ready, which lets read() go on to recv() and see the end of the
            // stream.
            return (polled.revents & (events | POLLHUP)) != 0 && (polled.revents & POLLERR) == 0;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool ServedConnection::is_readable() const {
    // Bytes already received are invisible to poll(), so they are checked first.
    return offset_ < received_.size() || waitFor(POLLIN, readDeadline_);
}

bool ServedConnection::is_writable() const {
    return waitFor(POLLOUT, Clock::now() + writeTimeout_);
}

ssize_t ServedConnection::read(char* ptr, std::size_t size) {
    if (consumed_ >= readLimit_) {
        readLimitReached_ = true;
        return -1;
    }
    // With a limit of 100 and 90 consumed, a read of 4096 gets at most 10 bytes; the next call
    // fails and sets readLimitReached_.
    size = std::min(size, readLimit_ - consumed_);
    if (offset_ < received_.size()) {
        const auto n = std::min(size, received_.size() - offset_);
        std::memcpy(ptr, received_.data() + offset_, n);
        offset_ += n;
        consumed_ += n;
        return static_cast<ssize_t>(n);
    }
    while (waitFor(POLLIN, readDeadline_)) {
        // Readiness can be gone by the time of the call. MSG_DONTWAIT then gives EAGAIN and the
        // loop waits again, so recv() cannot block past the deadline.
        const auto n = ::recv(fd_, ptr, size, MSG_DONTWAIT);
        if (n >= 0) {
            consumed_ += static_cast<std::size_t>(n);
            return n;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            break;
        }
    }
    return -1;
}

ssize_t ServedConnection::write(const char* ptr, std::size_t size) {
    // After the read limit is hit, output is dropped but reported as fully written, so nothing the
    // caller writes from then on reaches the peer.
    if (readLimitReached_) {
        return static_cast<ssize_t>(size);
    }
    const auto deadline = Clock::now() + writeTimeout_;
    while (waitFor(POLLOUT, deadline)) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. The count may
        // be less than size, and the caller must send the rest.
        const auto n = ::send(fd_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            return n;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            break;
        }
    }
    return -1;
}

void ServedConnection::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        addressOf(address, ip, port);
    }
}

void ServedConnection::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        addressOf(address, ip, port);
    }
}

// Hands over the early bytes that read() has not given out. Clearing both members makes a second
// call return nothing.
std::string ServedConnection::takeUnread() {
    std::string rest = received_.substr(offset_);
    received_.clear();
    offset_ = 0;
    return rest;
}

bool ServedConnection::peerClosed() const {
    pollfd polled{fd_, POLLIN | POLLRDHUP, 0};
    if (::poll(&polled, 1, 0) <= 0) {
        return false;
    }
    if ((polled.revents & (POLLERR | POLLHUP | POLLRDHUP)) != 0) {
        return true;
    }
    char byte = 0;
    // Readable with no hang-up flag means data or end of stream. Peeking tells them apart, 0 being
    // the end, and leaves the data for the next read.
    return ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

} // namespace quarvel::display
