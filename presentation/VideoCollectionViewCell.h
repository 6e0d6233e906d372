#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/VideoPlayerView.h"

#include <memory>
#include <optional>
#include <string>

namespace quarvel {

// The stored answer to the video privacy notice; a missing answer counts as no.
inline constexpr const char* kVideoConsentKey = "isYoutubeDsgvoAccepted";
bool hasVideoConsent();

// One tutorial video: the embedded player under a cover that goes once the player is ready.
class VideoCollectionViewCell : public ui::CollectionCell {
public:
    static constexpr const char* cellIdentifier = "videoCollectionViewCell";

    static std::shared_ptr<VideoCollectionViewCell> make();

    // Covers the cell and loads the link's video once the user agreed to the video privacy
    // notice; an unusable link (or none) hides the player.
    void configure(const std::optional<std::string>& link);
    void playerViewDidBecomeReady();

    const std::shared_ptr<ui::View>& coveringView() const { return coveringView_; }
    const std::shared_ptr<ui::VideoPlayerView>& videoView() const { return videoView_; }

private:
    VideoCollectionViewCell() = default;
    void awakeFromNib();

    std::shared_ptr<ui::View> coveringView_ = std::make_shared<ui::View>();
    std::shared_ptr<ui::VideoPlayerView> videoView_ = std::make_shared<ui::VideoPlayerView>();
};

} // namespace quarvel
