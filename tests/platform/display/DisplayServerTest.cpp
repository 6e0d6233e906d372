/*
 * Runs a real DisplayServer over HTTP and checks what a page gets back: cookies, refusals, static
 * files, translated pictures, compressed copies and the event stream. For each test the fixture
 * writes a small folder tree, starts the server on it, and afterwards stops it and deletes the
 * tree. Events posted to /event come back to the test through the handler, which stores the last
 * tapped view id in lastTap. Some tests write more files while the server is already running, so
 * they rely on it reading files after start().
 */
#include "platform/display/DisplayServer.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>

namespace quarvel::display {
namespace {

// A server on a free loopback port with a tiny client folder.
class DisplayServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("quarvel-display-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "web/dist");
        std::ofstream(root / "web/index.html") << "<!doctype html><title>page</title>";
        std::ofstream(root / "web/dist/main.js") << "export {};";
        // Lies beside the two folders handed to the server, web and resources, so a request can
        // reach it only by climbing out of one of them.
        std::ofstream(root / "secret.txt") << "secret";
        std::filesystem::create_directories(root / "resources/images");
        std::ofstream(root / "resources/images/help.svg") << "<svg/>";
        server = std::make_unique<DisplayServer>(DisplayConfig{0,
                                                               "0123456789abcdef0123456789abcdef",
                                                               root / "web",
                                                               root / "resources",
                                                               2,
                                                               1024,
                                                               {},
                                                               "help"});
        // Picks out taps and skips the other kinds; with several taps in one batch the last one
        // wins. The lambda holds this, so the server has to stop before the fixture goes away.
        server->setEventHandler([this](EventBatch batch) {
            for (const auto& event : batch.events) {
                if (std::holds_alternative<TapEvent>(event)) {
                    lastTap = std::get<TapEvent>(event).view;
                }
            }
        });
        // start() returns a variant, and std::get throws if it holds something other than the
        // port, which fails the test. The config asks for port 0, so host and origin can be built
        // only from this result.
        port = std::get<std::uint16_t>(server->start());
        host = "127.0.0.1:" + std::to_string(port);
        origin = "http://" + host;
    }
    void TearDown() override {
        server->stop();
        std::filesystem::remove_all(root);
    }

    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port);
        c.set_connection_timeout(2);
        c.set_read_timeout(5);
        return c;
    }
    httplib::Headers trusted() const {
        return {{"X-Quarvel-Token", server->token()}, {"Origin", origin}};
    }
    httplib::Result post(const std::string& body, httplib::Headers headers) const {
        return client().Post("/event", headers, body, "application/json");
    }

    std::filesystem::path root;
    std::unique_ptr<DisplayServer> server;
    std::uint16_t port = 0;
    std::string host;
    std::string origin;
    // Atomic because the handler may write it on a server thread while the test reads it. No test
    // posts id 0, so 0 means that no tap arrived.
    std::atomic<std::uint64_t> lastTap{0};
};

TEST_F(DisplayServerTest, PageNeedsNoTokenButSetsTheSessionCookie) {
    auto c = client();
    const auto plain = c.Get("/");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 200);
    EXPECT_FALSE(plain->has_header("Set-Cookie"));
    EXPECT_NE(plain->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);

    // The token in the page's query is what yields the cookie. Later requests can send that cookie
    // in place of the X-Quarvel-Token header, as the script request in the next test does.
    const auto withToken = c.Get("/?token=" + server->token());
    ASSERT_TRUE(withToken);
    EXPECT_NE(withToken->get_header_value("Set-Cookie").find("quarvel_token=" + server->token()),
              std::string::npos);
    EXPECT_NE(withToken->get_header_value("Set-Cookie").find("SameSite=Strict"), std::string::npos);
}

TEST_F(DisplayServerTest, RejectsRequestsWithoutTokenOrFromElsewhere) {
    struct Case {
        const char* what;
        httplib::Headers headers;
        int status;
    };
    // Each case spoils one thing and leaves the rest valid, so the status points at a single
    // check: 401 for the token, 403 for the Origin, 421 for the Host. The wrong token differs from
    // the one in SetUp in its last character only.
    const Case cases[] = {
        {"no token", {{"Origin", origin}}, 401},
        {"wrong token",
         {{"Origin", origin}, {"X-Quarvel-Token", "0123456789abcdef0123456789abcdee"}},
         401},
        {"foreign origin",
         {{"Origin", "http://evil.example"}, {"X-Quarvel-Token", server->token()}},
         403},
        {"no origin on a post", {{"X-Quarvel-Token", server->token()}}, 403},
        {"rebound host",
         {{"Host", "evil.example:" + std::to_string(port)},
          {"Origin", origin},
          {"X-Quarvel-Token", server->token()}},
         421},
    };
    for (const auto& c : cases) {
        const auto result = post(R"({"type":"tap","id":1})", c.headers);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->status, c.status) << c.what;
    }
    EXPECT_EQ(lastTap, 0u);

    auto c = client();
    const auto events = c.Get("/events");
    ASSERT_TRUE(events);
    EXPECT_EQ(events->status, 401);
    const auto cookie =
        c.Get("/app/main.js", {{"Cookie", "a=b; quarvel_token=" + server->token()}});
    ASSERT_TRUE(cookie);
    EXPECT_EQ(cookie->status, 200);
}

