/*
 * Performs one-shot GET requests through httplib, either on the caller's thread or on a background
 * thread of their own. Each request goes through perform, which parses the URL, sets up a fresh
 * client, collects the body under a size cap and a deadline, and turns failures into an HttpError.
 * The asynchronous calls copy what they need and hand a closure to start, which keeps the threads
 * in workers_ under mutex_. Finished threads are dropped at the next start, and the destructor
 * joins the rest.
 */
#include "platform/foundation/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <httplib.h>
#include <optional>
#include <utility>

namespace quarvel::platform {

namespace {

using Clock = std::chrono::steady_clock;

// The parts of a URL that a client needs: host carries no IPv6 brackets, port is filled in even
// when the URL names none, and path begins with "/" and keeps the query.
struct Target {
    bool secure = false;
    std::string host;
    int port = 0;
    std::string path;
};

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lowers only the bytes of text, so prefix must be given in lower case.
bool hasPrefixIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return a == asciiLower(b); });
}

std::optional<Target> parseTarget(std::string_view url) {
    // Refuses blanks, control bytes and non-ASCII bytes before anything is cut out, so no line
    // break can reach the request line. Such characters must arrive percent-encoded.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte <= 0x20 || byte >= 0x7f;
        })) {
        return std::nullopt;
    }
    Target target;
    if (hasPrefixIgnoringCase(url, "https://")) {
        target.secure = true;
        url.remove_prefix(8);
    } else if (hasPrefixIgnoringCase(url, "http://")) {
        url.remove_prefix(7);
    } else {
        return std::nullopt;
    }
    const auto authorityEnd = url.find_first_of("/?#");
    const std::string_view authority = url.substr(0, authorityEnd);
    std::string_view rest = authorityEnd == std::string_view::npos ? "" : url.substr(authorityEnd);
    rest = rest.substr(0, rest.find('#'));
    target.path = rest.empty() || rest.front() != '/' ? "/" + std::string(rest) : std::string(rest);
    if (authority.find('@') != std::string_view::npos) {
        return std::nullopt; // credentials in a URL are not supported
    }

    std::string_view host = authority;
    std::string_view port;
    // An IPv6 address contains colons itself, so the port is looked for only after the bracket:
    // "[::1]:8080" gives host "::1" and port ":8080".
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!port.empty() && port.front() != ':') {
            return std::nullopt;
        }
    } else if (const auto colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon);
        host = host.substr(0, colon);
    }
    if (host.empty()) {
        return std::nullopt;
    }
    target.host = std::string(host);
    target.port = target.secure ? 443 : 80;
    // port still starts with its colon here, so a bare "host:" is told apart from a missing port
    // and refused. The whole rest must be a number from 1 to 65535: "80x", "0" and "70000" all
    // fail.
    if (!port.empty()) {
        port.remove_prefix(1);
        int value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (port.empty() || error != std::errc{} || end != port.data() + port.size() || value < 1 ||
            value > 65535) {
            return std::nullopt;
        }
        target.port = value;
    }
    return target;
}

// The timeout test comes before the switch because a wait that ran out, or a receiver that gave up
// at the deadline, reaches this point under another httplib error and would be reported as a
// broken transfer.
HttpError errorFor(httplib::Error error, bool timedOut, std::string_view url) {
    const std::string where = " (" + std::string(url) + ")";
    if (timedOut || error == httplib::Error::ConnectionTimeout) {
        return {HttpErrorKind::Timeout, "the request timed out" + where};
    }
    switch (error) {
    case httplib::Error::Connection:
    case httplib::Error::BindIPAddress:
        return {HttpErrorKind::ConnectionFailed, "could not connect" + where};
    case httplib::Error::SSLConnection:
    case httplib::Error::SSLLoadingCerts:
    case httplib::Error::SSLServerVerification:
        return {HttpErrorKind::Tls,
                "the secure connection failed: " + httplib::to_string(error) + where};
    default:
        return {HttpErrorKind::Transfer,
                "the transfer failed: " + httplib::to_string(error) + where};
    }
}

struct Outcome {
    HttpResult result;
    bool answered = false; // a status line and headers arrived
};

