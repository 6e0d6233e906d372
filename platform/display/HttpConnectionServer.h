#pragma once

#include "platform/display/RequestHead.h"

#include <chrono>
#include <cstddef>
#include <httplib.h>
#include <memory>

namespace quarvel::display {

struct ConnectionLimits {
    HeadLimits head;
    std::chrono::milliseconds headTimeout{10'000};  // from a request's first byte to its blank line
    std::chrono::milliseconds idleTimeout{60'000};  // a connection without a request
    std::chrono::milliseconds bodyTimeout{30'000};  // reading one request's body
    std::chrono::milliseconds writeTimeout{5'000};  // a client that does not take the answer
    std::chrono::milliseconds lingerTimeout{2'000}; // reading on after a closing answer
    std::size_t maxConnections = 256;               // beyond, the longest-waiting one is closed
    std::size_t workers = 12;
};

// What every accepted socket gets: answers leave at once (TCP_NODELAY, so they do not wait for
// the client's delayed ACK) and the socket is not inherited by a launched browser.
void prepareAcceptedSocket(int sock);

// An HTTP server whose connections wait for their requests outside the worker pool. One thread
// gathers the request heads of all connections, under a deadline and a size limit, and hands a
// connection to a worker only once a complete and well-framed head has arrived; between requests
// the connection goes back to that thread. So slow, idle or flooding clients never hold a worker,
// whatever they send before the request guard could look at them. After each answer the next
// request must start exactly where the declared body ended, or the connection is closed.
// Accepted sockets send at once (TCP_NODELAY): answers do not wait for the client's ACK.
class HttpConnectionServer : public httplib::Server {
public:
    explicit HttpConnectionServer(ConnectionLimits limits);
    ~HttpConnectionServer() override;
    HttpConnectionServer(const HttpConnectionServer&) = delete;
    HttpConnectionServer& operator=(const HttpConnectionServer&) = delete;

    // After binding: lets many clients connect at once. The library listens with a backlog of 5,
    // and a full backlog delays a connecting page by a second or more.
    void widenBacklog();
    // Ends every connection and the threads; call after stop().
    void closeConnections();

    // For a handler, about the connection its worker thread is answering:
    // the client has closed it (a long answer can end early),
    bool clientGone() const;
    // and no further request is read from it after this answer.
    void closeAfterResponse();

private:
    bool process_and_close_socket(socket_t sock) override;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quarvel::display