TEST_F(DisplayServerTest, MalformedEventsGetA400AndNeverReachTheHandler) {
    const auto bad = post(R"({"type":"tap","id":"x"})", trusted());
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    EXPECT_NE(bad->body.find("\"id\" must be a view id"), std::string::npos);

    // Leading spaces are legal in JSON and the event after them is valid, so the 413 comes from
    // the size alone.
    const auto huge = post(std::string(4096, ' ') + R"({"type":"tap","id":1})", trusted());
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    EXPECT_EQ(lastTap, 0u);

    const auto good = post(R"({"type":"tap","id":77})", trusted());
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 204);
    // Read straight after the answer, so the handler has to have run before the server sends its
    // 204.
    EXPECT_EQ(lastTap, 77u);
}

TEST_F(DisplayServerTest, StaticFilesStayInsideTheirFolders) {
    auto c = client();
    const httplib::Headers headers = {{"X-Quarvel-Token", server->token()}};
    // The first path leads from web/dist two levels up to the real secret.txt, and the second is
    // the same with its dots percent-encoded. The next two spell the existing main.js with an
    // empty or a dot segment and must be refused as well, although they stay inside the folder.
    for (const char* path : {"/app/../../secret.txt", "/app/%2e%2e/%2e%2e/secret.txt",
                             "/app//main.js", "/app/./main.js", "/lib/other/x.js"}) {
        const auto result = c.Get(path, headers);
        ASSERT_TRUE(result) << path;
        EXPECT_NE(result->status, 200) << path;
        // The first two paths contain the word themselves, so this also fails if an error answer
        // repeats the requested path.
        EXPECT_EQ(result->body.find("secret"), std::string::npos) << path;
    }
    const auto image = c.Get("/images/help", headers);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->status, 200);
    EXPECT_EQ(image->get_header_value("Content-Type"), "image/svg+xml");
    // The browser's own request for an icon gets the app's.
    const auto icon = c.Get("/favicon.ico", headers);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 200);
    EXPECT_EQ(icon->body, image->body);
    EXPECT_EQ(icon->get_header_value("Content-Type"), "image/svg+xml");
    const auto escaping = c.Get("/images/..", headers);
    ASSERT_TRUE(escaping);
    EXPECT_EQ(escaping->status, 404);

    const auto module = c.Get("/app/main.js", headers);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->status, 200);
    EXPECT_EQ(module->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
}

// A picture asked for in a language with a string table shows its words in that language; its
// tag is its own, so a browser keeps both forms apart. Other languages, and pictures that are
// not SVG, come as they are.
TEST_F(DisplayServerTest, ServesAPictureWithItsWordsInTheAskedLanguage) {
    // Opening the stream empties the file, so this replaces the picture from SetUp. The table's
    // key holds a plain ampersand while the SVG has an escaped one: the text must be unescaped for
    // the lookup, and the translation escaped again before it goes out.
    std::ofstream(root / "resources/images/help.svg")
        << "<svg><text>radius &amp; height</text></svg>";
    std::ofstream(root / "resources/images/photo.png") << "radius";
    std::filesystem::create_directories(root / "resources/strings");
    std::ofstream(root / "resources/strings/de.json") << R"({"radius & height": "Radius & Höhe"})";
    auto c = client();
    const httplib::Headers headers = {{"X-Quarvel-Token", server->token()}};
    // de-AT has no table of its own and falls back to de. A value that is no language, such as
    // ../x, still gets 200 with the original words.
    const struct {
        const char* path;
        const char* body;
    } cases[] = {
        {"/images/help?lang=de", "<svg><text>Radius &amp; Höhe</text></svg>"},
        {"/images/help?lang=de-AT", "<svg><text>Radius &amp; Höhe</text></svg>"},
        {"/images/help?lang=en", "<svg><text>radius &amp; height</text></svg>"},
        {"/images/help?lang=fr", "<svg><text>radius &amp; height</text></svg>"},   // no table
        {"/images/help?lang=../x", "<svg><text>radius &amp; height</text></svg>"}, // no language
        {"/images/help", "<svg><text>radius &amp; height</text></svg>"},
        {"/images/photo?lang=de", "radius"},
    };
    for (const auto& test : cases) {
        const auto result = c.Get(test.path, headers);
        ASSERT_TRUE(result) << test.path;
        EXPECT_EQ(result->status, 200) << test.path;
        EXPECT_EQ(result->body, test.body) << test.path;
    }
    const auto german = c.Get("/images/help?lang=de", headers);
    const auto english = c.Get("/images/help?lang=en", headers);
    ASSERT_TRUE(german && english);
    const auto tag = german->get_header_value("ETag");
    EXPECT_NE(tag, english->get_header_value("ETag"));
    auto known = headers;
    known.emplace("If-None-Match", tag);
    const auto again = c.Get("/images/help?lang=de", known);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
}

