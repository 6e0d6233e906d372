// The display server against misbehaving clients on loopback: slow, idle and flooding
// connections, refused requests with bodies, ambiguous heads, and answers on kept-alive
// connections. Every loop here is bounded in rounds and in time.
#include "LoopbackConnection.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/HttpConnectionServer.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace quarvel::display {
namespace {

using namespace std::chrono_literals;

using RawConnection = testsupport::LoopbackConnection;

// Resident memory of this process in kB, as Linux reports it. The label "VmRSS:" has 6 characters,
// and stol skips the blanks after it and stops at the unit. Server and test clients share the
// process, so a reading covers both. Without such a line the result is -1.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Gives each test a server of its own on loopback. The test calls start itself, to choose limits,
// and must do so before using the request helpers, which need the host and the server's token. The
// handler only counts batches, in an atomic because it may run on another thread than the test.
class DisplayProtocolTest : public ::testing::Test {
protected:
    void start(ConnectionLimits limits = {}, std::size_t maxBodyBytes = 4096) {
        // The process id and the test's name keep the directories of tests running side by side
        // apart.
        root = std::filesystem::temp_directory_path() /
               ("quarvel-protocol-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "dist");
        std::ofstream(root / "index.html") << "<!doctype html><title>page</title>";
        // A body of known content and length, served as /app/main.js, so a reader can wait for
        // exactly its end.
        std::ofstream(root / "dist/main.js") << std::string(3000, '/');
        server = std::make_unique<DisplayServer>(DisplayConfig{
            0, "0123456789abcdef0123456789abcdef", root, {}, 2, maxBodyBytes, limits});
        server->setEventHandler([this](EventBatch) { ++batches; });
        // Port 0 lets the system choose a free port, and start returns the one chosen. If it
        // returns anything but a port, std::get throws and the test fails here.
        port = std::get<std::uint16_t>(server->start());
        host = "127.0.0.1:" + std::to_string(port);
    }
    void TearDown() override {
        if (server) {
            // Stopped first, so that nothing is still serving files from the directory removed
            // below.
            server->stop();
        }
        std::filesystem::remove_all(root);
    }

    // extra holds whole header lines, each with its own CRLF; the CRLF added last is the blank
    // line that ends the head.
    std::string get(std::string_view path, std::string_view extra = "") const {
        return std::string("GET ").append(path) + " HTTP/1.1\r\nHost: " + host +
               "\r\nX-Quarvel-Token: " + server->token() + "\r\n" + std::string(extra) + "\r\n";
    }
    // Adds neither token nor origin, so that a test can leave out either. Content-Length is always
    // sent, which makes a request ambiguous as soon as headers brings in a Transfer-Encoding.
    std::string postEvent(std::string_view headers, std::string_view body) const {
        return "POST /event HTTP/1.1\r\nHost: " + host + "\r\n" + std::string(headers) +
               "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + std::string(body);
    }
    std::string origin() const { return "Origin: http://" + host + "\r\n"; }
    std::string token() const { return "X-Quarvel-Token: " + server->token() + "\r\n"; }

    std::filesystem::path root;
    std::unique_ptr<DisplayServer> server;
    std::uint16_t port = 0;
    std::string host;
    std::atomic<int> batches{0};
};

// Holds 2 + 8 + 64 = 74 connections open and then expects an ordinary request to be answered
// within its 2 s read timeout. A server that tied up a worker for each open connection would run
// out of them.
TEST_F(DisplayProtocolTest, SlowIdleAndStreamingConnectionsLeaveRequestsAnswered) {
    start();
    // Both snapshot streams the server allows, open.
    std::vector<std::unique_ptr<RawConnection>> streams;
    for (int i = 0; i < 2; ++i) {
        streams.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(streams.back()->send(get("/events")));
        EXPECT_NE(streams.back()->readUntil("text/event-stream").find("200"), std::string::npos);
    }
    // Eight kept-alive connections that asked once and then say nothing.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 8; ++i) {
        idle.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(idle.back()->send(get("/app/none.js")));
        EXPECT_NE(idle.back()->readUntil("not found").find("404"), std::string::npos);
    }
    // 64 connections that send their head one byte at a time and never finish it.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(slow.back()->connected());
    }
    std::atomic<bool> done{false};
    std::thread dribble([&] {
        const std::string head = get("/app/main.js");
        for (std::size_t round = 0; round < 60 && !done; ++round) {
            for (auto& connection : slow) {
                // The remainder never reaches the last four bytes, the CRLF pair that ends the
                // head, so no slow request is ever complete. 60 rounds of 50 ms take at least 3 s,
                // longer than the client below waits.
                connection->send(head.substr(round % (head.size() - 4), 1));
            }
            std::this_thread::sleep_for(50ms);
        }
    });
    std::this_thread::sleep_for(200ms); // every slow connection has started its head

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(2, 0);
    const auto answer = client.Get("/app/main.js", {{"X-Quarvel-Token", server->token()}});
    done = true;
    // Joined before the assertion: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the process.
    dribble.join();
    ASSERT_TRUE(answer) << "not answered while slow connections were open";
    EXPECT_EQ(answer->status, 200);
}

