/*
 * Shows the calculators as a sectioned grid of tiles and narrows it by a keyword search. The
 * constructor fills allAppKeys_ once; each search derives filteredAppKeys_ from that full list,
 * and the grid's data source methods read only the filtered one. Whoever changes filteredAppKeys_
 * must therefore reload the grid, as index paths point into it. Choosing a tile, or pressing the
 * search key with a single match left, sets the current key and has the app delegate open that
 * calculator.
 */
#include "shell/AppSelectionViewController.h"

#include "core/AppKeySearch.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ToolbarController.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/ScreenUtilities.h"
#include "presentation/ShellServices.h"
#include "services/LightModeShadow.h"
#include "services/OnboardingManager.h"
#include "shell/AppDelegate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace quarvel::shell {

namespace {

// Used both as the height of the search bar and as the top inset of the grid, so that the first
// header starts below the bar which lies over the grid.
constexpr double searchBarHeight = 56;
constexpr double tileCornerRadius = 20;

std::vector<AppKeySection> categorySections() {
    std::vector<AppKeySection> sections;
    for (auto& category : appKeyCategories()) {
        sections.push_back({std::move(category.title), std::move(category.keys)});
    }
    return sections;
}

// Runs of spaces give no empty words, because a word is kept only when its end lies beyond its
// start. For "sin  x" the ends found are 3, 4 and 6: "sin" is taken, the empty piece at 4 is
// skipped, "x" is taken, and start becomes 7, which ends the loop.
std::vector<std::string> searchWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            words.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

} // namespace

std::vector<AppKeySection> filterAppKeys(const std::vector<AppKeySection>& sections,
                                         std::string_view text) {
    if (text.empty()) {
        return sections;
    }
    // The calculators whose keyword text holds every word, by raw value.
    std::map<std::string, std::string> matching;
    // A key without a keyword entry is not in this map, so it shows under an empty text but drops
    // out under any other.
    for (const auto& [key, keywords] : appKeySearchKeywords()) {
        matching.emplace(std::string(rawValue(key)), keywords);
    }
    // Each pass filters what the one before left, which is why a calculator must match every word
    // and the order of the words does not matter. Text of spaces only gives no words, and the map
    // stays whole.
    for (const auto& word : searchWords(text)) {
        matching = filterBySearchText(matching, word);
    }
    std::vector<AppKeySection> filtered;
    // The result is built from the sections and not from the map, so it keeps their order and the
    // order of the keys in them. The map is sorted by raw value and serves only for lookup.
    for (const auto& section : sections) {
        AppKeySection kept{section.title, {}};
        for (const auto key : section.keys) {
            if (matching.count(std::string(rawValue(key))) != 0) {
                kept.keys.push_back(key);
            }
        }
        if (!kept.keys.empty()) {
            filtered.push_back(std::move(kept));
        }
    }
    return filtered;
}

// The darkening view is created here but not added: awakeFromNib does that, and only for the dark
// appearance. That call comes last, when the image and label are already in place, so the
// darkening view lands on top of them.
AppSelectionCollectionViewCell::AppSelectionCollectionViewCell()
    : darkeningView_(std::make_shared<ui::View>()),
      appImageView_(std::make_shared<ui::ImageView>()),
      appNameLabel_(std::make_shared<ui::Label>()) {
    appImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    appNameLabel_->setTextAlignment(ui::TextAlignment::Center);
    appNameLabel_->setNumberOfLines(2);
    appNameLabel_->setAdjustsFontSizeToFitWidth(true);
    appNameLabel_->setFont(ui::Font::named("Avenir-Medium", 14));
    appNameLabel_->setTextColor(ui::Color::systemColor(ui::SystemColor::Label));
    darkeningView_->setBackgroundColor(ui::Color::black());
    contentView()->addSubview(appImageView_);
    contentView()->addSubview(appNameLabel_);
    awakeFromNib();
}

