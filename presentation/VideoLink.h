#pragma once

#include "platform/ui/VideoPlayerView.h"

#include <optional>
#include <string>
#include <string_view>

namespace quarvel {

// A tutorial video to load: its identifier on the video service and the player variables.
struct VideoLink {
    std::string videoId;
    ui::PlayerVariables playerVariables;
    friend bool operator==(const VideoLink&, const VideoLink&) = default;
};

// The two link forms of the video service's web host, over https.
inline constexpr std::string_view kWatchLinkPrefix = "https://www.youtube.com/watch?v=";
inline constexpr std::string_view kShortVideoLinkPrefix = "https://www.youtube.com/shorts/";

// The video a link names, or none when the link has another form or an identifier that is not
// 11 characters long. A watch link's last query part "t=<seconds>s" becomes the player
// variable "start" (as text) when the seconds are a non-negative whole number.
std::optional<VideoLink> parseVideoLink(std::string_view link);

} // namespace quarvel
