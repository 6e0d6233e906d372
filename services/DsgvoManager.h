#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace quarvel::ui {
class ViewController;
}

namespace quarvel::services {

// The privacy-policy and video-privacy alerts and the answers they store. Both may be called
// from any thread: the alert is built and presented on a later turn of the main queue, where its
// buttons store their flag and then call back.
class DsgvoManager {
public:
    DsgvoManager() = delete;

    static constexpr std::string_view isDsgvoAcceptedKey = "isDsgvoAccepted";
    static constexpr std::string_view isYoutubeDsgvoAcceptedKey = "isYoutubeDsgvoAccepted";

    // The privacy alert: one button, accept, which stores true and then calls `completion`.
    static void showDsgvoAlert(std::shared_ptr<ui::ViewController> presenter,
                               std::function<void()> completion = {});
    // The video alert: accept stores true, decline false; each then calls its own callback.
    static void showYoutubeDsgvoAlert(std::shared_ptr<ui::ViewController> presenter,
                                      std::function<void()> onAccept = {},
                                      std::function<void()> onDecline = {});

    static bool isDsgvoAccepted();
    static bool isYoutubeDsgvoAccepted();
};

} // namespace quarvel::services
