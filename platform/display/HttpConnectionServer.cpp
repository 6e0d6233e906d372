#include "platform/display/HttpConnectionServer.h"

#include "platform/display/ServedConnection.h"

#include <algorithm>
#include <arpa/inet.h>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <limits>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quarvel::display {
namespace {

using Clock = std::chrono::steady_clock;

// The listening thread only hands each accepted socket over; it never waits on a client.
class InlineTaskQueue : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

// A connection between requests: what has arrived of the next request head.
struct Waiting {
    int fd = -1;
    std::string buffer;
    Clock::time_point since;     // waiting for a request since
    Clock::time_point firstByte; // of the request head, when buffer is not empty
};

// A connection that was answered and is ending: what the client still sends is read and dropped
// for a while, so that it reads the answer instead of a reset (the kernel resets a connection that
// is closed with unread bytes, and the client may lose the answer with it).
struct Lingering {
    int fd = -1;
    Clock::time_point until;
    std::size_t budget = 0; // bytes still to drop before giving up
};

// A connection with a complete request head, for a worker.
struct Ready {
    int fd = -1;
    std::string buffer; // starts with the head; may hold the start of the body
    RequestHead head;
};

// Answers a refused head and ends the connection; the client may have gone already.
void refuse(int fd, int status, std::string_view reason) {
    const std::string body = std::string(reason) + "\n";
    const std::string answer = "HTTP/1.1 " + std::to_string(status) + " " +
                               (status == 431   ? "Request Header Fields Too Large"
                                : status == 413 ? "Content Too Large"
                                : status == 408 ? "Request Timeout"
                                                : "Bad Request") +
                               "\r\nConnection: close\r\nContent-Type: text/plain; "
                               "charset=utf-8\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n" + body;
    (void)::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void dropLeadingLineEnds(std::string& buffer) {
    std::size_t skip = 0;
    while (skip + 1 < buffer.size() && buffer[skip] == '\r' && buffer[skip + 1] == '\n') {
        skip += 2;
    }
    buffer.erase(0, skip);
}

} // namespace

struct HttpConnectionServer::Impl {
    Impl(HttpConnectionServer& s, ConnectionLimits l) : server(s), limits(l) {}

    HttpConnectionServer& server;
    ConnectionLimits limits;

    std::mutex mutex;
    std::condition_variable readyChanged;
    std::deque<Ready> ready;
    std::deque<Waiting> arrivals; // new or answered connections for the head reader
    std::deque<int> endings;      // answered connections to close after lingering
    std::set<int> open;           // every connection not yet closed
    std::map<std::thread::id, ServedConnection*> serving;
    bool stopping = false;

    int wakeRead = -1;
    int wakeWrite = -1;
    std::thread headReader;
    std::vector<std::thread> workers;

    void start();
    void finish();
    void wake() const;
    void close(int fd);
    void hand(Waiting waiting);
    // Ends a connection after its last answer was sent: no more is sent, what arrives is dropped
    // until the client closes, the budget is spent or lingerTimeout passes; then it is closed.
    void lingerThenClose(int fd);
    // Drops what a lingering connection sent; false when it is to be closed now.
    static bool drain(Lingering& lingering);