TEST_F(DisplayProtocolTest, SlowHeadsAndIdleConnectionsAreClosedAtTheirDeadline) {
    ConnectionLimits limits;
    limits.headTimeout = 300ms;
    limits.idleTimeout = 300ms;
    start(limits);

    RawConnection idle(port);
    RawConnection slow(port);
    std::atomic<bool> done{false};
    std::thread dribble([&] {
        const std::string head = get("/app/main.js");
        // The head has about 100 bytes, so at 50 ms each it would take some 5 s, far past the 300
        // ms limit. Every single pause is well below 300 ms, so only a deadline for the head as a
        // whole can close this connection; a timeout that restarts with each byte would not.
        for (std::size_t i = 0; i + 4 < head.size() && !done; ++i) {
            // Sending fails once the server has closed the connection, and the rest of the head is
            // then pointless.
            if (!slow.send(head.substr(i, 1))) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
    });
    const auto slowAnswer = slow.readUntilClosed(2500ms);
    done = true;
    dribble.join();
    EXPECT_TRUE(slow.closed()) << "a head that never ends keeps its connection";
    // The slow client gets a 408 before the close; for the idle one, only the close is checked.
    EXPECT_NE(slowAnswer.find("408"), std::string::npos) << slowAnswer;

    idle.readUntilClosed(2s);
    EXPECT_TRUE(idle.closed()) << "an idle connection is kept";
}

TEST_F(DisplayProtocolTest, AStreamWhosePageHasGoneEndsPromptly) {
    start();
    {
        RawConnection page(port);
        ASSERT_TRUE(page.send(get("/events")));
        // Waits for the answer's head, so the stream is open by the time it is counted.
        page.readUntil("text/event-stream");
        EXPECT_EQ(server->openStreamCount(), 1u);
    }
    // The server notices a vanished page with some delay, so this polls for up to 40 * 50 ms = 2
    // s.
    for (int i = 0; i < 40 && server->openStreamCount() > 0; ++i) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(server->openStreamCount(), 0u) << "the stream still holds its worker";
}

TEST_F(DisplayProtocolTest, AHeaderFloodIsRefusedWithoutGrowingTheProcess) {
    start();
    RawConnection large(port);
    std::string head = "GET /app/main.js HTTP/1.1\r\nHost: " + host + "\r\n";
    // 100 lines and the Host header are already too many, although the head is complete and small
    // in bytes: the number of lines is limited too.
    for (int i = 0; i < 100; ++i) {
        head += "X-Line: " + std::to_string(i) + "\r\n";
    }
    ASSERT_TRUE(large.send(head + "\r\n"));
    const auto refused = large.readUntilClosed();
    EXPECT_TRUE(refused.starts_with("HTTP/1.1 431")) << refused.substr(0, 80);
    EXPECT_TRUE(large.closed());

    // Read after the first refusal, so that what the server allocates on first use is not taken
    // for growth.
    const long before = residentKilobytes();
    std::vector<std::thread> flooders;
    for (int c = 0; c < 8; ++c) {
        flooders.emplace_back([this] {
            RawConnection flood(port);
            std::string chunk = "GET / HTTP/1.1\r\nHost: " + host + "\r\n";
            // A line has 27 bytes, so a chunk of 64 KiB holds about 2400 of them and 80 chunks
            // about 194 000. The blank line that would end the head is never sent.
            while (chunk.size() < 64 * 1024) {
                chunk += "X-Flood: 0123456789abcdef\r\n";
            }
            // About 200 000 header lines, unless the server stops listening first.
            for (int i = 0; i < 80 && flood.send(chunk); ++i) {
            }
        });
    }
    for (auto& flooder : flooders) {
        flooder.join();
    }
    const long after = residentKilobytes();
    EXPECT_LT(after - before, 50 * 1024)
        << "resident memory grew from " << before << " kB to " << after << " kB";
}

TEST_F(DisplayProtocolTest, ARequestIsNeverReadFromTheBodyOfAnother) {
    start();
    // One row is a first request, often with a complete second request hidden in its body. After a
    // refusal the server must not go on reading at the body's first byte, or the hidden request
    // would be answered as if the client had sent it.
    struct Case {
        const char* what;
        std::string bytes;
        const char* firstStatus;
        bool innerAnswered; // the request inside is a request of its own
    };
    // Asks for the page; its answer shows whether the bytes were read as a request.
    const std::string inner = get("/index.html");
    const std::string twoHosts = "GET /app/main.js HTTP/1.1\r\nHost: " + host +
                                 "\r\nHost: evil.example\r\n" + token() + "\r\n";
    // 64 KiB of blanks, gzipped to 97 bytes: far over the limit once decoded.
    const std::string compressed =
        std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xed\xc1\x81\x00\x00\x00\x00\x80"
                    "\x20\x95\xfd\x29\x17\xa9\x0a",
                    25) +
        std::string(63, '\0') + std::string("\x6a\x94\x19\x2c\xb4\x00\x00\x01\x00", 9);
    // Where the length is ambiguous, as with both Content-Length and chunked, two readers could
    // disagree on where the body ends, so 400 is expected. The last row is the counterpart: two
    // complete requests in a row are legitimate, and both are answered.
    const Case cases[] = {
        {"refused without token", postEvent(origin(), inner), "401", false},
        {"refused without origin", postEvent(token(), inner), "403", false},
        {"refused foreign origin", postEvent(token() + "Origin: http://evil.example\r\n", inner),
         "403", false},
        {"body too large", postEvent(token() + origin(), std::string(5000, ' ') + inner), "413",
         false},
        {"compressed body over the limit",
         postEvent(token() + origin() + "Content-Encoding: gzip\r\n", compressed), "413", false},
        {"a method without routes, with a body",
         "PUT /event HTTP/1.1\r\nHost: " + host + "\r\n" + token() + origin() +
             "Content-Length: " + std::to_string(inner.size()) + "\r\n\r\n" + inner,
         "405", false},
        {"two Host headers", twoHosts + inner, "400", false},
        {"bare LF in the head", "GET / HTTP/1.1\r\nX: a\nHost: " + host + "\r\n\r\n" + inner, "400",
         false},
        {"length and chunked",
         postEvent(token() + origin() + "Transfer-Encoding: chunked\r\n", inner), "400", false},
        {"pipelined requests that are fine", get("/app/main.js") + inner, "200", true},
    };
    for (const auto& c : cases) {
        RawConnection connection(port);
        // The request added at the end asks for the connection to be closed. It lets
        // readUntilClosed finish in the rows where the server keeps the connection alive.
        ASSERT_TRUE(connection.send(c.bytes + "GET /app/main.js HTTP/1.1\r\nHost: " + host +
                                    "\r\nConnection: close\r\n" + token() + "\r\n"))
            << c.what;
        const auto answer = connection.readUntilClosed();
        EXPECT_TRUE(answer.starts_with(std::string("HTTP/1.1 ") + c.firstStatus))
            << c.what << ": " << answer.substr(0, 60);
        // The title occurs in index.html alone, so finding it means that the inner request was
        // carried out.
        EXPECT_EQ(answer.find("<title>page</title>") != std::string::npos, c.innerAnswered)
            << c.what;
        EXPECT_TRUE(connection.closed()) << c.what;
    }
    // Not one of the rows, not even those with a valid token and origin, may deliver an event.
    EXPECT_EQ(batches, 0);
}

