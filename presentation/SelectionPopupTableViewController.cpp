/*
 * Fills a single-section table from a list of strings, highlights the selected row and reports the
 * index of a tapped one. The free function at the end builds the picker, writes its public fields
 * and only then presents it; the view callbacks read those fields whenever they run. One row
 * height feeds both the table and the size asked of the popover, so the two agree.
 */
#include "presentation/SelectionPopupTableViewController.h"

#include "presentation/Palette.h"

#include <limits>

namespace quarvel {
namespace {

// Clamps instead of letting the cast overflow: 3 stays 3, while with a 32-bit int 3000000000
// becomes 2147483647.
int rowCount(std::size_t count) {
    constexpr auto maximum = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(count < maximum ? count : maximum);
}

} // namespace

SelectionPopupTableViewController::SelectionPopupTableViewController()
    : tableViewBgColor(palette::c2()), tableViewSeparatorColor(palette::c2()),
      cellBgColor(palette::c1()), cellHighlightColor(palette::c3()) {}

// Five rows at width 80 give 80 by 200; an empty list gives height 0.
ui::Size SelectionPopupTableViewController::contentSize() const {
    return ui::Size{static_cast<double>(rowWidth), kRowHeight * static_cast<double>(data.size())};
}

void SelectionPopupTableViewController::loadView() {
    tableView_ = std::make_shared<ui::TableView>();
    setView(tableView_);
}

void SelectionPopupTableViewController::viewDidLoad() {
    tableView_->registerCell(kCellIdentifier, [] { return std::make_shared<ui::TableCell>(); });
    tableView_->setBackgroundColor(tableViewBgColor);
    tableView_->setSeparatorColor(tableViewSeparatorColor);
    tableView_->setRowHeight(kRowHeight);
    // shared_from_this needs the controller to be owned by a shared_ptr already, so it has to be
    // created with make_shared or the like. Both roles are set before the reload, which needs them
    // to obtain rows.
    const auto self =
        std::static_pointer_cast<SelectionPopupTableViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->reloadData();
}

void SelectionPopupTableViewController::viewWillAppear(bool /*animated*/) {
    tableView_->reloadData();
    // A selection outside the list is skipped: with three rows, 0 to 2 scroll, while -1 and 3 do
    // not.
    if (selectedIndex && *selectedIndex >= 0 &&
        *selectedIndex < static_cast<std::int64_t>(data.size())) {
        tableView_->scrollToRow(ui::IndexPath{0, static_cast<int>(*selectedIndex)},
                                ui::ScrollPosition::Middle);
    }
}

void SelectionPopupTableViewController::viewWillLayoutSubviews() {
    setPreferredContentSize(contentSize());
    // The popover's outline in the highlight colour, added once.
    auto& layer = view()->layer();
    // Layout can run repeatedly; the lookup by name keeps later passes from stacking outlines,
    // while the preferred size above is still refreshed each time.
    if (layer.sublayerNamed(kBorderLayerName)) {
        return;
    }
    ui::Sublayer border;
    border.name = kBorderLayerName;
    border.frame = view()->bounds();
    border.strokeColor = cellHighlightColor;
    // The sublayer spans the whole view, so a filled shape could cover the rows.
    border.fillColor = ui::Color::clear();
    border.lineWidth = 4;
    layer.addSublayer(std::move(border));
    layer.style.borderWidth = 4;
    layer.style.borderColor = cellHighlightColor;
}

int SelectionPopupTableViewController::numberOfRows(ui::TableView&, int /*section*/) {
    return rowCount(data.size());
}

std::shared_ptr<ui::TableCell> SelectionPopupTableViewController::cellForRow(ui::TableView& table,
                                                                             ui::IndexPath path) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<ui::TableCell>();
    }
    const auto row = static_cast<std::size_t>(path.row);
    auto label = cell->textLabel();
    // A row past the end shows empty text instead of reading out of range; a negative row turns
    // into a huge unsigned value and takes the same path.
    label->setText(row < data.size() ? data[row] : std::string());
    label->setTextAlignment(textAlignment);
    const bool selected = selectedIndex && *selectedIndex == path.row;
    // The colour is set in both cases because a reused cell may still carry the highlight of its
    // previous row.
    cell->setBackgroundColor(selected ? cellHighlightColor : cellBgColor);
    return cell;
}

std::optional<double> SelectionPopupTableViewController::heightForRow(ui::TableView&,
                                                                      ui::IndexPath) {
    return kRowHeight;
}

void SelectionPopupTableViewController::didSelectRow(ui::TableView& table, ui::IndexPath path) {
    table.deselectRow(path);
    if (completion) {
        completion(path.row);
    }
    dismiss(true);
}

void presentSelectionPopup(ui::ViewController& presenter, const ui::View& anchorView,
                           std::vector<std::string> rows, std::optional<std::int64_t> selectedIndex,
                           std::int64_t width, ui::TextAlignment alignment,
                           std::function<void(std::int64_t)> completion) {
    auto picker = std::make_shared<SelectionPopupTableViewController>();
    picker->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    auto& popover = picker->popoverPresentation();
    // The frame is passed on unconverted, so it is read in the coordinates of the presenter's
    // view.
    if (anchorView.frame()) {
        popover.sourceView = presenter.view();
        popover.sourceRect = anchorView.frame();
    } else {
        // A view that flows in its container has no frame: point at the view itself.
        popover.sourceView = std::const_pointer_cast<ui::View>(anchorView.shared_from_this());
        popover.sourceRect = std::nullopt;
    }
    popover.permittedArrowDirections = ui::kPopoverArrowNone;
    picker->rowWidth = width;
    picker->textAlignment = alignment;
    picker->selectedIndex = selectedIndex;
    picker->data = std::move(rows);
    picker->completion = std::move(completion);
    // Must follow the assignments above: computed earlier, the size would come from the defaults,
    // 80 wide and 0 high.
    picker->setPreferredContentSize(picker->contentSize());
    presenter.present(std::move(picker), true);
}

} // namespace quarvel
