/*
 * Turns a link text into a video id and player variables by matching one of two exact prefixes.
 * For the watch form, watchVideo splits the rest into query parts and may add a start time; for
 * the other form, everything after the prefix has to be the id. Ids are checked for length, not
 * for their characters.
 */
#include "presentation/VideoLink.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quarvel {

namespace {

constexpr std::size_t kVideoIdLength = 11;

ui::PlayerVariables basicVariables() {
    return {{"iv_load_policy", std::int64_t{1}}};
}

// The parts are views into text, so its characters must outlive the result. Empty parts are
// dropped: "a&&b" gives "a" and "b".
std::vector<std::string_view> nonEmptyParts(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const auto end = text.find(separator);
        const auto part = text.substr(0, end);
        if (!part.empty()) {
            parts.push_back(part);
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return parts;
}

std::string withoutEvery(std::string_view text, std::string_view part) {
    std::string result(text);
    // The search resumes at the erase position, where the following text has moved. An empty part
    // would match forever.
    for (auto found = result.find(part); found != std::string::npos;
         found = result.find(part, found)) {
        result.erase(found, part.size());
    }
    return result;
}

bool isWholeNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<VideoLink> watchVideo(std::string_view rest) {
    const auto parts = nonEmptyParts(rest, '&');
    // A link that ends right after the prefix has no parts; the empty id then fails the length
    // check, which also makes back() below valid.
    const std::string_view videoId = parts.empty() ? std::string_view() : parts.front();
    if (videoId.size() != kVideoIdLength) {
        return std::nullopt;
    }
    VideoLink video{std::string(videoId), basicVariables()};
    // Only the last part can hold the start time ("t=90s").
    const std::string_view last = parts.back();
    if (last.starts_with("t=") && last.ends_with("s")) {
        // "t=90s" becomes "90s" and then "90". "t=1m30s" leaves "1m30" and "t=s" leaves nothing;
        // neither is a whole number, so no start is set.
        std::string seconds = withoutEvery(last, "t=");
        seconds.pop_back();
        if (isWholeNumber(seconds)) {
            video.playerVariables["start"] = seconds;
        }
    }
    return video;
}

} // namespace

std::optional<VideoLink> parseVideoLink(std::string_view link) {
    if (link.starts_with(kWatchLinkPrefix)) {
        return watchVideo(link.substr(kWatchLinkPrefix.size()));
    }
    if (link.starts_with(kShortVideoLinkPrefix)) {
        const auto videoId = link.substr(kShortVideoLinkPrefix.size());
        if (videoId.size() != kVideoIdLength) {
            return std::nullopt;
        }
        return VideoLink{std::string(videoId), basicVariables()};
    }
    return std::nullopt;
}

} // namespace quarvel