void AppSelectionCollectionViewCell::awakeFromNib() {
    // Read from the main screen, since the cell is in no view tree while its constructor runs.
    const bool dark = ui::Screen::main().traitCollection().isDark();
    darkeningView_->setAlpha(0.1);
    darkeningView_->layer().style.cornerRadius = tileCornerRadius;
    darkeningView_->setHidden(!dark);
    // Only the dark appearance shows it: a light tile does without.
    if (dark && !darkeningView_->superview()) {
        contentView()->addSubview(darkeningView_);
    }
    appImageView_->layer().style.cornerRadius = tileCornerRadius;
    appImageView_->setClipsToBounds(true);
    services::applyLightModeShadow(*this);
    layoutIfNeeded();
}

// Sets the image, title and identifier together, so a reused cell keeps none of them from its
// former key. The image name is the raw value in lower case plus a suffix: "Abc" would give
// "abc_appIcon". The identifier keeps the case of the raw value.
void AppSelectionCollectionViewCell::configure(AppKey key) {
    std::string imageName(rawValue(key));
    for (auto& c : imageName) {
        // std::tolower is undefined for negative values other than EOF, which a plain char can
        // hold, hence the step through unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    appImageView_->setImage(ui::ImageName::resource(imageName + "_appIcon"));
    appNameLabel_->setText(localizedTitle(key));
    setAccessibilityIdentifier(std::string(rawValue(key)));
}

AppSelectionCollectionViewSectionHeaderView::AppSelectionCollectionViewSectionHeaderView()
    : titleLabel_(std::make_shared<ui::Label>()) {
    titleLabel_->setFont(ui::Font::named("Avenir-Heavy", 17));
    titleLabel_->setTextColor(ui::Color::systemColor(ui::SystemColor::Label));
    addSubview(titleLabel_);
    awakeFromNib();
}

void AppSelectionCollectionViewSectionHeaderView::awakeFromNib() {
    services::applyLightModeShadow(*this);
    layoutIfNeeded();
}

// filteredAppKeys_ is copied from allAppKeys_, so allAppKeys_ must stay declared before it in the
// class: members are initialised in the order of declaration.
AppSelectionViewController::AppSelectionViewController()
    : allAppKeys_(categorySections()), filteredAppKeys_(allAppKeys_) {
    // The tab item is shown before the page is built (another tab may show first).
    setUpTabItem(*this, platform::Strings::shared().localized("selection"), true);
}

void AppSelectionViewController::loadView() {
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(ui::Color::systemColor(ui::SystemColor::SystemBackground));
    collectionView_ = std::make_shared<ui::CollectionView>();
    collectionView_->setAccessibilityIdentifier("appSelectionGrid");
    searchBar_ = std::make_shared<ui::SearchBar>();
    searchBar_->setAccessibilityIdentifier("appSelectionSearch");
    noMatchLabel_ = std::make_shared<ui::Label>();
    noMatchLabel_->setAccessibilityIdentifier("appSelectionNoMatch");
    noMatchLabel_->setTextAlignment(ui::TextAlignment::Center);
    noMatchLabel_->setTextColor(ui::Color::systemColor(ui::SystemColor::Label));
    noMatchLabel_->setHidden(true);
    // The no-match label joins the page when a search first finds nothing.
    root->addSubview(collectionView_);
    // Added after the grid, so the bar lies above the tiles that scroll under it.
    root->addSubview(searchBar_);
    setView(root);
}

void AppSelectionViewController::viewDidLoad() {
    auto self = std::dynamic_pointer_cast<AppSelectionViewController>(shared_from_this());
    collectionView_->setDelegate(self);
    collectionView_->setDataSource(self);
    collectionView_->registerCell(AppSelectionCollectionViewCell::reuseIdentifier, [] {
        return std::make_shared<AppSelectionCollectionViewCell>();
    });
    collectionView_->registerSupplementaryView(
        ui::SupplementaryKind::Header, AppSelectionCollectionViewSectionHeaderView::reuseIdentifier,
        [] { return std::make_shared<AppSelectionCollectionViewSectionHeaderView>(); });
    collectionView_->setBackgroundColor(ui::Color::clear());
    collectionView_->setContentInset({searchBarHeight, 0, 0, 0});
    searchBar_->setReturnKeyType(ui::ReturnKeyType::Done);
    searchBar_->setPlaceholder(platform::Strings::shared().localized("Search"));
    // The screen owns the search bar and the bar owns these callbacks. A shared pointer in them
    // would close a cycle and keep the screen alive for good.
    std::weak_ptr<AppSelectionViewController> weak = self;
    searchBar_->onTextDidChange = [weak](ui::SearchBar&, const std::string& text) {
        if (auto screen = weak.lock()) {
            screen->filterAppKeys(text);
        }
    };
    // The search key ends the search; a search that found one calculator opens it.
    searchBar_->onSearchButtonClicked = [weak](ui::SearchBar& bar) {
        bar.resignFirstResponder();
        auto screen = weak.lock();
        // Both sizes are checked: two sections with one calculator each are two matches, and
        // nothing opens. With one of each, the path {0, 0} is sure to exist.
        if (screen && screen->filteredAppKeys_.size() == 1 &&
            screen->filteredAppKeys_.front().keys.size() == 1) {
            screen->didSelectItem(*screen->collectionView_, ui::IndexPath{0, 0});
        }
    };
    ColorManager::restyleSubviews(*view());
    auto& layout = collectionView_->layout();
    // The zero sides are only a start: viewDidLayoutSubviews sets left and right from the width.
    layout.sectionInset = {10, 0, 20, 0};
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 10;
    layout.headerReferenceSize = {0, 40};
    // The first layout loads the grid: only then are the tile size and the tiles in sight known.
}

void AppSelectionViewController::viewWillAppear(bool /*animated*/) {
    if (auto toolbar = toolbarController()) {
        toolbar->toolbar().setTitle(services::localizedAppName());
    }
}

void AppSelectionViewController::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    // Taken before setFrame replaces it, since the comparison at the end needs the old size. On
    // the first layout there is no earlier frame, and the grid is loaded.
    const auto previous = collectionView_->frame();
    collectionView_->setFrame(bounds);
    searchBar_->setFrame(ui::Rect::make(0, 0, bounds.width(), searchBarHeight));
    noMatchLabel_->setFrame(ui::Rect::make(20, searchBarHeight + 20, bounds.width() - 40, 40));
    // The tiles of a line fill it: what the tiles and gaps leave over goes to both sides.
    auto& layout = collectionView_->layout();
    const bool pad = traitCollection().isPad();
    const double perLine = pad ? 5 : 3;
    // A phone view 350 wide has tiles of 100, so 350 - 300 - 2 * 10 leaves 30, or 15 for each
    // side. A pad view 800 wide has tiles of 150, so 800 - 750 - 4 * 10 leaves 10, or 5 for each
    // side. The lower bound of 0 matters if the spacing is raised until the gaps need more than
    // the 50 that tileSize sets aside.
    const double spare =
        std::max(0.0, bounds.width() - perLine * tileSize(bounds.width(), pad).width -
                          (perLine - 1) * layout.minimumInteritemSpacing);
    layout.sectionInset.left = std::floor(spare / 2);
    layout.sectionInset.right = std::floor(spare / 2);
    if (!previous || previous->width() != bounds.width()) {
        collectionView_->reloadData(); // the tile size follows the width
    } else if (previous->height() != bounds.height()) {
        collectionView_->layoutIfNeeded(); // more or fewer tiles come into sight
    }
}

