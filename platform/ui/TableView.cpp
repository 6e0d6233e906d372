/*
 * Keeps a loaded copy of the data source's sections, with each row's cell and height, and shows it
 * as the table's subviews. reloadData() builds the copy anew, while the row methods edit it in
 * place; after deletes, inserts and drags its counts are compared with the data source, and a
 * mismatch leads to a full reload. Changes to the rows end in refresh(). In a section, cells and
 * heights run in parallel, so both must be edited together. The data source and delegate are held
 * weakly and locked for each use.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/PropertyWriter.h"

#include <algorithm>
#include <cmath>

namespace quarvel::ui {

namespace {

// NaN, infinite and negative heights become 0, so one bad answer can't spoil the sum in
// updateContentSize().
double sanitizedHeight(double height) {
    return std::isfinite(height) && height > 0 ? height : 0;
}

const char* scrollPositionName(ScrollPosition position) {
    switch (position) {
    case ScrollPosition::Top:
        return "top";
    case ScrollPosition::Middle:
        return "middle";
    case ScrollPosition::Bottom:
        return "bottom";
    case ScrollPosition::None:
        break;
    }
    return "none";
}

double frameHeight(const std::shared_ptr<View>& view) {
    return view && view->frame() ? sanitizedHeight(view->frame()->height()) : 0;
}

} // namespace

void TableView::registerCell(const std::string& reuseIdentifier, CellFactory factory) {
    pool_.registerFactory(reuseIdentifier, std::move(factory));
}

std::shared_ptr<TableCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier) {
    return pool_.dequeue(reuseIdentifier);
}

// The cell leaves displayed_ before the pool gets it. That set holds plain addresses, so a cell
// that comes back for another row is announced to the delegate again, and no address of a
// destroyed cell stays behind.
void TableView::recycle(std::shared_ptr<TableCell> cell) {
    if (!cell) {
        return;
    }
    displayed_.erase(cell.get());
    cell->setSelected(false);
    pool_.recycle(std::move(cell));
}

bool TableView::isValid(IndexPath path) const {
    return sections::contains(sections_, path);
}

int TableView::numberOfRows(int section) const {
    return sections::rowCount(sections_, section);
}

std::shared_ptr<TableCell> TableView::cellForRow(IndexPath path) const {
    return sections::cellAt(sections_, path);
}

// Searches all rows for the same object, not an equal one. Empty slots, as reloadRows() leaves for
// a moment, never match.
std::optional<IndexPath> TableView::indexPathForCell(const View& cell) const {
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& cells = sections_[s].cells;
        for (std::size_t r = 0; r < cells.size(); ++r) {
            if (cells[r].get() == &cell) {
                return IndexPath{static_cast<int>(s), static_cast<int>(r)};
            }
        }
    }
    return std::nullopt;
}

std::shared_ptr<View> TableView::headerView(int section) const {
    const Section* found = sections::at(sections_, section);
    return found ? found->header : nullptr;
}

std::shared_ptr<View> TableView::footerView(int section) const {
    const Section* found = sections::at(sections_, section);
    return found ? found->footer : nullptr;
}

std::optional<std::string> TableView::headerTitle(int section) const {
    const Section* found = sections::at(sections_, section);
    return found ? found->headerTitle : std::nullopt;
}

// Read only when a row's height is loaded, so rows already in the table keep their heights until
// they are reloaded.
void TableView::setRowHeight(double height) {
    rowHeight_ = sanitizedHeight(height);
}

// Takes effect at the next reloadData(), the only place where sections are loaded.
void TableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = sanitizedHeight(height);
}

void TableView::setSectionFooterHeight(double height) {
    sectionFooterHeight_ = sanitizedHeight(height);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    tableHeaderView_ = std::move(view);
    refresh();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    tableFooterView_ = std::move(view);
    refresh();
}

// The delegate's answer wins, even a height of 0; only an empty answer, or no delegate, falls back
// to rowHeight_.
double TableView::loadHeight(IndexPath path) {
    std::optional<double> height;
    if (auto delegate = delegate_.lock()) {
        height = delegate->heightForRow(*this, path);
    }
    return sanitizedHeight(height.value_or(rowHeight_));
}

std::shared_ptr<TableCell> TableView::loadCell(TableViewDataSource& dataSource, IndexPath path) {
    auto cell = dataSource.cellForRow(*this, path);
    // A cell can sit in one row only; a repeated or missing cell becomes an empty one.
    if (!cell || indexPathForCell(*cell)) {
        cell = std::make_shared<TableCell>();
    }
    return cell;
}

TableView::Section TableView::loadSection(TableViewDataSource& dataSource, int section) {
    Section result;
    auto delegate = delegate_.lock();
    result.headerTitle = dataSource.titleForHeader(*this, section);
    result.footerTitle = dataSource.titleForFooter(*this, section);
    if (delegate) {
        result.header = delegate->viewForHeader(*this, section);
        result.footer = delegate->viewForFooter(*this, section);
    }
    // A title gets a plain label only when the delegate supplied no view of its own. This comes
    // before the heights below, which depend on whether there is a view.
    if (!result.header && result.headerTitle) {
        auto label = std::make_shared<Label>();
        label->setText(*result.headerTitle);
        result.header = label;
    }
    if (!result.footer && result.footerTitle) {
        auto label = std::make_shared<Label>();
        label->setText(*result.footerTitle);
        result.footer = label;
    }
    std::optional<double> headerHeight;
    std::optional<double> footerHeight;
    if (delegate) {
        headerHeight = delegate->heightForHeader(*this, section);
        footerHeight = delegate->heightForFooter(*this, section);
    }
    // The table's default height counts only when there is a header to show, so a section without
    // one takes no space. A height from the delegate applies either way. The footer follows the
    // same rule.
    result.headerHeight =
        sanitizedHeight(headerHeight.value_or(result.header ? sectionHeaderHeight_ : 0));
    result.footerHeight =
        sanitizedHeight(footerHeight.value_or(result.footer ? sectionFooterHeight_ : 0));
    return result;
}

void TableView::reloadData() {
    // A data source may call back into the table while it is being asked for rows. A nested reload
    // would clear sections_ under the running loop, so the call ends here.
    if (reload_.deferIfRunning()) {
        return;
    }
    // The data source's and delegate's code runs below and may release the last outside reference
    // to the table.
    auto keepAlive = weak_from_this().lock();
    reload_.run([this] {
        // With the old rows moved out of sections_, a recycled cell that the data source returns
        // again isn't taken for a repeated one in loadCell().
        auto old = std::move(sections_);
        sections_.clear();
        // Last row first: the pool hands out the cell recycled last, so each row gets back the
        // cell it had, and a reload changes only what the rows show, not which view shows them.
        for (auto section = old.rbegin(); section != old.rend(); ++section) {
            for (auto cell = section->cells.rbegin(); cell != section->cells.rend(); ++cell) {
                recycle(std::move(*cell));
            }
        }
        // Makes every cell visible after the reload count as newly appearing.
        displayed_.clear();
        auto dataSource = dataSource_.lock();
        // Leaves only the loading step: the table is now empty, and the refresh below still runs
        // to show that.
        if (!dataSource) {
            return;
        }
        const int sectionCount = std::max(0, dataSource->numberOfSections(*this));
        for (int s = 0; s < sectionCount; ++s) {
            // The section goes in before its rows are loaded, so that loadCell() can find a cell
            // repeated within the section. Likewise each cell is stored before its height is asked
            // for, so the delegate can look it up with cellForRow().
            sections_.push_back(loadSection(*dataSource, s));
            const int rows = std::max(0, dataSource->numberOfRows(*this, s));
            for (int r = 0; r < rows; ++r) {
                auto cell = loadCell(*dataSource, IndexPath{s, r});
                auto& section = sections_.back();
                section.cells.push_back(std::move(cell));
                section.heights.push_back(loadHeight(IndexPath{s, r}));
            }
        }
    });
    if (selected_ && !isValid(*selected_)) {
        selected_.reset();
    }
    refresh();
}

// Compares counts only; changed contents with the same counts go unnoticed. Negative counts are
// read as 0, as in reloadData(), since otherwise they would never match. Without a data source
// only an empty table agrees.
bool TableView::agreesWithDataSource() {
    auto dataSource = dataSource_.lock();
    if (!dataSource) {
        return sections_.empty();
    }
    if (std::max(0, dataSource->numberOfSections(*this)) != numberOfSections()) {
        return false;
    }
    for (int s = 0; s < numberOfSections(); ++s) {
        if (std::max(0, dataSource->numberOfRows(*this, s)) != numberOfRows(s)) {
            return false;
        }
    }
    return true;
}

void TableView::deleteRows(std::vector<IndexPath> paths) {
    if (reload_.deferIfRunning()) {
        return;
    }
    // Works from the last row to the first, so each path keeps meaning a position from before the
    // call. Deleting rows 1 and 3 takes out 3 first, which leaves row 1 where it was.
    std::sort(paths.begin(), paths.end(), std::greater<>());
    // A path given twice would otherwise delete the row that moved up into its place.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (const auto& path : paths) {
        if (!isValid(path)) {
            continue;
        }
        auto& section = sections_[static_cast<std::size_t>(path.section)];
        const auto row = static_cast<std::ptrdiff_t>(path.row);
        auto cell = section.cells[static_cast<std::size_t>(row)];
        section.cells.erase(section.cells.begin() + row);
        section.heights.erase(section.heights.begin() + row);
        recycle(std::move(cell));
        // The selection follows its row: with row 4 selected, deleting rows 3 and 1 moves it to 3
        // and then to 2. Deleting the selected row clears it.
        if (selected_ && selected_->section == path.section) {
            if (selected_->row == path.row) {
                selected_.reset();
            } else if (selected_->row > path.row) {
                --selected_->row;
            }
        }
    }
    // The data source is expected to have dropped the rows already. If its counts differ, the edit
    // above is replaced by a full reload.
    if (!agreesWithDataSource()) {
        reloadData();
        return;
    }
    refresh();
}

void TableView::insertRows(std::vector<IndexPath> paths) {
    if (reload_.deferIfRunning()) {
        return;
    }
    auto dataSource = dataSource_.lock();
    if (!dataSource) {
        return;
    }
    // Ascending order makes the paths positions in the finished table. Inserting at 1 and 2 into
    // A, B gives A, x, B and then A, x, y, B.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (const auto& path : paths) {
        // A row equal to the current count is accepted and appends. Counts are read anew for each
        // path, so earlier inserts make room for later ones.
        if (path.section < 0 || path.section >= numberOfSections() || path.row < 0 ||
            path.row > numberOfRows(path.section)) {
            continue;
        }
        auto cell = loadCell(*dataSource, path);
        auto& section = sections_[static_cast<std::size_t>(path.section)];
        const auto row = static_cast<std::ptrdiff_t>(path.row);
        section.cells.insert(section.cells.begin() + row, std::move(cell));
        section.heights.insert(section.heights.begin() + row, loadHeight(path));
        // An insert at the selected row itself also pushes it down: with row 2 selected, inserting
        // at 2 moves the selection to 3.
        if (selected_ && selected_->section == path.section && selected_->row >= path.row) {
            ++selected_->row;
        }
    }
    if (!agreesWithDataSource()) {
        reloadData();
        return;
    }
    refresh();
}

void TableView::reloadRows(const std::vector<IndexPath>& paths) {
    if (reload_.deferIfRunning()) {
        return;
    }
    auto dataSource = dataSource_.lock();
    if (!dataSource) {
        return;
    }
    for (const auto& path : paths) {
        if (!isValid(path)) {
            continue;
        }
        auto& section = sections_[static_cast<std::size_t>(path.section)];
        const auto row = static_cast<std::size_t>(path.row);
        // The old cell goes back to the pool before the data source is asked, so it can be
        // dequeued for the same row. The slot stays empty meanwhile, or loadCell() would find the
        // cell still in place and swap it for a blank one.
        recycle(std::move(section.cells[row]));
        section.cells[row] = nullptr;
        auto cell = loadCell(*dataSource, path);
        // The section is looked up again instead of using a reference held across the data
        // source's code.
        sections_[static_cast<std::size_t>(path.section)].cells[row] = std::move(cell);
        sections_[static_cast<std::size_t>(path.section)].heights[row] = loadHeight(path);
        // The recycled cell was deselected, so a selection on this row ends with it.
        if (selected_ == path) {
            selected_.reset();
        }
    }
    refresh();
}

// The target row counts positions after the row has been taken out: moving 0 to 2 in A, B, C
// leaves B, C and then gives B, C, A. The cell and its height move along without asking the data
// source or delegate again.
void TableView::moveRow(IndexPath from, IndexPath to) {
    if (!isValid(from) || to.section < 0 || to.section >= numberOfSections()) {
        return;
    }
    auto& source = sections_[static_cast<std::size_t>(from.section)];
    const auto fromRow = static_cast<std::ptrdiff_t>(from.row);
    auto cell = source.cells[static_cast<std::size_t>(fromRow)];
    const double height = source.heights[static_cast<std::size_t>(fromRow)];
    source.cells.erase(source.cells.begin() + fromRow);
    source.heights.erase(source.heights.begin() + fromRow);
    auto& target = sections_[static_cast<std::size_t>(to.section)];
    // Clamped against the size after the removal, which matters when both paths name the same
    // section.
    const auto toRow =
        std::clamp<std::ptrdiff_t>(to.row, 0, static_cast<std::ptrdiff_t>(target.cells.size()));
    target.cells.insert(target.cells.begin() + toRow, std::move(cell));
    target.heights.insert(target.heights.begin() + toRow, height);
    selected_.reset();
    refresh();
}

// Clears the old selection first, so an invalid path ends with no row selected. The delegate isn't
// told here; tapRow() does that for a user's choice.
void TableView::selectRow(std::optional<IndexPath> path, ScrollPosition position) {
    if (selected_) {
        if (auto cell = cellForRow(*selected_)) {
            cell->setSelected(false);
        }
    }
    selected_.reset();
    if (!path || !isValid(*path)) {
        return;
    }
    selected_ = path;
    cellForRow(*path)->setSelected(true);
    if (position != ScrollPosition::None) {
        scrollToRow(*path, position);
    }
}

void TableView::deselectRow(IndexPath path) {
    if (selected_ == path) {
        selectRow(std::nullopt);
    }
}

bool TableView::tapRow(IndexPath path) {
    if (!isValid(path) || !allowsSelection_ || editing_ || !isUserInteractionEnabled() ||
        isHiddenInHierarchy()) {
        return false;
    }
    auto cell = cellForRow(path);
    if (!cell->isUserInteractionEnabled() || cell->isHidden()) {
        return false;
    }
    auto keepAlive = weak_from_this().lock();
    // Selected before the delegate is called, so the delegate already sees the new selection. A
    // tap on the selected row is reported again.
    selectRow(path);
    if (auto delegate = delegate_.lock()) {
        delegate->didSelectRow(*this, path);
    }
    return true;
}

bool TableView::isDeletable(IndexPath path) {
    auto dataSource = dataSource_.lock();
    if (!dataSource || !isValid(path) || !dataSource->canEditRow(*this, path)) {
        return false;
    }
    auto delegate = delegate_.lock();
    // Without a delegate, being editable is enough for a row to be deletable.
    return !delegate || delegate->editingStyle(*this, path) == TableEditingStyle::Delete;
}

bool TableView::isMovable(IndexPath path) {
    auto dataSource = dataSource_.lock();
    return dataSource && isValid(path) && dataSource->canMoveRow(*this, path);
}

bool TableView::commitDelete(IndexPath path) {
    auto dataSource = dataSource_.lock();
    if (!dataSource || !isDeletable(path)) {
        return false;
    }
    auto keepAlive = weak_from_this().lock();
    // The table removes nothing itself: the data source changes its rows in this call and may pass
    // that on with deleteRows().
    dataSource->commitEditing(*this, TableEditingStyle::Delete, path);
    // A data source that changed its rows without telling the table gets a full reload.
    if (!agreesWithDataSource()) {
        reloadData();
    }
    return true;
}

bool TableView::dragRow(IndexPath from, IndexPath to) {
    auto dataSource = dataSource_.lock();
    if (!editing_ || !dataSource || !isMovable(from)) {
        return false;
    }
    if (to.section < 0 || to.section >= numberOfSections()) {
        return false;
    }
    // Within one section the dragged row frees its own place first, so with three rows the last
    // target is 2. In another section with three rows it is 3, which appends.
    const int limit = numberOfRows(to.section) - (to.section == from.section ? 1 : 0);
    if (to.row < 0 || to.row > limit) {
        return false;
    }
    auto keepAlive = weak_from_this().lock();
    // The table moves its row before the data source moves the data. The count check below
    // therefore notices a move between sections that the data source did not carry out, but not
    // one within a section.
    moveRow(from, to);
    dataSource->moveRow(*this, from, to);
    if (!agreesWithDataSource()) {
        reloadData();
    }
    return true;
}

void TableView::contentOffsetDidChange() {
    // Once the offset changes, a pending request to scroll to a row is dropped, so it is no longer
    // written out.
    scrollRequest_.reset();
    updateDisplayedCells();
}

void TableView::updateDisplayedCells() {
    // The rows are only partly loaded during a reload; reloadData() refreshes when it is done.
    if (reload_.isRunning()) {
        return;
    }
    auto keepAlive = weak_from_this().lock();
    const auto visible = indexPathsForVisibleRows();
    std::set<const TableCell*> nowVisible;
    // Owning pointers, so a cell stays alive even if the delegate changes the rows while cells are
    // being announced.
    std::vector<std::pair<std::shared_ptr<TableCell>, IndexPath>> appearing;
    for (const auto& path : visible) {
        auto cell = cellForRow(path);
        nowVisible.insert(cell.get());
        if (!displayed_.contains(cell.get())) {
            appearing.emplace_back(cell, path);
        }
    }
    // Stored before the delegate is called, so an update started from willDisplay() doesn't
    // announce the same cells twice. It is also kept current without a delegate.
    displayed_ = std::move(nowVisible);
    auto delegate = delegate_.lock();
    if (!delegate) {
        return;
    }
    for (auto& [cell, path] : appearing) {
        delegate->willDisplay(*this, *cell, path);
    }
}

void TableView::rebuildSubviews() {
    std::vector<std::shared_ptr<View>> children;
    if (tableHeaderView_) {
        children.push_back(tableHeaderView_);
    }
    sections::appendViews(sections_, children);
    if (tableFooterView_) {
        children.push_back(tableFooterView_);
    }
    replaceSubviews(std::move(children));
}

// Adds up the stored heights: a table header of 100, a section header of 28 and three rows of 44
// give 260. The table's header and footer views count with their frame heights, or 0 without a
// frame.
void TableView::updateContentSize() {
    double height = frameHeight(tableHeaderView_) + frameHeight(tableFooterView_);
    for (const auto& section : sections_) {
        height += section.headerHeight + section.footerHeight;
        for (double row : section.heights) {
            height += row;
        }
    }
    setContentSize(Size{bounds().width(), height});
}

// The delegate hears about appearing cells last, when the subviews and the content size already
// match the rows.
void TableView::refresh() {
    rebuildSubviews();
    updateContentSize();
    updateDisplayedCells();
}

void TableView::serializeProperties(PropertyWriter& writer) const {
    ScrollView::serializeProperties(writer);
    writer.number("rowHeight", rowHeight_);
    writer.flag("fixedRowHeights", fixedRowHeights_);
    writer.color("separatorColor", separatorColor_);
    writer.flag("editing", editing_);
    if (editing_) {
        // The words of the edit mode's row buttons, which the platform brings in the app's
        // language.
        const auto& strings = platform::Strings::shared();
        writer.beginObject("editTitles");
        writer.text("delete", strings.localized("Delete"));
        writer.text("moveUp", strings.localized("Move up"));
        writer.text("moveDown", strings.localized("Move down"));
        writer.endObject();
    }
    writer.flag("allowsSelection", allowsSelection_);
    if (selected_) {
        writer.beginObject("selectedRow");
        writer.integer("section", selected_->section);
        writer.integer("row", selected_->row);
        writer.endObject();
    } else {
        writer.null("selectedRow");
    }
    // An absent view is written as an explicit null, so the key is present either way.
    auto idOf = [&writer](const char* key, const std::shared_ptr<View>& view) {
        if (view) {
            writer.integer(key, static_cast<std::int64_t>(view->id()));
        } else {
            writer.null(key);
        }
    };
    if (scrollRequest_) {
        writer.beginObject("scrollRequest");
        writer.integer("section", scrollRequest_->path.section);
        writer.integer("row", scrollRequest_->path.row);
        writer.text("position", scrollPositionName(scrollRequest_->position));
        writer.integer("number", static_cast<std::int64_t>(scrollRequest_->number));
        writer.endObject();
    } else {
        writer.null("scrollRequest");
    }
    idOf("tableHeaderView", tableHeaderView_);
    idOf("tableFooterView", tableFooterView_);
    writer.beginArray("sections");
    for (const auto& section : sections_) {
        writer.beginObject({});
        writer.optionalText("headerTitle", section.headerTitle);
        writer.optionalText("footerTitle", section.footerTitle);
        idOf("header", section.header);
        idOf("footer", section.footer);
        writer.number("headerHeight", section.headerHeight);
        writer.number("footerHeight", section.footerHeight);
        writer.beginArray("rows");
        for (std::size_t r = 0; r < section.cells.size(); ++r) {
            writer.beginObject({});
            writer.integer("id", static_cast<std::int64_t>(section.cells[r]->id()));
            writer.number("height", section.heights[r]);
            // The edit mode's controls of the row; the data source's answers take a non-const
            // table, though asking them changes nothing.
            if (editing_) {
                auto& table = const_cast<TableView&>(*this);
                // The section's index is its distance from the start of the vector's storage. This
                // works only because the loop walks sections_ by reference; a copied section would
                // have an unrelated address.
                const IndexPath path{static_cast<int>(&section - sections_.data()),
                                     static_cast<int>(r)};
                writer.flag("canDelete", table.isDeletable(path));
                writer.flag("canMove", table.isMovable(path));
            }
            writer.endObject();
        }
        writer.endArray();
        writer.endObject();
    }
    writer.endArray();
}

} // namespace quarvel::ui