// The bundle's compressed copies are made once, at build time: each request gets the copy its
// browser accepts, and a browser that has the bytes gets 304.
TEST_F(DisplayServerTest, ServesTheBuiltCopiesByEncodingAndAnswersAKnownTagWith304) {
    std::ofstream(root / "web/dist/app-AB12CD34.js") << "the script";
    std::ofstream(root / "web/dist/app-AB12CD34.js.br") << "brotli bytes";
    std::ofstream(root / "web/dist/app-AB12CD34.js.gz") << "gzip bytes";
    auto c = client();
    // The copies are not really compressed, so httplib must hand over the bytes as they came
    // instead of decoding them by their Content-Encoding.
    c.set_decompress(false);
    // Uses EXPECT_TRUE because the ASSERT macros return without a value, which does not compile in
    // a lambda that returns a result.
    const auto get = [&](const std::string& path, const std::string& accept,
                         const std::string& tag = {}) {
        httplib::Headers headers = {{"X-Quarvel-Token", server->token()},
                                    {"Accept-Encoding", accept}};
        if (!tag.empty()) {
            headers.emplace("If-None-Match", tag);
        }
        auto result = c.Get(path, headers);
        EXPECT_TRUE(result) << path;
        return result;
    };
    struct Case {
        const char* accept;
        const char* body;
        const char* encoding;
    };
    // Brotli wins when all are accepted, q=0 rules it out and leaves gzip, and identity gets the
    // plain file. The empty encoding in the last case also matches a missing header, for which
    // get_header_value returns an empty string.
    const Case cases[] = {
        {"gzip, deflate, br, zstd", "brotli bytes", "br"},
        {"gzip", "gzip bytes", "gzip"},
        {"br;q=0, gzip;q=0.5", "gzip bytes", "gzip"},
        {"identity", "the script", ""},
    };
    for (const auto& [accept, body, encoding] : cases) {
        const auto first = get("/app/app-AB12CD34.js", accept);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->status, 200) << accept;
        EXPECT_EQ(first->body, body) << accept;
        EXPECT_EQ(first->get_header_value("Content-Encoding"), encoding) << accept;
        EXPECT_EQ(first->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
        // The hash in the name lets a browser keep the file for 31536000 seconds, which is 365
        // days, without asking again.
        EXPECT_EQ(first->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
        const auto tag = first->get_header_value("ETag");
        EXPECT_FALSE(tag.empty()) << accept;

        const auto again = get("/app/app-AB12CD34.js", accept, tag);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 304) << accept;
        EXPECT_TRUE(again->body.empty()) << accept;
    }

    // A name without a content hash may change: the browser asks each time and gets 304.
    const auto module = get("/app/main.js", "br");
    ASSERT_TRUE(module);
    // main.js has no .br copy beside it, so a browser that accepts brotli gets the plain file.
    EXPECT_EQ(module->body, "export {};");
    EXPECT_EQ(module->get_header_value("Cache-Control"), "no-cache");
    EXPECT_EQ(get("/app/main.js", "br", module->get_header_value("ETag"))->status, 304);
    // A changed file is read again, with a new tag.
    std::ofstream(root / "web/dist/main.js") << "export const changed = 1;";
    const auto changed = get("/app/main.js", "br", module->get_header_value("ETag"));
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body, "export const changed = 1;");
}

TEST_F(DisplayServerTest, StreamsTheNewestSnapshotAndCommands) {
    server->publishSnapshot(R"({"version":1,"root":{"id":1}})");
    server->sendCommand(R"({"command":"before"})"); // sent before the page opened: not replayed
    std::string received;
    bool commandSent = false;
    auto c = client();
    // The callback ends the request by returning false once the second command is there. httplib
    // then reports the request as cancelled, which is why the result of Get is not checked.
    c.Get("/events", {{"X-Quarvel-Token", server->token()}},
          [&](const char* data, std::size_t length) {
              received.append(data, length);
              // The stream is open once the snapshot arrived: a command sent now must follow.
              if (!commandSent && received.find("event: snapshot") != std::string::npos) {
                  // Later calls still find the snapshot in the collected text, so the flag keeps
                  // the command from being sent twice.
                  commandSent = true;
                  server->sendCommand(R"({"command":"capture","view":5})");
              }
              return received.find("capture") == std::string::npos;
          });
    EXPECT_NE(received.find("event: snapshot\ndata: {\"version\":1,\"root\":{\"id\":1}}\n\n"),
              std::string::npos)
        << received;
    EXPECT_NE(received.find("event: command\ndata: {\"command\":\"capture\",\"view\":5}\n\n"),
              std::string::npos)
        << received;
    EXPECT_EQ(received.find("before"), std::string::npos);
}

} // namespace
} // namespace quarvel::display
