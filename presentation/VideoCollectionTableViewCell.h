/*
 * Declares a table row that offers a list of video links as a horizontal collection and can cover
 * it until consent is given. The row acts as the collection's data source and delegate, so the
 * links it stores feed the item count and the cells. Its owner hands over the links and then
 * reloads the collection, while taps on the row's buttons lead to the consent alert or the guide.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableCell.h"

#include <memory>
#include <string>
#include <vector>

namespace quarvel {

// The row of tutorial videos below a solution: a caption, a guide button, a lock button and the
// videos, under a cover until the user has agreed to the video privacy notice.
class VideoCollectionTableViewCell : public ui::TableCell,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegate {
public:
    // Serves both as the reuse key, which must be the same when registering and dequeuing, and as
    // the row's accessibility identifier.
    static constexpr const char* cellIdentifier = "videoCollectionTableViewCell";
    static constexpr const char* lockedSymbol = "lock.fill";
    static constexpr const char* unlockedSymbol = "lock.open.fill";

    // The way to obtain a row: it returns one already laid out and wired.
    static std::shared_ptr<VideoCollectionTableViewCell> make();

    // The height of every video row: the width of the key window's root view at first use.
    static double rowHeight();

    const std::vector<std::string>& videoUrlStringArray() const { return videoUrlStringArray_; }
    // Replaces the links without refreshing the collection; the caller must reload it afterwards,
    // as SolutionViewController::cellForRow does.
    void setVideoUrlStringArray(std::vector<std::string> links) {
        videoUrlStringArray_ = std::move(links);
    }

    const std::shared_ptr<ui::View>& lockingView() const { return lockingView_; }
    const std::shared_ptr<ui::Button>& unlockButton() const { return unlockButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::FloatingActionButton>& privacyButton() const {
        return privacyButton_;
    }
    const std::shared_ptr<ui::FloatingActionButton>& manualButton() const { return manualButton_; }
    const std::shared_ptr<ui::CollectionView>& videoCollectionView() const {
        return videoCollectionView_;
    }

    void tappedLockingViewButton();
    void tappedPrivacyButton();
    void tappedManualButton() { showVideoGuide(); }
    // Reveals the videos and then opens the guide, without asking for consent itself; the alert's
    // callback calls it.
    void unlockVideos();
    void lockVideos();
    void showVideoGuide();

    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionCell> cellForItem(ui::CollectionView&, ui::IndexPath) override;
    std::optional<ui::Size> sizeForItem(ui::CollectionView&, ui::IndexPath) override;

private:
    // Private so that no row exists without setUpRow having run.
    VideoCollectionTableViewCell() = default;
    void setUpRow();
    double collectionHeight() const;

    // Its hidden flag is the row's only record of being locked or unlocked.
    std::shared_ptr<ui::View> lockingView_ = std::make_shared<ui::View>();
    std::shared_ptr<ui::Button> unlockButton_ = std::make_shared<ui::Button>();
    std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
    std::shared_ptr<ui::FloatingActionButton> privacyButton_ =
        std::make_shared<ui::FloatingActionButton>();
    std::shared_ptr<ui::FloatingActionButton> manualButton_ =
        std::make_shared<ui::FloatingActionButton>();
    std::shared_ptr<ui::CollectionView> videoCollectionView_ =
        std::make_shared<ui::CollectionView>();
    std::vector<std::string> videoUrlStringArray_;
};

} // namespace quarvel