// Sets 50 of the width aside for gaps and sides, and adds 50 to the height for the title below the
// square image. At width 350 on a phone this gives 100 by 150. cellForItem relies on the same 50
// for the label's frame.
ui::Size AppSelectionViewController::tileSize(double width, bool pad) {
    const double tile = (width - 50) / (pad ? 5 : 3);
    return {tile, tile + 50};
}

// Starts from the full list each time, so deleting letters brings calculators back. The label is
// added once, at index 1 between the grid and the search bar, and after that only hidden or shown.
void AppSelectionViewController::filterAppKeys(std::string_view text) {
    filteredAppKeys_ = shell::filterAppKeys(allAppKeys_, text);
    noMatchLabel_->setText(platform::Strings::shared().localized("No calculator found"));
    noMatchLabel_->setHidden(!filteredAppKeys_.empty());
    if (filteredAppKeys_.empty() && !noMatchLabel_->superview()) {
        view()->insertSubview(noMatchLabel_, 1); // below the search bar
    }
    collectionView_->reloadData();
}

int AppSelectionViewController::numberOfSections(ui::CollectionView&) {
    return static_cast<int>(filteredAppKeys_.size());
}

// Gives 0 for a section outside the filtered list. cellForItem and didSelectItem use this as their
// range check before they index into the list, so it must keep counting the same list they read.
int AppSelectionViewController::numberOfItems(ui::CollectionView&, int section) {
    if (section < 0 || static_cast<std::size_t>(section) >= filteredAppKeys_.size()) {
        return 0;
    }
    return static_cast<int>(filteredAppKeys_[static_cast<std::size_t>(section)].keys.size());
}

