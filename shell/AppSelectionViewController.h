#pragma once

#include "core/AppKey.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::shell {

// One section of the grid: a field of mathematics and its calculators.
struct AppKeySection {
    std::string title;
    std::vector<AppKey> keys;
    friend bool operator==(const AppKeySection&, const AppKeySection&) = default;
};

// The sections whose calculators' search keywords contain every word of `text` (words are split
// at spaces), case-insensitively; empty sections are dropped. Text of spaces only keeps all.
std::vector<AppKeySection> filterAppKeys(const std::vector<AppKeySection>& sections,
                                         std::string_view text);

// A tile of the grid: the calculator's icon and title.
class AppSelectionCollectionViewCell : public ui::CollectionCell {
public:
    static constexpr const char* reuseIdentifier = "AppSelectionCell";

    AppSelectionCollectionViewCell();
    // Styled once, for the appearance of this moment (as loading from the nib does).
    void awakeFromNib();
    void configure(AppKey key);

    const std::shared_ptr<ui::View>& darkeningView() const { return darkeningView_; }
    const std::shared_ptr<ui::ImageView>& appImageView() const { return appImageView_; }
    const std::shared_ptr<ui::Label>& appNameLabel() const { return appNameLabel_; }

private:
    std::shared_ptr<ui::View> darkeningView_;
    std::shared_ptr<ui::ImageView> appImageView_;
    std::shared_ptr<ui::Label> appNameLabel_;
};

class AppSelectionCollectionViewSectionHeaderView : public ui::CollectionReusableView {
public:
    static constexpr const char* reuseIdentifier = "AppSelectionSectionHeader";

    AppSelectionCollectionViewSectionHeaderView();
    void awakeFromNib();
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
};

// The first tab: the calculators as tiles in sections by field, with a keyword search.
class AppSelectionViewController : public ui::ViewController,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegate {
public:
    AppSelectionViewController();

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }
    // Shown instead of an empty grid when a search matches no calculator.
    const std::shared_ptr<ui::Label>& noMatchLabel() const { return noMatchLabel_; }
    const std::vector<AppKeySection>& allAppKeys() const { return allAppKeys_; }
    const std::vector<AppKeySection>& filteredAppKeys() const { return filteredAppKeys_; }

    void filterAppKeys(std::string_view text);
    // Width of a tile for a view of width `width`: five in a row on a pad, three on a phone.
    static ui::Size tileSize(double width, bool pad);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    int numberOfSections(ui::CollectionView&) override;
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionCell> cellForItem(ui::CollectionView&, ui::IndexPath) override;
    std::shared_ptr<ui::CollectionReusableView>
    supplementaryView(ui::CollectionView&, ui::SupplementaryKind, int section) override;
    std::optional<ui::Size> sizeForItem(ui::CollectionView&, ui::IndexPath) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath) override;

private:
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::Label> noMatchLabel_;
    std::vector<AppKeySection> allAppKeys_;
    std::vector<AppKeySection> filteredAppKeys_;
};

} // namespace quarvel::shell
