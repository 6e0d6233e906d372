/*
 * Shows one video under a grey cover: configure parses the link and, given consent, starts the
 * load, and the player's ready callback lifts the cover. Cells come from make, because wiring that
 * callback needs a cell already owned by a shared pointer.
 */
#include "presentation/VideoCollectionViewCell.h"

#include "platform/foundation/KeyValueStore.h"
#include "presentation/ColorManager.h"
#include "presentation/VideoLink.h"

namespace quarvel {

std::shared_ptr<VideoCollectionViewCell> VideoCollectionViewCell::make() {
    std::shared_ptr<VideoCollectionViewCell> cell(new VideoCollectionViewCell());
    cell->awakeFromNib();
    return cell;
}

void VideoCollectionViewCell::awakeFromNib() {
    setReuseIdentifier(cellIdentifier);
    ColorManager::applyCardShadow(layer());
    videoView_->setAccessibilityIdentifier("videoPlayer");
    coveringView_->setAccessibilityIdentifier("videoCover");
    coveringView_->setBackgroundColor(ui::Color::systemColor(ui::SystemColor::SystemGray4));
    const auto content = contentView();
    content->addSubview(videoView_);
    // Added after the player so that it lies on top of it.
    content->addSubview(coveringView_);
    // weak_from_this is empty until a shared pointer owns the cell, so this cannot move into the
    // constructor. A shared capture would form a cycle: the cell owns the player, and the player
    // owns its callback.
    const std::weak_ptr<View> weak = weak_from_this();
    videoView_->onReady = [weak](ui::VideoPlayerView&) {
        if (const auto cell = std::static_pointer_cast<VideoCollectionViewCell>(weak.lock())) {
            cell->playerViewDidBecomeReady();
        }
    };
}

void VideoCollectionViewCell::configure(const std::optional<std::string>& link) {
    coveringView_->setHidden(false);
    const auto video = link ? parseVideoLink(*link) : std::nullopt;
    if (!video) {
        videoView_->setHidden(true);
        return;
    }
    // Nothing of the video service loads before the user agreed; the row reloads on consent.
    if (hasVideoConsent()) {
        // Without consent this call starts no load and leaves the cover in place.
        videoView_->load(video->videoId, video->playerVariables);
    }
}

bool hasVideoConsent() {
    return platform::KeyValueStore::standard().boolean(kVideoConsentKey).valueOr(false);
}

void VideoCollectionViewCell::playerViewDidBecomeReady() {
    coveringView_->setHidden(true);
}

} // namespace quarvel