std::shared_ptr<ui::CollectionCell>
AppSelectionViewController::cellForItem(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<AppSelectionCollectionViewCell>(
        view.dequeueReusableCell(AppSelectionCollectionViewCell::reuseIdentifier));
    // A path past the end of the filtered list gets the dequeued cell as it is, without indexing
    // into the list.
    if (!cell || path.item() >= numberOfItems(view, path.section)) {
        return cell;
    }
    cell->configure(filteredAppKeys_[static_cast<std::size_t>(path.section)]
                        .keys[static_cast<std::size_t>(path.item())]);
    // Frames are set on each call because a reused cell may come from another width. At width 350
    // on a phone the image fills 100 by 100 and the label takes the 50 below it. The darkening
    // view covers the image only.
    const auto size = tileSize(this->view()->bounds().width(), traitCollection().isPad());
    cell->appImageView()->setFrame(ui::Rect::make(0, 0, size.width, size.width));
    cell->darkeningView()->setFrame(ui::Rect::make(0, 0, size.width, size.width));
    cell->appNameLabel()->setFrame(ui::Rect::make(0, size.width, size.width, 50));
    return cell;
}

std::shared_ptr<ui::CollectionReusableView>
AppSelectionViewController::supplementaryView(ui::CollectionView& view, ui::SupplementaryKind kind,
                                              int section) {
    auto header = std::dynamic_pointer_cast<AppSelectionCollectionViewSectionHeaderView>(
        view.dequeueSupplementaryView(
            kind, AppSelectionCollectionViewSectionHeaderView::reuseIdentifier));
    // Without a header of the expected type the grid still gets a plain, empty view and not a null
    // pointer.
    if (!header) {
        return std::make_shared<ui::CollectionReusableView>();
    }
    if (section >= 0 && static_cast<std::size_t>(section) < filteredAppKeys_.size()) {
        header->titleLabel()->setText(filteredAppKeys_[static_cast<std::size_t>(section)].title);
    }
    return header;
}

std::optional<ui::Size> AppSelectionViewController::sizeForItem(ui::CollectionView&,
                                                                ui::IndexPath) {
    // Must use the same width and device as viewDidLayoutSubviews and cellForItem, or the side
    // insets and the frames inside the tile no longer fit it.
    return tileSize(view()->bounds().width(), traitCollection().isPad());
}

void AppSelectionViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (path.item() >= numberOfItems(view, path.section)) {
        return;
    }
    const auto key = filteredAppKeys_[static_cast<std::size_t>(path.section)]
                         .keys[static_cast<std::size_t>(path.item())];
    setCurrentAppKey(key);
    if (auto delegate = AppDelegate::application()) {
        delegate->openCalculator(key);
    }
}

} // namespace quarvel::shell
