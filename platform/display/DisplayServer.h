#pragma once

#include "platform/display/HttpConnectionServer.h"
#include "platform/display/InputEvent.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace quarvel::display {

struct DisplayConfig {
    std::uint16_t port = 8517;           // 0 picks any free port
    std::string token;                   // the launch token; makeLaunchToken() when empty
    std::filesystem::path webRoot;       // the client: index.html and its modules
    std::filesystem::path resourcesRoot; // images are served from <resourcesRoot>/images
    std::size_t maxStreams = 4;          // open snapshot streams; a new page replaces the oldest
    std::size_t maxBodyBytes = 48u * 1024u * 1024u; // captured images are the largest bodies
    ConnectionLimits limits;                        // its workers: the streams and a browser's
    std::string appIcon = {}; // the image served as /favicon.ico; none when empty
};

struct StartError {
    std::string message;
};

// The loopback HTTP server that shows the window in a browser. It serves the client, streams
// window snapshots and commands over Server-Sent Events and hands posted input events to a
// handler. Its threads never touch views: the handler must hop to the main queue itself.
class DisplayServer {
public:
    explicit DisplayServer(DisplayConfig config);
    ~DisplayServer();
    DisplayServer(const DisplayServer&) = delete;
    DisplayServer& operator=(const DisplayServer&) = delete;

    // Binds 127.0.0.1 and serves on a thread of its own; returns the bound port.
    std::variant<std::uint16_t, StartError> start();
    void stop();

    // The address to open, with the token.
    std::string pageUrl() const;
    const std::string& token() const;

    // Called on a server thread for every valid post, one batch at a time in the order the
    // page made its events.
    void setEventHandler(std::function<void(EventBatch)> handler);

    // Thread-safe: the newest snapshot (a JSON text) replaces the one before. `patchJson`, when
    // given, brings a page from the version before to this one; a page that is further behind,
    // or has just connected, gets the whole snapshot.
    void publishSnapshot(std::string snapshotJson, std::string patchJson = {});
    // The same, with the whole snapshot written only when a page needs it (a page that connects
    // or is too far behind), on the thread that asks. `makeSnapshot` must be safe to call from
    // any thread, once, while it is the newest.
    void publishSnapshot(std::function<std::string()> makeSnapshot, std::string patchJson);
    // Thread-safe: a one-time command for the client (capture a view, share an image, open a link).
    void sendCommand(std::string commandJson);
    std::uint64_t snapshotVersion() const;
    // Snapshot streams open now (each holds a worker).
    std::size_t openStreamCount() const;
    std::string snapshot() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace quarvel::display
