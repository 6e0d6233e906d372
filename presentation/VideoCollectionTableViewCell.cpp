/*
 * Builds and drives a square table row that shows videos in a sideways-scrolling collection
 * beneath a caption strip. The factory creates the row and then wires it as the collection's data
 * source and delegate, because both need a shared pointer to the finished object. Consent read at
 * set-up decides whether the cover starts hidden; later the consent alert's callbacks switch cover
 * and lock symbol together. Alerts and the guide come from shell hooks and need the key window's
 * root screen, so a tap does nothing when either is missing.
 */
#include "presentation/VideoCollectionTableViewCell.h"

#include "core/LocalizedString.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "presentation/ColorManager.h"
#include "presentation/ShellServices.h"
#include "presentation/VideoCollectionViewCell.h"
#include "presentation/ViewManager.h"

namespace quarvel {

namespace {

// The caption strip with its two buttons above the videos.
constexpr double kCaptionHeight = 56;
constexpr double kButtonSize = 44;
constexpr double kInset = 8;
constexpr double kItemShare = 0.95;

std::shared_ptr<ui::ViewController> keyRootScreen() {
    const auto window = ViewManager::keyWindow();
    return window ? window->rootViewController() : nullptr;
}

// The button belongs to the row, so its handler holds the row weakly; a strong capture would form
// a cycle and keep both alive. The static cast is unchecked: weak must refer to a
// VideoCollectionTableViewCell.
template <class Action>
void onTouch(ui::Button& button, std::weak_ptr<ui::View> weak, Action action) {
    button.addAction(ui::ControlEvent::TouchUpInside, [weak, action](ui::Control&) {
        if (const auto row = std::static_pointer_cast<VideoCollectionTableViewCell>(weak.lock())) {
            ((*row).*action)();
        }
    });
}

} // namespace

// Set-up runs after construction because shared_from_this throws until a shared_ptr owns the row.
// The constructor is private, which rules out make_shared here.
std::shared_ptr<VideoCollectionTableViewCell> VideoCollectionTableViewCell::make() {
    std::shared_ptr<VideoCollectionTableViewCell> row(new VideoCollectionTableViewCell());
    row->setUpRow();
    return row;
}

double VideoCollectionTableViewCell::rowHeight() {
    // Fixed at first use, like the row's nib; taken from the screen until a window exists.
    static double height = 0;
    // Once a positive width is stored it is returned for good: stored at 390, the height stays 390
    // even if the window later becomes 844 wide. The screen fallback below is not stored, so a
    // later call can still pick up the window's width.
    if (height > 0) {
        return height;
    }
    const auto root = keyRootScreen();
    const auto rootView = root ? root->viewIfLoaded() : nullptr;
    const double width = rootView ? rootView->bounds().width() : 0;
    if (width > 0) {
        height = width;
        return height;
    }
    return ui::Screen::main().size().width;
}

void VideoCollectionTableViewCell::setUpRow() {
    setReuseIdentifier(cellIdentifier);
    setAccessibilityIdentifier(cellIdentifier);
    setSelectionStyle(ui::CellSelectionStyle::None);
    titleLabel_->setText(LocalizedString::recommendedVideoIfUnclear());
    titleLabel_->setAccessibilityIdentifier("videoRowTitle");
    unlockButton_->setTitle(LocalizedString::touchToUnlock());
    unlockButton_->setAccessibilityIdentifier("unlockVideosButton");

    // Consent is read once, when the row is built; from then on unlockVideos and lockVideos keep
    // the cover and the symbol in step.
    const bool accepted = hasVideoConsent();
    lockingView_->setHidden(accepted);
    lockingView_->setAccessibilityIdentifier("videoLockingView");
    privacyButton_->setImage(ui::ImageName::symbol(accepted ? unlockedSymbol : lockedSymbol));
    privacyButton_->setAccessibilityIdentifier("videoPrivacyButton");
    manualButton_->setImage(ui::ImageName::symbol("questionmark"));
    manualButton_->setAccessibilityIdentifier("videoGuideButton");

    for (ui::Button* button :
         {static_cast<ui::Button*>(privacyButton_.get()),
          static_cast<ui::Button*>(manualButton_.get()), unlockButton_.get()}) {
        button->setTag(ColorManager::kTagAccent);
        ColorManager::styleKeypadElement(*button);
    }

    // These pointers share the row's ownership count but point at its two base-class parts. Were
    // the collection to hold them strongly, row and collection would keep each other alive.
    const auto self = std::static_pointer_cast<VideoCollectionTableViewCell>(shared_from_this());
    // The row is the collection's data source and delegate; the collection only borrows it.
    const std::shared_ptr<ui::CollectionViewDataSource> source(self, this);
    const std::shared_ptr<ui::CollectionViewDelegate> delegate(self, this);
    videoCollectionView_->setDataSource(source);
    videoCollectionView_->setDelegate(delegate);
    videoCollectionView_->registerCell(VideoCollectionViewCell::cellIdentifier,
                                       [] { return VideoCollectionViewCell::make(); });
    videoCollectionView_->layout().scrollDirection = ui::Axis::Horizontal;
    videoCollectionView_->setAccessibilityIdentifier("videoCollection");
    videoCollectionView_->setBackgroundColor(ui::Color::clear());
    setBackgroundColor(ui::Color::clear());

    // The row is square: the caption strip on top, the videos below, the cover over all.
    const double side = rowHeight();
    const auto content = contentView();
    content->setFrame(ui::makeRect(0, 0, side, side));
    // With a side of 400 the title spans 8 to 288, the guide button 296 to 340 and the lock button
    // 348 to 392, which leaves gaps of 8. A change to kButtonSize or kInset moves all three
    // together.
    titleLabel_->setFrame(ui::makeRect(kInset, kInset, side - 2 * (kButtonSize + 2 * kInset),
                                       kCaptionHeight - 2 * kInset));
    titleLabel_->setNumberOfLines(0);
    manualButton_->setFrame(
        ui::makeRect(side - 2 * (kButtonSize + kInset), kInset / 2, kButtonSize, kButtonSize));
    privacyButton_->setFrame(
        ui::makeRect(side - kButtonSize - kInset, kInset / 2, kButtonSize, kButtonSize));
    videoCollectionView_->setFrame(
        ui::makeRect(0, kCaptionHeight, side, side - kCaptionHeight - kInset));
    // The cover starts below the caption strip, so the guide and lock buttons stay within reach
    // while the videos are covered.
    lockingView_->setFrame(ui::makeRect(0, kCaptionHeight, side, side - kCaptionHeight));
    // Placed in the cover's own coordinates: for a side of 400 the cover is 344 high, so the
    // button sits at y 150, centred, and is 200 wide.
    unlockButton_->setFrame(ui::makeRect(side / 4, (side - kCaptionHeight) / 2 - kButtonSize / 2,
                                         side / 2, kButtonSize));
    lockingView_->addSubview(unlockButton_);
    // Order matters: later subviews lie on top, so the cover must come after the collection.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{
             titleLabel_, manualButton_, privacyButton_, videoCollectionView_, lockingView_}) {
        content->addSubview(view);
    }

    const std::weak_ptr<View> weak = weak_from_this();
    onTouch(*unlockButton_, weak, &VideoCollectionTableViewCell::tappedLockingViewButton);
    onTouch(*privacyButton_, weak, &VideoCollectionTableViewCell::tappedPrivacyButton);
    onTouch(*manualButton_, weak, &VideoCollectionTableViewCell::tappedManualButton);
}

