/*
 * Exercises the HTTP client against a real server on the loopback address, run on its own thread
 * by the fixture. Each request ends as either a response, whatever its status, or an error with a
 * kind, and the tests check which of the two comes back. The size cap and the timeout are set
 * small enough to be reached quickly. Teardown has to let waiting handlers go before it stops the
 * server, or the listener thread would not end.
 */
#include "platform/foundation/HttpClient.h"

#include <arpa/inet.h>
#include <future>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace quarvel::platform {
namespace {

// Small enough that /exact, with 1024 bytes, and /oversize, with 1025, fall on either side of the
// limit.
constexpr std::size_t testCap = 1024;

// Puts either outcome into words for failure messages, so a test that expected the other one shows
// what came instead.
std::string describe(const HttpResult& result) {
    if (const auto* response = std::get_if<HttpResponse>(&result)) {
        return "status " + std::to_string(response->status) + ", " +
               std::to_string(response->body.size()) + " bytes";
    }
    return "error " + std::to_string(static_cast<int>(std::get<HttpError>(result).kind)) + ": " +
           std::get<HttpError>(result).message;
}

// A loopback server with a few fixed answers; /slow answers only when the test lets it go.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"apps":[]})", "application/json");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(testCap, 'x'), "text/plain");
        });
        server.Get("/oversize", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(testCap + 1, 'x'), "text/plain");
        });
        server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            // Chunked, so no length is announced up front.
            res.set_chunked_content_provider("text/plain",
                                             [](std::size_t, httplib::DataSink& sink) {
                                                 // Four chunks of 256 bytes reach the cap of 1024 and
                                                 // the fifth passes it, so the client has to count
                                                 // what arrives and give up by itself.
                                                 const std::string chunk(256, 'y');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            releaseSlow.wait();
            res.set_content("late", "text/plain");
        });
        // Binding before the listener thread starts means url() knows the port before any request
        // is made.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        listener = std::jthread([this] { server.listen_after_bind(); });
    }

    void TearDown() override {
        // A handler still waiting in /slow would keep the server's worker busy, and the listener
        // could not finish.
        release.set_value();
        // stop() has no effect on a server that is not running yet. A very short test could get
        // here first, and joining the listener would then wait forever.
        while (!server.is_running()) {
            std::this_thread::yield();
        }
        server.stop();
    }

    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
    }

    httplib::Server server;
    std::promise<void> release;
    // Shared, because one test requests /slow twice; a single set_value lets every waiting handler
    // go.
    std::shared_future<void> releaseSlow = release.get_future().share();
    int port = 0;
    // Declared after the server, so it is destroyed first: its destructor joins the thread while
    // the server still exists.
    std::jthread listener;
    HttpClient client{HttpOptions{std::chrono::milliseconds(5'000), testCap}};
};

// A loopback port that nothing listens on: bound once, then closed.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which asks the system to pick a free one; getsockname then tells which
    // it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST_F(HttpClientTest, AnswersAndErrors) {
    // Each row sets either a status or an error kind, and the loop relies on that when it reads
    // the error. A null body means that the body is not compared. No handler exists for /nowhere,
    // so its 404 comes from the server itself.
    const struct {
        const char* path;
        std::optional<int> status;          // for an answer
        std::optional<HttpErrorKind> error; // otherwise
        const char* body;
    } cases[] = {
        {"/config", 200, {}, R"({"apps":[]})"},
        {"/missing", 404, {}, "not here"},
        {"/nowhere", 404, {}, nullptr},
        {"/exact", 200, {}, nullptr},
        {"/oversize", {}, HttpErrorKind::TooLarge, nullptr},
        {"/endless", {}, HttpErrorKind::TooLarge, nullptr},
    };
    for (const auto& c : cases) {
        const HttpResult result = client.get(url(c.path));
        if (c.status) {
            const auto* response = std::get_if<HttpResponse>(&result);
            ASSERT_NE(response, nullptr) << c.path << ": " << describe(result);
            EXPECT_EQ(response->status, *c.status) << c.path;
            if (c.body != nullptr) {
                EXPECT_EQ(response->body, c.body) << c.path;
            }
        } else {
            const auto* error = std::get_if<HttpError>(&result);
            ASSERT_NE(error, nullptr) << c.path << ": " << describe(result);
            EXPECT_EQ(error->kind, *c.error) << c.path << ": " << error->message;
        }
    }
}

TEST_F(HttpClientTest, ReachableMeansAnyAnswer) {
    EXPECT_TRUE(client.isReachable(url("/config")));
    EXPECT_TRUE(client.isReachable(url("/missing")));
    // The same address gives TooLarge from get(), yet the server did answer, and that is all
    // reachability asks.
    EXPECT_TRUE(client.isReachable(url("/oversize")));
    EXPECT_FALSE(client.isReachable("http://127.0.0.1:" + std::to_string(closedPort()) + "/"));
    EXPECT_FALSE(client.isReachable("mailto:someone@example.org"));
}

TEST_F(HttpClientTest, RefusedConnectionIsAnError) {
    const HttpResult result = client.get("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    const auto* error = std::get_if<HttpError>(&result);
    ASSERT_NE(error, nullptr) << describe(result);
    EXPECT_EQ(error->kind, HttpErrorKind::ConnectionFailed) << error->message;
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
    // The handler waits until teardown, so this client's 100 ms must run out first, once for each
    // of the two requests.
    const HttpClient impatient(HttpOptions{std::chrono::milliseconds(100), testCap});
    const HttpResult result = impatient.get(url("/slow"));
    const auto* error = std::get_if<HttpError>(&result);
    ASSERT_NE(error, nullptr) << describe(result);
    EXPECT_EQ(error->kind, HttpErrorKind::Timeout) << error->message;
    EXPECT_FALSE(impatient.isReachable(url("/slow")));
}

TEST_F(HttpClientTest, AsynchronousRequestsReportOnTheCallback) {
    std::promise<HttpResult> fetched;
    std::promise<bool> probed;
    const auto caller = std::this_thread::get_id();
    std::thread::id callbackThread;
    client.getAsync(url("/config"), [&](HttpResult result) {
        // Stored before set_value, so that the get() below guarantees the test sees it; stored
        // afterwards, it would race with the comparison.
        callbackThread = std::this_thread::get_id();
        fetched.set_value(std::move(result));
    });
    client.isReachableAsync(url("/missing"), [&](bool reachable) { probed.set_value(reachable); });

    const HttpResult result = fetched.get_future().get();
    ASSERT_TRUE(std::holds_alternative<HttpResponse>(result)) << describe(result);
    EXPECT_EQ(std::get<HttpResponse>(result).body, R"({"apps":[]})");
    // The callback runs on a thread other than the caller's, so callers must guard whatever they
    // share with it.
    EXPECT_NE(callbackThread, caller);
    EXPECT_TRUE(probed.get_future().get());
}

TEST(HttpClient, RejectsUrlsItCannotRequest) {
    const HttpClient client;
    // The ports lie just outside the range 1 to 65535, or are far too long for a 32-bit integer,
    // not numeric, or empty. In the last URL the line break would end the request line and turn
    // the rest into a header of its own.
    for (const char* url :
         {"", "ftp://127.0.0.1/", "127.0.0.1/", "http://", "http:///x", "http://127.0.0.1:0/",
          "http://127.0.0.1:65536/", "http://127.0.0.1:99999999999/", "http://127.0.0.1:8a/",
          "http://127.0.0.1:/", "http://user@127.0.0.1/", "http://[::1/", "http://127.0.0.1/a b",
          "http://127.0.0.1/\r\nX: y"}) {
        const HttpResult result = client.get(url);
        const auto* error = std::get_if<HttpError>(&result);
        ASSERT_NE(error, nullptr) << url;
        EXPECT_EQ(error->kind, HttpErrorKind::InvalidUrl) << url << ": " << error->message;
    }
}

} // namespace
} // namespace quarvel::platform