// The declared length alone refuses a body: the server does not wait for 48 MiB to arrive.
TEST_F(DisplayProtocolTest, ABodyDeclaredOverTheLimitIsRefusedAtOnce) {
    // Uses the default body limit instead of the fixture's 4096 bytes. The request declares one
    // byte more and sends no body at all, so a server that waited for the body would leave the
    // read below hanging until its timeout.
    start({}, DisplayConfig{}.maxBodyBytes);
    RawConnection connection(port);
    ASSERT_TRUE(connection.send("POST /event HTTP/1.1\r\nHost: " + host + "\r\n" + token() +
                                origin() + "Content-Type: application/json\r\nContent-Length: " +
                                std::to_string(DisplayConfig{}.maxBodyBytes + 1) + "\r\n\r\n"));
    // The connection's read timeout only guards against a hang.
    const auto answer = connection.readUntilClosed();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer.substr(0, 80);
    EXPECT_TRUE(connection.closed());
    EXPECT_EQ(batches, 0);
}

// A chunked body has no declared length: reading stops at the limit, not at the body's end.
TEST_F(DisplayProtocolTest, AChunkedBodyIsReadNoFurtherThanTheLimit) {
    constexpr std::size_t limit = 1024 * 1024;
    start({}, limit);
    const long before = residentKilobytes();
    RawConnection connection(port);
    ASSERT_TRUE(connection.send("POST /event HTTP/1.1\r\nHost: " + host + "\r\n" + token() +
                                origin() +
                                "Content-Type: application/json\r\n"
                                "Transfer-Encoding: chunked\r\n\r\n"));
    // Chunk sizes are hexadecimal: 10000 is 65536 bytes, the same as the 0x10000 blanks that
    // follow.
    const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
    std::size_t sent = 0;
    // Offers 64 MiB; the server closes long before.
    for (int i = 0; i < 1024 && connection.send(chunk); ++i) {
        // Counts what send accepted, which includes bytes still lying in socket buffers. That is
        // why the check below allows 16 times the limit and not the limit itself.
        sent += chunk.size();
    }
    const auto answer = connection.readUntilClosed();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer.substr(0, 80);
    EXPECT_TRUE(connection.closed());
    EXPECT_LT(sent, 16 * limit) << "the server kept reading";
    const long after = residentKilobytes();
    EXPECT_LT(after - before, 16 * 1024)
        << "resident memory grew from " << before << " kB to " << after << " kB";
    EXPECT_EQ(batches, 0);
}

