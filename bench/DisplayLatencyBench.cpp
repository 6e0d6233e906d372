// The display over loopback, as a page sees it: a request on a kept-alive connection, and a tap
// posted until its snapshot has arrived on the page's event stream.
#include "SolutionWindow.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/WindowBridge.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "tests/platform/display/LoopbackConnection.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace quarvel;

constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

using Connection = testsupport::LoopbackConnection;

struct Served {
    Served() {
        root = std::filesystem::temp_directory_path() /
               ("quarvel-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "dist");
        std::ofstream(root / "index.html") << "<!doctype html>";
        std::ofstream(root / "dist/app.js") << std::string(3000, '/');
        server = std::make_unique<display::DisplayServer>(
            display::DisplayConfig{0, kToken, root, {}, 4, 1u << 20, {}});
        port = std::get<std::uint16_t>(server->start());
        host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    }
    ~Served() {
        server->stop();
        std::filesystem::remove_all(root);
    }
    std::string get(const std::string& path) const {
        return "GET " + path + " HTTP/1.1\r\n" + host + "X-Quarvel-Token: " + kToken + "\r\n\r\n";
    }
    std::string post(const std::string& body) const {
        return "POST /event HTTP/1.1\r\n" + host + "X-Quarvel-Token: " + kToken +
               "\r\nOrigin: http://127.0.0.1:" + std::to_string(port) +
               "\r\nContent-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    std::filesystem::path root;
    std::unique_ptr<display::DisplayServer> server;
    std::uint16_t port = 0;
    std::string host;
};

// Sends the same request on one kept-alive connection and reads each answer.
void answerEach(benchmark::State& state, std::uint16_t port, const std::string& request) {
    Connection connection(port);
    for (auto _ : state) {
        connection.send(request);
        if (!connection.readAnswer()) {
            state.SkipWithError("no answer");
            break;
        }
    }
}

// A 3 kB file on a kept-alive connection: the answer must not wait for the client's ACK.
void keepAliveRequest(benchmark::State& state) {
    Served served;
    answerEach(state, served.port, served.get("/app/app.js"));
}
BENCHMARK(keepAliveRequest)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A new connection's request while 64 others dribble an unfinished head and 8 kept-alive ones
// sit idle: none of them holds a worker.
void requestBesideSlowAndIdleConnections(benchmark::State& state) {
    Served served;
    std::vector<std::unique_ptr<Connection>> others;
    const auto request = served.get("/app/app.js");
    for (int i = 0; i < 64; ++i) {
        others.push_back(std::make_unique<Connection>(served.port));
        others.back()->send(request.substr(0, 10));
    }
    for (int i = 0; i < 8; ++i) {
        others.push_back(std::make_unique<Connection>(served.port));
        others.back()->send(request);
        others.back()->readAnswer();
    }
    std::size_t byte = 10;
    for (auto _ : state) {
        Connection connection(served.port);
        connection.send(request);
        if (!connection.readAnswer()) {
            state.SkipWithError("no answer");
            break;
        }
        state.PauseTiming();
        // The slow ones go on, one byte each, never reaching the end of their head.
        if (byte + 4 < request.size()) {
            for (std::size_t i = 0; i < 64; ++i) {
                others[i]->send(request.substr(byte, 1));
            }
            ++byte;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(requestBesideSlowAndIdleConnections)->Unit(benchmark::kMicrosecond)->UseRealTime();

// An event posted on a kept-alive connection, answered with 204.
void keepAliveEventPost(benchmark::State& state) {
    Served served;
    served.server->setEventHandler([](display::EventBatch) {});
    answerEach(state, served.port, served.post(R"({"type":"appearance","dark":false})"));
}
BENCHMARK(keepAliveEventPost)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A tap posted as the page posts it, until the snapshot that answers it has arrived on the
// page's event stream: transfer, main-loop turn, snapshot encoding and streaming of a window
// showing a 40-step solution.
void tapToSnapshotAtThePage(benchmark::State& state) {
    auto& loop = platform::RunLoop::main();
    Served served;
    display::WindowBridge bridge(*served.server, {});
    std::shared_ptr<ui::Button> button;
    const auto window = benchsupport::solutionWindow(&button);
    loop.runUntilIdle();

    std::atomic<std::uint64_t> answered{0};
    std::atomic<bool> done{false};
    std::thread page([&] {
        Connection stream(served.port);
        stream.send(served.get("/events"));
        const std::string key = R"("answered":{"bench":)";
        while (!done && stream.receive()) {
            // Only whole events count: a snapshot has arrived when its blank line has.
            auto& text = stream.buffer();
            const auto last = text.rfind("\n\n");
            if (last == std::string::npos) {
                continue;
            }
            for (auto at = text.find(key); at < last; at = text.find(key, at + 1)) {
                answered = std::stoull(text.substr(at + key.size()));
            }
            text.erase(0, last + 2);
        }
    });

    Connection events(served.port);
    const std::string tap = R"({"type":"tap","id":)" + std::to_string(button->id()) + "}";
    std::uint64_t number = 0;
    for (auto _ : state) {
        ++number;
        events.send(served.post(R"({"page":"bench","first":)" + std::to_string(number) +
                                R"(,"events":[)" + tap + "]}"));
        // The main loop runs here, as it would in the app, until the page has the snapshot.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (answered < number && std::chrono::steady_clock::now() < deadline) {
            loop.runUntilIdle();
        }
        if (answered < number || !events.readAnswer()) {
            state.SkipWithError("the snapshot did not arrive");
            break;
        }
    }
    done = true;
    served.server->stop();
    page.join();
}
BENCHMARK(tapToSnapshotAtThePage)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
