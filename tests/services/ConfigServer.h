#pragma once

// A configuration server on 127.0.0.1 for the remote-configuration tests: /config answers with the
// body the test sets, /broken with status 500, /slow only once the test lets it go.

#include "platform/foundation/RunLoop.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>

namespace quarvel::services::testing {

class ConfigServer {
public:
    ConfigServer() {
        server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            const std::lock_guard lock(mutex_);
            res.set_content(body_, "application/json");
        });
        server_.Get("/broken", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            res.status = 500;
            res.set_content("down", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            releaseSlow_.wait();
            res.set_content("{}", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        EXPECT_GT(port_, 0);
        listener_ = std::jthread([this] { server_.listen_after_bind(); });
    }
    ~ConfigServer() {
        releaseSlowRequests();
        while (!server_.is_running()) {
            std::this_thread::yield();
        }
        server_.stop();
    }
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    void setBody(std::string body) {
        const std::lock_guard lock(mutex_);
        body_ = std::move(body);
    }
    int requests() const { return requests_.load(); }
    void releaseSlowRequests() {
        if (!released_.exchange(true)) {
            release_.set_value();
        }
    }

private:
    httplib::Server server_;
    std::mutex mutex_;
    std::string body_ = "{}";
    std::atomic<int> requests_{0};
    std::promise<void> release_;
    std::shared_future<void> releaseSlow_ = release_.get_future().share();
    std::atomic<bool> released_{false};
    int port_ = 0;
    std::jthread listener_;
};

// Runs the main loop's ready tasks until `done` holds; fetches end on other threads, so this
// waits in real time, at most a few seconds.
inline bool runMainUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        platform::RunLoop::main().runUntilIdle();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace quarvel::services::testing