Outcome perform(std::string_view url, const HttpOptions& options) {
    const auto target = parseTarget(url);
    if (!target) {
        return {HttpError{HttpErrorKind::InvalidUrl,
                          "not an http or https URL: \"" + std::string(url) + "\""}};
    }
    std::unique_ptr<httplib::ClientImpl> client;
    if (target->secure) {
        client = std::make_unique<httplib::SSLClient>(target->host, target->port);
    } else {
        client = std::make_unique<httplib::ClientImpl>(target->host, target->port);
    }
    // A zero or negative timeout is raised to one millisecond.
    const auto timeout = std::max(options.timeout, std::chrono::milliseconds(1));
    client->set_connection_timeout(timeout);
    client->set_read_timeout(timeout);
    client->set_write_timeout(timeout);
    client->set_keep_alive(false);
    client->set_follow_location(false);

    // The socket timeouts bound each wait; the deadline bounds a server that trickles bytes.
    const auto deadline = Clock::now() + timeout;
    bool answered = false;
    bool tooLarge = false;
    bool timedOut = false;
    std::string body;
    auto result = client->Get(
        target->path, httplib::Headers{},
        [&](const httplib::Response&) {
            answered = true;
            return true;
        },
        [&](const char* data, std::size_t length) {
            if (Clock::now() > deadline) {
                timedOut = true;
                return false;
            }
            // Compares with the room left instead of adding, so the sum cannot overflow; body
            // never exceeds the cap, so the subtraction cannot wrap. With a cap of 10 and 8 bytes
            // held, a chunk of 2 is taken and one of 3 stops the transfer.
            if (length > options.maxBodyBytes - body.size()) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
    // Must come before the general failure branch: the receiver's refusal also makes result a
    // failure, which would otherwise be reported as a transfer error.
    if (tooLarge) {
        return {HttpError{HttpErrorKind::TooLarge, "the answer is larger than " +
                                                       std::to_string(options.maxBodyBytes) +
                                                       " bytes (" + std::string(url) + ")"},
                answered};
    }
    if (!result || timedOut) {
        // httplib reports an expired read as a plain read error, so the clock decides: a failure
        // at or after the deadline counts as a timeout, an earlier one keeps its own kind.
        timedOut = timedOut || Clock::now() >= deadline;
        return {errorFor(result.error(), timedOut, url), answered};
    }
    return {HttpResponse{result->status, std::move(body)}, true};
}

} // namespace

// The flag is shared by the list entry and the running thread. The thread is declared last, so it
// is destroyed, and thereby joined, first.
struct HttpClient::Worker {
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread;
};

HttpClient::HttpClient(HttpOptions options) : options_(options) {}

HttpClient::~HttpClient() {
    std::list<Worker> workers;
    {
        // Only the swap happens under the lock. Joining while holding it would deadlock with a
        // completion that calls start and waits for the same mutex.
        const std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    // The jthreads join as the list goes.
}

HttpResult HttpClient::get(std::string_view url) const {
    return perform(url, options_).result;
}

bool HttpClient::isReachable(std::string_view url) const {
    const Outcome outcome = perform(url, options_);
    // A body that was too large or too slow still counts as reachable, since answered was set when
    // the headers came.
    return outcome.answered || std::holds_alternative<HttpResponse>(outcome.result);
}

void HttpClient::start(std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    // Erasing an entry joins its thread; the flag is set as the last step of the work, so this
    // join has next to nothing to wait for.
    workers_.remove_if([](const Worker& worker) { return worker.finished->load(); });
    Worker& worker = workers_.emplace_back();
    // An exception leaving work would end the process, as with any std::jthread function, so
    // completions must not throw.
    worker.thread = std::jthread([work = std::move(work), finished = worker.finished] {
        work();
        finished->store(true);
    });
}

void HttpClient::getAsync(std::string url, std::function<void(HttpResult)> completion) {
    // The closure owns copies of the options and the URL, so the request reads nothing from the
    // client or the caller. With an empty completion the request still runs and its result is
    // dropped.
    start([options = options_, url = std::move(url), completion = std::move(completion)] {
        HttpResult result = perform(url, options).result;
        if (completion) {
            completion(std::move(result));
        }
    });
}

void HttpClient::isReachableAsync(std::string url, std::function<void(bool)> completion) {
    start([options = options_, url = std::move(url), completion = std::move(completion)] {
        const Outcome outcome = perform(url, options);
        const bool reachable =
            outcome.answered || std::holds_alternative<HttpResponse>(outcome.result);
        if (completion) {
            completion(reachable);
        }
    });
}

} // namespace quarvel::platform