    void readHeads();
    // Reads what a waiting connection sent; false when it is done with.
    bool receive(Waiting& waiting);
    // Looks at a waiting connection's buffer; false when it has left the waiting list.
    bool examine(Waiting& waiting);
    void work();
    void serve(Ready connection);
    std::string bodyTooLarge() const {
        return "the request body is larger than " + std::to_string(server.payload_max_length_) +
               " bytes";
    }
};

void HttpConnectionServer::Impl::start() {
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
    headReader = std::thread([this] { readHeads(); });
    for (std::size_t i = 0; i < std::max<std::size_t>(1, limits.workers); ++i) {
        workers.emplace_back([this] { work(); });
    }
}

void HttpConnectionServer::Impl::finish() {
    {
        std::lock_guard lock(mutex);
        if (stopping) {
            return;
        }
        stopping = true;
        // Wakes every worker blocked on its client; the owner still closes the socket.
        for (const int fd : open) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    readyChanged.notify_all();
    wake();
    if (headReader.joinable()) {
        headReader.join();
    }
    for (auto& worker : workers) {
        worker.join();
    }
    workers.clear();
    std::lock_guard lock(mutex);
    for (auto& connection : ready) {
        ::close(connection.fd);
    }
    for (auto& waiting : arrivals) {
        ::close(waiting.fd);
    }
    for (const int fd : endings) {
        ::close(fd);
    }
    ready.clear();
    arrivals.clear();
    endings.clear();
    open.clear();
    if (wakeRead >= 0) {
        ::close(wakeRead);
        ::close(wakeWrite);
        wakeRead = wakeWrite = -1;
    }
}

void HttpConnectionServer::Impl::wake() const {
    if (wakeWrite >= 0) {
        const char byte = 1;
        (void)!::write(wakeWrite, &byte, 1);
    }
}

void HttpConnectionServer::Impl::close(int fd) {
    {
        std::lock_guard lock(mutex);
        open.erase(fd);
    }
    ::close(fd);
}

void HttpConnectionServer::Impl::hand(Waiting waiting) {
    {
        std::lock_guard lock(mutex);
        if (!stopping) {
            arrivals.push_back(std::move(waiting));
            waiting.fd = -1;
        }
    }
    if (waiting.fd >= 0) {
        close(waiting.fd);
        return;
    }
    wake();
}

void HttpConnectionServer::Impl::lingerThenClose(int fd) {
    ::shutdown(fd, SHUT_WR);
    {
        std::lock_guard lock(mutex);
        if (!stopping) {
            endings.push_back(fd);
            fd = -1;
        }
    }
    if (fd >= 0) {
        close(fd);
        return;
    }
    wake();
}

bool HttpConnectionServer::Impl::drain(Lingering& lingering) {
    char sink[65536];
    // A bounded share per round, so one fast sender cannot hold up the other connections.
    for (int round = 0; round < 16 && lingering.budget > 0; ++round) {
        const auto received =
            ::recv(lingering.fd, sink, std::min(sizeof sink, lingering.budget), MSG_DONTWAIT);
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            return true;
        }
        if (received <= 0) {
            return false;
        }
        lingering.budget -= static_cast<std::size_t>(received);
    }
    return lingering.budget > 0;
}

bool HttpConnectionServer::Impl::receive(Waiting& waiting) {
    const std::size_t room =
        limits.head.maxBytes + 1 - std::min(waiting.buffer.size(), limits.head.maxBytes);
    char chunk[4096];
    const auto received = ::recv(waiting.fd, chunk, std::min(room, sizeof chunk), MSG_DONTWAIT);
    if (received == 0 ||
        (received < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        close(waiting.fd);
        return false;
    }
    if (received > 0) {
        if (waiting.buffer.empty()) {
            waiting.firstByte = Clock::now();
        }
        waiting.buffer.append(chunk, static_cast<std::size_t>(received));
    }
    return true;
}

bool HttpConnectionServer::Impl::examine(Waiting& waiting) {
    dropLeadingLineEnds(waiting.buffer);
    if (waiting.buffer.empty()) {
        return true;
    }
    auto head = scanRequestHead(waiting.buffer, limits.head);
    switch (head.status) {
    case HeadStatus::Incomplete:
        return true;
    case HeadStatus::TooLarge:
        refuse(waiting.fd, 431, head.problem);
        lingerThenClose(waiting.fd);
        return false;
    case HeadStatus::Malformed:
        refuse(waiting.fd, 400, head.problem);
        lingerThenClose(waiting.fd);
        return false;
    case HeadStatus::Complete:
        break;
    }
    // Refused before a byte of the body is read; the client need not send it.
    if (!head.chunked && head.contentLength > server.payload_max_length_) {
        refuse(waiting.fd, 413, bodyTooLarge());
        lingerThenClose(waiting.fd);
        return false;
    }
    {
        std::lock_guard lock(mutex);
        ready.push_back({waiting.fd, std::move(waiting.buffer), std::move(head)});
    }
    readyChanged.notify_one();
    return false;
}

void HttpConnectionServer::Impl::readHeads() {
    std::vector<Waiting> waiting;
    std::vector<Lingering> lingering;
    std::vector<pollfd> polled;
    for (;;) {
        std::deque<Waiting> arrived;
        std::deque<int> ending;
        {
            std::lock_guard lock(mutex);
            if (stopping) {
                break;
            }
            arrived.swap(arrivals);
            ending.swap(endings);
        }
        // Enough for a client that sends the whole of a refused body before it reads the answer.
        constexpr auto most = std::numeric_limits<std::size_t>::max();
        const std::size_t budget = server.payload_max_length_ > most - limits.head.maxBytes
                                       ? most
                                       : server.payload_max_length_ + limits.head.maxBytes;
        for (const int fd : ending) {
            lingering.push_back({fd, Clock::now() + limits.lingerTimeout, budget});
        }
        for (auto& connection : arrived) {
            connection.since = Clock::now();
            connection.firstByte = connection.since;
            // An answered connection may hold the next request already (pipelining).
            if (examine(connection)) {
                waiting.push_back(std::move(connection));
            }
        }
        // Too many connections: the one that waited longest makes room.
        std::size_t total = 0;
        {
            std::lock_guard lock(mutex);
            total = open.size();
        }
        while (total > limits.maxConnections && !waiting.empty()) {
            const auto oldest = std::min_element(
                waiting.begin(), waiting.end(),
                [](const Waiting& a, const Waiting& b) { return a.since < b.since; });
            close(oldest->fd);
            waiting.erase(oldest);
            --total;
        }

        const auto now = Clock::now();
        auto next = Clock::time_point::max();
        std::erase_if(waiting, [&](Waiting& connection) {
            const bool idle = connection.buffer.empty();
            const auto deadline = idle ? connection.since + limits.idleTimeout
                                       : connection.firstByte + limits.headTimeout;
            if (deadline <= now) {
                if (idle) {
                    close(connection.fd);
                } else {
                    refuse(connection.fd, 408, "the request head came too slowly");
                    lingerThenClose(connection.fd);
                }
                return true;
            }
            next = std::min(next, deadline);
            return false;
        });
        std::erase_if(lingering, [&](const Lingering& connection) {
            if (connection.until <= now) {
                close(connection.fd);
                return true;
            }
            next = std::min(next, connection.until);
            return false;
        });

        polled.clear();
        polled.push_back({wakeRead, POLLIN, 0});
        for (const auto& connection : waiting) {
            polled.push_back({connection.fd, POLLIN, 0});
        }
        for (const auto& connection : lingering) {
            polled.push_back({connection.fd, POLLIN, 0});
        }
        int timeout = -1;
        if (next != Clock::time_point::max()) {
            timeout =
                static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
        }
        if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) {
            break;
        }
        if (polled[0].revents != 0) {
            char sink[64];
            while (::read(wakeRead, sink, sizeof sink) > 0) {
            }
        }
        // polled[1 + waiting.size() + i] belongs to lingering[i], polled[i + 1] to waiting[i];
        // walk backwards so erasing keeps the pairing.
        for (std::size_t i = lingering.size(); i-- > 0;) {
            if (polled[1 + waiting.size() + i].revents != 0 && !drain(lingering[i])) {
                close(lingering[i].fd);
                lingering.erase(lingering.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        for (std::size_t i = waiting.size(); i-- > 0;) {
            if (polled[i + 1].revents == 0) {
                continue;
            }
            if (!receive(waiting[i]) || !examine(waiting[i])) {
                waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    for (auto& connection : waiting) {
        close(connection.fd);
    }
    for (auto& connection : lingering) {
        close(connection.fd);
    }
}

void HttpConnectionServer::Impl::work() {
    for (;;) {
        Ready connection;
        {
            std::unique_lock lock(mutex);
            readyChanged.wait(lock, [this] { return stopping || !ready.empty(); });
            if (stopping) {
                return;
            }
            connection = std::move(ready.front());
            ready.pop_front();
        }
        serve(std::move(connection));
    }
}

void HttpConnectionServer::Impl::serve(Ready connection) {
    ServedConnection served(connection.fd, std::move(connection.buffer),
                            Clock::now() + limits.bodyTimeout, limits.writeTimeout);
    // A chunked body's end is only known to the library, so such a connection is not reused,
    // and the library may read no more of it than the largest body.
    const bool closeAfter = connection.head.chunked;
    if (closeAfter) {
        served.limitReading(connection.head.headBytes + server.payload_max_length_);
    }
    {
        std::lock_guard lock(mutex);
        serving[std::this_thread::get_id()] = &served;
    }
    bool clientClosed = false;
    const bool answered = server.process_request(served, closeAfter, clientClosed, nullptr);
    bool stop = false;
    {
        std::lock_guard lock(mutex);
        serving.erase(std::this_thread::get_id());
        stop = stopping;
    }
    // The next request must start right after this one's body; a refused request whose body
    // was never read would otherwise be read as a request of its own.
    const bool framed =
        served.consumed() == connection.head.headBytes + connection.head.contentLength;
    if (served.readLimitReached()) {
        refuse(connection.fd, 413, bodyTooLarge());
    }
    if (stop) {
        close(connection.fd);
        return;
    }
    if (!answered || closeAfter || clientClosed || served.closeRequested() || !framed) {
        lingerThenClose(connection.fd);
        return;
    }
    Waiting next;
    next.fd = connection.fd;
    next.buffer = served.takeUnread();
    hand(std::move(next));
}

HttpConnectionServer::HttpConnectionServer(ConnectionLimits limits)
    : impl_(std::make_unique<Impl>(*this, limits)) {
    new_task_queue = [] { return new InlineTaskQueue; };
    set_keep_alive_timeout(
        std::max<time_t>(1, static_cast<time_t>(limits.idleTimeout.count() / 1000)));
    impl_->start();
}

HttpConnectionServer::~HttpConnectionServer() {
    closeConnections();
}

void HttpConnectionServer::widenBacklog() {
    const socket_t listening = svr_sock_;
    if (listening != INVALID_SOCKET) {
        ::listen(listening, SOMAXCONN);
    }
}

void HttpConnectionServer::closeConnections() {
    impl_->finish();
}

void prepareAcceptedSocket(int sock) {
    const int yes = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    ::fcntl(sock, F_SETFD, FD_CLOEXEC);
}

bool HttpConnectionServer::process_and_close_socket(socket_t sock) {
    prepareAcceptedSocket(sock);
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping) {
            ::close(sock);
            return false;
        }
        impl_->open.insert(sock);
    }
    Waiting waiting;
    waiting.fd = sock;
    impl_->hand(std::move(waiting));
    return true;
}

bool HttpConnectionServer::clientGone() const {
    std::lock_guard lock(impl_->mutex);
    const auto found = impl_->serving.find(std::this_thread::get_id());
    return found == impl_->serving.end() || found->second->peerClosed();
}

void HttpConnectionServer::closeAfterResponse() {
    std::lock_guard lock(impl_->mutex);
    const auto found = impl_->serving.find(std::this_thread::get_id());
    if (found != impl_->serving.end()) {
        found->second->requestClose();
    }
}

} // namespace quarvel::display
