#pragma once

#include "platform/ui/DelegateLink.h"
#include "platform/ui/ReusableView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SectionList.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::ui {

class CollectionView;

// A supplementary view (a section header or footer) of a collection.
class CollectionReusableView : public ReusableView {
public:
    CollectionReusableView() : ReusableView(ViewKind::CollectionReusableView) {}

protected:
    explicit CollectionReusableView(ViewKind kind) : ReusableView(kind) {}
};

class CollectionCell : public CollectionReusableView {
public:
    CollectionCell() : CollectionReusableView(ViewKind::CollectionCell) {}
    // Created on first use as the cell's first subview.
    std::shared_ptr<View> contentView();
    // The content view is always the cell's own.
    void rememberOwnSubviews() override;

private:
    std::shared_ptr<View> contentView_;
};

enum class SupplementaryKind { Header, Footer };

struct FlowLayout {
    Size itemSize{50, 50};
    EdgeInsets sectionInset;
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    Size headerReferenceSize;
    Size footerReferenceSize;
    Axis scrollDirection = Axis::Vertical;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual int numberOfItems(CollectionView&, int section) = 0;
    // A null cell is shown as an empty cell.
    virtual std::shared_ptr<CollectionCell> cellForItem(CollectionView&, IndexPath) = 0;
    virtual std::shared_ptr<CollectionReusableView> supplementaryView(CollectionView&,
                                                                      SupplementaryKind, int) {
        return nullptr;
    }
};

// Delegate and flow-layout delegate in one.
class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;
    // nullopt: the layout's itemSize.
    virtual std::optional<Size> sizeForItem(CollectionView&, IndexPath) { return std::nullopt; }
    virtual void didSelectItem(CollectionView&, IndexPath) {}
};

// Items in sections, laid out by a flow layout. It places no cell: the display wraps the items
// into lines by their sizes, so the grid follows the width it is given. A vertical grid with a
// frame holds cells only for the items within a screen of the visible part (worked out from
// the sizes, as the display wraps them) and asks for the others as they come near; without a
// frame, or scrolling sideways, it holds every cell. reloadData asks the data source again.
class CollectionView : public ScrollView {
public:
    CollectionView() : ScrollView(ViewKind::CollectionView) {}

    // Lends the data source: the screen keeps it alive (typically the screen itself). Refused with
    // a console line when it is already gone; a temporary does not compile (use adoptDataSource).
    template <class DataSource>
    bool setDataSource(DataSource&& dataSource) {
        return dataSource_.lend(std::forward<DataSource>(dataSource));
    }
    // Hands the data source over: the collection keeps it alive.
    void adoptDataSource(std::shared_ptr<CollectionViewDataSource> dataSource) {
        dataSource_.adopt(std::move(dataSource));
    }
    // Lends the delegate: the screen keeps it alive (typically the screen itself). Refused with a
    // console line when it is already gone; a temporary does not compile (use adoptDelegate).
    template <class Delegate>
    bool setDelegate(Delegate&& delegate) {
        return delegate_.lend(std::forward<Delegate>(delegate));
    }
    // Hands the delegate over: the collection keeps it alive.
    void adoptDelegate(std::shared_ptr<CollectionViewDelegate> delegate) {
        delegate_.adopt(std::move(delegate));
    }
    FlowLayout& layout() { return layout_; }
    const FlowLayout& layout() const { return layout_; }

    void registerCell(const std::string& reuseIdentifier,
                      ReusePool<CollectionCell>::Factory factory);
    void registerSupplementaryView(SupplementaryKind kind, const std::string& reuseIdentifier,
                                   ReusePool<CollectionReusableView>::Factory factory);
    std::shared_ptr<CollectionCell> dequeueReusableCell(const std::string& reuseIdentifier);
    std::shared_ptr<CollectionReusableView>
    dequeueSupplementaryView(SupplementaryKind kind, const std::string& reuseIdentifier);

    void reloadData();
    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfItems(int section) const;
    // Null for an item far from sight (its cell is made when it comes near).
    std::shared_ptr<CollectionCell> cellForItem(IndexPath path) const;
    Size sizeForItem(IndexPath path) const;
    std::shared_ptr<CollectionReusableView> supplementaryView(SupplementaryKind kind,
                                                              int section) const;

    // A user's tap on an item: tells the delegate. Returns whether it was delivered.
    bool tapItem(IndexPath path);

    void serializeProperties(PropertyWriter& writer) const override;

protected:
    // A new frame or offset brings other items near sight.
    void layoutSubviews() override;
    void contentOffsetDidChange() override;

private:
    struct Section {
        std::shared_ptr<CollectionReusableView> header;
        std::shared_ptr<CollectionReusableView> footer;
        // Null for the items far from sight.
        std::vector<std::shared_ptr<CollectionCell>> cells;
        std::vector<Size> sizes;
    };
    // The items of a section that are near sight: [begin, end).
    struct ItemRange {
        int begin = 0;
        int end = 0;
    };
    bool isValid(IndexPath path) const;
    // Runs a reload (full: the sections are asked for again) and puts the cells in the tree.
    void load(bool full);
    void loadSections();
    // Returns whether a cell came or went.
    bool loadCellsNearSight();
    std::vector<ItemRange> itemsNearSight() const;

    DelegateLink<CollectionViewDataSource> dataSource_{"collection's data source"};
    DelegateLink<CollectionViewDelegate> delegate_{"collection's delegate"};
    FlowLayout layout_;
    ReusePool<CollectionCell> cellPool_;
    ReusePool<CollectionReusableView> headerPool_;
    ReusePool<CollectionReusableView> footerPool_;
    std::vector<Section> sections_;
    ReloadGate reload_;
};

} // namespace quarvel::ui
