#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace quarvel::ui {

// A player variable keeps its type: a number stays a number, a text stays a text.
using PlayerVariable = std::variant<std::int64_t, double, std::string>;
using PlayerVariables = std::map<std::string, PlayerVariable>;

// The embedded player of the public video service, loaded by video identifier.
class VideoPlayerView : public View {
public:
    VideoPlayerView() : View(ViewKind::VideoPlayer) {}

    const std::optional<std::string>& videoId() const { return videoId_; }
    const PlayerVariables& playerVariables() const { return playerVariables_; }
    bool isReady() const { return ready_; }

    // Starts loading; the player is not ready until the display reports it.
    void load(std::string videoId, PlayerVariables variables);
    // The display reports that the loaded player can play. Ignored when nothing was loaded.
    void reportReady();
    std::function<void(VideoPlayerView&)> onReady;

    void serializeProperties(PropertyWriter& writer) const override;

private:
    std::optional<std::string> videoId_;
    PlayerVariables playerVariables_;
    bool ready_ = false;
};

} // namespace quarvel::ui