void VideoCollectionTableViewCell::tappedLockingViewButton() {
    const auto& alert = shellHooks().showYoutubeConsentAlert;
    const auto presenter = keyRootScreen();
    if (!alert || !presenter) {
        return;
    }
    const std::weak_ptr<View> weak = weak_from_this();
    // Only the first callback is filled, and it unlocks the row; the second is left empty, so the
    // cover stays. The row is held weakly because it may be gone by the time the alert is
    // answered.
    alert(*presenter,
          [weak] {
              if (const auto row =
                      std::static_pointer_cast<VideoCollectionTableViewCell>(weak.lock())) {
                  row->unlockVideos();
              }
          },
          {});
}

void VideoCollectionTableViewCell::tappedPrivacyButton() {
    const auto& alert = shellHooks().showYoutubeConsentAlert;
    const auto presenter = keyRootScreen();
    if (!alert || !presenter) {
        return;
    }
    const std::weak_ptr<View> weak = weak_from_this();
    // The mirror of tappedLockingViewButton: only the second callback is filled, and it puts the
    // cover back.
    alert(*presenter, {}, [weak] {
        if (const auto row = std::static_pointer_cast<VideoCollectionTableViewCell>(weak.lock())) {
            row->lockVideos();
        }
    });
}

void VideoCollectionTableViewCell::unlockVideos() {
    lockingView_->setHidden(true);
    videoCollectionView_->reloadData(); // the videos load now
    privacyButton_->setImage(ui::ImageName::symbol(unlockedSymbol));
    showVideoGuide();
}

// The links and the collection's cells are left as they are; only the cover and the symbol change.
void VideoCollectionTableViewCell::lockVideos() {
    lockingView_->setHidden(false);
    privacyButton_->setImage(ui::ImageName::symbol(lockedSymbol));
}

void VideoCollectionTableViewCell::showVideoGuide() {
    const auto& guide = shellHooks().showVideoGuide;
    if (const auto presenter = keyRootScreen(); guide && presenter) {
        guide(*presenter);
    }
}

// The count is the same whether locked or not, since locking works by the cover and not by
// emptying the list.
int VideoCollectionTableViewCell::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(videoUrlStringArray_.size());
}

std::shared_ptr<ui::CollectionCell>
VideoCollectionTableViewCell::cellForItem(ui::CollectionView& collection, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<VideoCollectionViewCell>(
        collection.dequeueReusableCell(VideoCollectionViewCell::cellIdentifier));
    const auto item = static_cast<std::size_t>(path.item());
    // A negative index turns into a huge unsigned value and fails this check too; the cell is then
    // returned without being configured.
    if (cell && item < videoUrlStringArray_.size()) {
        cell->configure(videoUrlStringArray_[item]);
    }
    return cell;
}

double VideoCollectionTableViewCell::collectionHeight() const {
    const auto frame = videoCollectionView_->frame();
    return frame ? frame->height() : 0;
}

std::optional<ui::Size> VideoCollectionTableViewCell::sizeForItem(ui::CollectionView&,
                                                                  ui::IndexPath) {
    // Items are square and slightly lower than the strip: a row side of 400 gives a collection
    // height of 336 and items of about 319. Without a frame the size is zero.
    const double side = kItemShare * collectionHeight();
    return ui::Size{side, side};
}

} // namespace quarvel
