#pragma once

#include "platform/ui/DelegateLink.h"
#include "platform/ui/ReusableView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SectionList.h"
#include "platform/ui/TableCell.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quarvel::ui {

class TableView;

enum class TableEditingStyle { None, Delete, Insert };
enum class ScrollPosition { None, Top, Middle, Bottom };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    // A null cell is shown as an empty plain cell.
    virtual std::shared_ptr<TableCell> cellForRow(TableView&, IndexPath) = 0;
    virtual std::optional<std::string> titleForHeader(TableView&, int) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooter(TableView&, int) { return std::nullopt; }
    virtual bool canEditRow(TableView&, IndexPath) { return true; }
    virtual bool canMoveRow(TableView&, IndexPath) { return false; }
    virtual void commitEditing(TableView&, TableEditingStyle, IndexPath) {}
    virtual void moveRow(TableView&, IndexPath, IndexPath) {}
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // nullopt: the table's rowHeight.
    virtual std::optional<double> heightForRow(TableView&, IndexPath) { return std::nullopt; }
    virtual std::shared_ptr<View> viewForHeader(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView&, int) { return nullptr; }
    // nullopt: sectionHeaderHeight when the section has a header view or title, else 0.
    virtual std::optional<double> heightForHeader(TableView&, int) { return std::nullopt; }
    virtual std::optional<double> heightForFooter(TableView&, int) { return std::nullopt; }
    virtual TableEditingStyle editingStyle(TableView&, IndexPath) {
        return TableEditingStyle::Delete;
    }
    virtual void willDisplay(TableView&, TableCell&, IndexPath) {}
    virtual void didSelectRow(TableView&, IndexPath) {}
};

// A list of sections of rows. The table keeps the cells of every row as its subviews (lists
// are small), so the whole tree can be serialised; reloadData asks the data source again.
// The table keeps the order, index paths, selection, editing and scrolling; it does not place
// its rows: they flow in the display, each at least its row height and as high as its content
// (a typeset step knows its height only once drawn), unless the table asks for fixed heights or
// the cell sizes to its content. Row rectangles and the content size are reckoned from the row
// heights alone.
class TableView : public ScrollView {
public:
    using CellFactory = ReusePool<TableCell>::Factory;

    TableView() : ScrollView(ViewKind::TableView) {}

    // Lends the data source: the screen keeps it alive (typically the screen itself). Refused with
    // a console line when it is already gone; a temporary does not compile (use adoptDataSource).
    template <class DataSource>
    bool setDataSource(DataSource&& dataSource) {
        return dataSource_.lend(std::forward<DataSource>(dataSource));
    }
    // Hands the data source over: the table keeps it alive.
    void adoptDataSource(std::shared_ptr<TableViewDataSource> dataSource) {
        dataSource_.adopt(std::move(dataSource));
    }
    // Lends the delegate: the screen keeps it alive (typically the screen itself). Refused with a
    // console line when it is already gone; a temporary does not compile (use adoptDelegate).
    template <class Delegate>
    bool setDelegate(Delegate&& delegate) {
        return delegate_.lend(std::forward<Delegate>(delegate));
    }
    // Hands the delegate over: the table keeps it alive.
    void adoptDelegate(std::shared_ptr<TableViewDelegate> delegate) {
        delegate_.adopt(std::move(delegate));
    }

    void registerCell(const std::string& reuseIdentifier, CellFactory factory);
    // A cell waiting for reuse or a new one from the registered factory; null when nothing is
    // registered under the identifier.
    std::shared_ptr<TableCell> dequeueReusableCell(const std::string& reuseIdentifier);

    void reloadData();
    // Updates after the data source changed. Paths that do not exist are skipped; when the
    // table then disagrees with the data source it reloads everything.
    void deleteRows(std::vector<IndexPath> paths);
    void insertRows(std::vector<IndexPath> paths);
    void reloadRows(const std::vector<IndexPath>& paths);
    void moveRow(IndexPath from, IndexPath to);

    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    // 0 for a section that does not exist.
    int numberOfRows(int section) const;
    std::shared_ptr<TableCell> cellForRow(IndexPath path) const;
    std::optional<IndexPath> indexPathForCell(const View& cell) const;
    std::shared_ptr<View> headerView(int section) const;
    std::shared_ptr<View> footerView(int section) const;
    std::optional<std::string> headerTitle(int section) const;