// Refused bodies leave no memory behind, and a client that writes its whole body before it
// reads gets the 413, not a reset.
TEST_F(DisplayProtocolTest, RefusedChunkedBodiesKeepNoMemoryAndTheirClientsReadThe413) {
    // Bodies this large are kept apart by the allocator, per worker thread, once freed.
    constexpr std::size_t limit = 8 * 1024 * 1024;
    start({}, limit);
    const std::string head = "POST /event HTTP/1.1\r\nHost: " + host + "\r\n" + token() + origin() +
                             "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
    // 100000 in hexadecimal is 1 MiB, so the body has 8 + 8 = 16 such chunks, twice the limit.
    const std::string chunk = "100000\r\n" + std::string(0x100000, ' ') + "\r\n";
    // Past the limit by more than the socket buffers hold, so the client is still writing when
    // the server refuses the body.
    const std::size_t chunks = limit / 0x100000 + 8;
    const long before = residentKilobytes();
    for (int body = 0; body < 14; ++body) {
        SCOPED_TRACE(body);
        RawConnection connection(port);
        ASSERT_TRUE(connection.send(head));
        for (std::size_t i = 0; i < chunks; ++i) {
            // Every chunk must be accepted, so the server has to go on taking in data after it has
            // decided to refuse. Closing a socket with unread data makes TCP send a reset, which
            // can destroy the 413 before the client reads it. The test above sets the other bound:
            // this draining must end at some point.
            ASSERT_TRUE(connection.send(chunk)) << "the body was cut off at chunk " << i;
        }
        ASSERT_TRUE(connection.send("0\r\n\r\n"));
        const auto answer = connection.readUntilClosed();
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer.substr(0, 80);
        EXPECT_TRUE(connection.closed());
    }
    const long after = residentKilobytes();
    // All 14 bodies together may add less than 8 MiB, the size of one body at the limit. If each
    // left that much behind, the growth would be about 112 MiB.
    EXPECT_LT(after - before, 8 * 1024)
        << "resident memory grew from " << before << " kB to " << after << " kB";
    EXPECT_EQ(batches, 0);
}

TEST_F(DisplayProtocolTest, AKeptAliveConnectionAnswersRequestAfterRequest) {
    start();
    RawConnection connection(port);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(connection.send(get("/app/main.js")));
        // Reads to the end of the 3000-byte body before the next request goes out, so that no rest
        // of one answer is taken for the start of the next.
        const auto answer = connection.readUntil(std::string(3000, '/'));
        ASSERT_NE(answer.find("200 OK"), std::string::npos);
    }
}

// Without TCP_NODELAY every answer on a kept-alive connection waits for the client's delayed
// ACK (about 40 ms); the latency itself is measured in the display benchmark.
TEST(AcceptedSocket, SendsAtOnceAndIsNotInherited) {
    // The socket is never connected: both settings belong to the descriptor itself and can be read
    // back without a peer.
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    prepareAcceptedSocket(sock);
    int noDelay = 0;
    socklen_t size = sizeof noDelay;
    ASSERT_EQ(::getsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
    EXPECT_NE(noDelay, 0);
    // With close-on-exec set, a program started by this process does not inherit the connection
    // and cannot hold it open after the server has closed it.
    EXPECT_NE(::fcntl(sock, F_GETFD) & FD_CLOEXEC, 0);
    ::close(sock);
}

} // namespace
} // namespace quarvel::display
