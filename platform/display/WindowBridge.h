#pragma once

#include "platform/display/InputEvent.h"
#include "platform/display/WindowSnapshot.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarvel::graphics {
struct Image;
struct ImageRequest;
} // namespace quarvel::graphics

namespace quarvel::display {

class DisplayServer;

// Connects the window to the browser: publishes a snapshot after every turn of the main loop
// that changed the window, turns posted events into input on the main thread, and carries
// image captures, shares and links between the two. Lives on the main thread, and must
// outlive neither the server nor the window; it unhooks itself when destroyed.
class WindowBridge {
public:
    struct Options {
        // When the user chose a language on the command line, the browser's does not count.
        bool followBrowserLanguage = true;
        double captureTimeoutSeconds = 30;
    };

    WindowBridge(DisplayServer& server, Options options);
    ~WindowBridge();
    WindowBridge(const WindowBridge&) = delete;
    WindowBridge& operator=(const WindowBridge&) = delete;

    // Main thread: applies one input event. False when the window refused it.
    bool handle(InputEvent event);
    // Main thread: applies a page's events in order and counts them as answered, refused or not.
    void handle(EventBatch batch);
    // Main thread: publishes the key window when it changed since the last snapshot.
    void publishIfChanged();
    std::uint64_t publishedVersion() const { return version_; }

private:
    void requestCapture(const graphics::ImageRequest& request,
                        std::function<void(std::optional<graphics::Image>)> completion);
    void finishCapture(std::uint64_t request, std::optional<ImageCapturedEvent> captured);

    DisplayServer& server_;
    Options options_;
    std::shared_ptr<bool> alive_;
    // The window as last published, view by view; shared with the server, which writes the
    // whole snapshot from it only when a page needs one.
    std::shared_ptr<WindowRecords> records_;
    // An earlier window's records that nobody holds any more: the next turn writes into them.
    std::shared_ptr<WindowRecords> spare_;
    std::uint64_t version_ = 0;
    // The last event applied per page, most recent page last; a snapshot tells each page how far
    // its events are answered.
    std::vector<std::pair<std::string, std::uint64_t>> answered_;
    bool answeredChanged_ = false;
    std::uint64_t nextRequest_ = 1;
    std::map<std::uint64_t, std::function<void(std::optional<ImageCapturedEvent>)>> captures_;
};

} // namespace quarvel::display