    // The least height of a row (a row of height 0 is collapsed); the delegate's height for a
    // row takes its place.
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    // Rows exactly their height, content clipped, instead of growing to fit their content.
    bool hasFixedRowHeights() const { return fixedRowHeights_; }
    void setFixedRowHeights(bool fixed) { fixedRowHeights_ = fixed; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    const std::optional<Color>& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<Color> color) { separatorColor_ = std::move(color); }

    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { editing_ = editing; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    // Programmatic selection: no delegate call. An invalid path clears the selection.
    void selectRow(std::optional<IndexPath> path, ScrollPosition position = ScrollPosition::None);
    void deselectRow(IndexPath path);

    // User actions. Each returns whether it was carried out.
    // A tap on a row outside edit mode: selects it and tells the delegate.
    bool tapRow(IndexPath path);
    // A confirmed delete (swipe or edit mode) of an editable row: asks the data source to
    // commit it.
    bool commitDelete(IndexPath path);
    // A drag in edit mode of a movable row: moves it on screen, then tells the data source.
    bool dragRow(IndexPath from, IndexPath to);

    Rect rectForRow(IndexPath path) const;
    Rect rectForHeader(int section) const;
    Rect rectForFooter(int section) const;
    // Refused for a path that does not exist. The offset is reckoned from the row heights; the
    // display, which knows the rows' drawn heights, brings the row itself into place and reports
    // the offset it reached.
    bool scrollToRow(IndexPath path, ScrollPosition position);
    void scrollToTop();
    // Every row when the table has no frame.
    std::vector<IndexPath> indexPathsForVisibleRows() const;

    void serializeProperties(PropertyWriter& writer) const override;

protected:
    void contentOffsetDidChange() override;

private:
    struct Section {
        std::shared_ptr<View> header;
        std::shared_ptr<View> footer;
        std::optional<std::string> headerTitle;
        std::optional<std::string> footerTitle;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<std::shared_ptr<TableCell>> cells;
        std::vector<double> heights;
    };

    bool isValid(IndexPath path) const;
    // What the user may do to a row: the data source and the delegate decide.
    bool isDeletable(IndexPath path);
    bool isMovable(IndexPath path);
    Section loadSection(TableViewDataSource& dataSource, int section);
    std::shared_ptr<TableCell> loadCell(TableViewDataSource& dataSource, IndexPath path);
    double loadHeight(IndexPath path);
    bool agreesWithDataSource();
    void recycle(std::shared_ptr<TableCell> cell);
    void refresh();
    void rebuildSubviews();
    void updateContentSize();
    void updateDisplayedCells();
    double visibleHeight() const;
    double maximumOffsetY() const;

    DelegateLink<TableViewDataSource> dataSource_{"table's data source"};
    DelegateLink<TableViewDelegate> delegate_{"table's delegate"};
    ReusePool<TableCell> pool_;
    std::vector<Section> sections_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::optional<Color> separatorColor_;
    double rowHeight_ = 44;
    double sectionHeaderHeight_ = 28;
    double sectionFooterHeight_ = 28;
    bool fixedRowHeights_ = false;
    bool editing_ = false;
    bool allowsSelection_ = true;
    ReloadGate reload_;
    std::optional<IndexPath> selected_;
    // The row to bring into view; numbered so the display does it once. Any other change of the
    // offset (the user scrolling) supersedes it.
    struct ScrollRequest {
        IndexPath path;
        ScrollPosition position = ScrollPosition::None;
        std::uint64_t number = 0;
    };
    std::optional<ScrollRequest> scrollRequest_;
    std::uint64_t scrollRequests_ = 0;
    std::set<const TableCell*> displayed_;
};

} // namespace quarvel::ui
