#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// A list picker shown as a popover next to the control that opened it. Tapping a row calls the
// completion with its index and closes the picker; closing it otherwise calls nothing. Its colours
// are those of the palette current when it is made.
class SelectionPopupTableViewController : public ui::ViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
public:
    static constexpr const char* kDesignName = "SelectionPopupTableViewController";
    static constexpr const char* kCellIdentifier = "DefaultCell";
    static constexpr double kRowHeight = 40;
    static constexpr const char* kBorderLayerName = "border";

    SelectionPopupTableViewController();

    std::int64_t rowWidth = 80;
    ui::TextAlignment textAlignment = ui::TextAlignment::Center;
    ui::Color tableViewBgColor;
    ui::Color tableViewSeparatorColor;
    ui::Color cellBgColor;
    ui::Color cellHighlightColor;
    std::optional<std::int64_t> selectedIndex;
    std::vector<std::string> data;
    std::function<void(std::int64_t)> completion;

    // Width rowWidth, 40 points per row: the popover's size, computed from the fields whenever
    // the picker is presented or laid out.
    ui::Size contentSize() const;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableCell> cellForRow(ui::TableView& table, ui::IndexPath path) override;
    std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override;
    void didSelectRow(ui::TableView&, ui::IndexPath path) override;

private:
    std::shared_ptr<ui::TableView> tableView_;
};

// Presents the picker as a popover without arrow at the anchor's frame in the presenter's view,
// animated. Units use width 200 and left alignment, operators width 80 and centred rows.
void presentSelectionPopup(ui::ViewController& presenter, const ui::View& anchorView,
                           std::vector<std::string> rows, std::optional<std::int64_t> selectedIndex,
                           std::int64_t width, ui::TextAlignment alignment,
                           std::function<void(std::int64_t)> completion);

} // namespace quarvel
