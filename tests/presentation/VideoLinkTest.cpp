/*
 * Runs links through the parser and checks the video id and the player variables it returns. A
 * table holds accepted and rejected links; for an accepted one the start time is compared too.
 */
#include "presentation/VideoLink.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quarvel {
namespace {

struct LinkCase {
    std::string link;
    // Empty when the link must be rejected as a whole.
    std::optional<std::string> videoId;
    // Expected start in seconds as text; empty when the link is accepted but no start may be set.
    std::optional<std::string> start;
};

TEST(VideoLink, ParsesWatchAndShortLinks) {
    const std::string watch(kWatchLinkPrefix);
    const std::string shorts(kShortVideoLinkPrefix);
    // An id has exactly 11 characters, so 10 or 12 reject the link. A start time needs whole
    // digits between "t=" and a final "s"; a malformed one, or one followed by another parameter,
    // is dropped while the video is kept.
    const std::vector<LinkCase> cases = {
        {watch + "abcdefghijk", "abcdefghijk", std::nullopt},
        {watch + "abcdefghijk&t=90s", "abcdefghijk", "90"},
        {watch + "abcdefghijk&t=90s&list=x", "abcdefghijk", std::nullopt},
        {watch + "abcdefghijk&&t=0s", "abcdefghijk", "0"},
        {watch + "abcdefghijk&t=-5s", "abcdefghijk", std::nullopt},
        {watch + "abcdefghijk&t=1.5s", "abcdefghijk", std::nullopt},
        {watch + "abcdefghijk&t=s", "abcdefghijk", std::nullopt},
        {watch + "abcdefghijk&t=90", "abcdefghijk", std::nullopt},
        {watch + "abcdefghij", std::nullopt, std::nullopt},
        {watch + "abcdefghijkl", std::nullopt, std::nullopt},
        {watch, std::nullopt, std::nullopt},
        {watch + "&&", std::nullopt, std::nullopt},
        {shorts + "abcdefghijk", "abcdefghijk", std::nullopt},
        {shorts + "abcdefghij", std::nullopt, std::nullopt},
        {"https://example.org/watch?v=abcdefghijk", std::nullopt, std::nullopt},
        {"http://www.youtube.com/watch?v=abcdefghijk", std::nullopt, std::nullopt},
        {"just a text", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& [link, videoId, start] : cases) {
        const auto video = parseVideoLink(link);
        // Stops on a mismatch, because the lines below dereference the expected id once a video
        // was parsed.
        ASSERT_EQ(video.has_value(), videoId.has_value()) << link;
        if (!video) {
            continue;
        }
        EXPECT_EQ(video->videoId, *videoId) << link;
        EXPECT_EQ(video->playerVariables.at("iv_load_policy"), ui::PlayerVariable{std::int64_t{1}})
            << link;
        const auto found = video->playerVariables.find("start");
        if (start) {
            ASSERT_NE(found, video->playerVariables.end()) << link;
            EXPECT_EQ(found->second, ui::PlayerVariable{*start}) << link; // text, not a number
        } else {
            EXPECT_EQ(found, video->playerVariables.end()) << link;
        }
        // One variable is always set and the start adds a second, so an unexpected extra one fails
        // here.
        EXPECT_EQ(video->playerVariables.size(), start ? 2U : 1U) << link;
    }
}

} // namespace
} // namespace quarvel
