#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

namespace quarvel::platform {

struct HttpResponse {
    int status = 0;
    std::string body;
};

enum class HttpErrorKind {
    InvalidUrl,       // not an http(s) URL this client can reach
    ConnectionFailed, // no connection: refused, unknown host, unreachable network
    Timeout,          // no complete answer within the timeout
    TooLarge,         // the body is larger than the cap
    Tls,              // secure connection or certificate check failed
    Transfer,         // the connection broke while sending or receiving
};

struct HttpError {
    HttpErrorKind kind;
    std::string message;
};

using HttpResult = std::variant<HttpResponse, HttpError>;

struct HttpOptions {
    std::chrono::milliseconds timeout{10'000}; // for the whole request
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
};

// Plain GET requests over http and https. Redirects are not followed: a 3xx is an answer.
class HttpClient {
public:
    explicit HttpClient(HttpOptions options = {});
    // Waits for requests still running; their completions run before it returns.
    ~HttpClient();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResult get(std::string_view url) const;

    // Any HTTP answer counts, whatever its status; only a missing answer does not.
    bool isReachable(std::string_view url) const;

    // Run the request on a background thread and call completion there; the caller hops to its
    // own queue.
    void getAsync(std::string url, std::function<void(HttpResult)> completion);
    void isReachableAsync(std::string url, std::function<void(bool)> completion);

    const HttpOptions& options() const { return options_; }

private:
    struct Worker;
    void start(std::function<void()> work);

    HttpOptions options_;
    std::mutex mutex_;
    std::list<Worker> workers_;
};

} // namespace quarvel::platform
