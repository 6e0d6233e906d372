/*
 * Backs a table view with a plain vector of strings, acting as both its data source and its
 * delegate. Cells are filled from that vector on request, a delete or move edits the vector, and
 * selection and display callbacks append to logs that a test can read back.
 */
#pragma once

#include "platform/ui/TableView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::testsupport {

namespace ui = quarvel::ui;

// A history-like list: one section, deletable and movable rows.
struct ListSource : ui::TableViewDataSource, ui::TableViewDelegate {
    std::vector<std::string> items;
    std::vector<ui::IndexPath> selected;
    std::vector<int> displayedRows;
    int cellsMade = 0;

    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(items.size()); }
    std::shared_ptr<ui::TableCell> cellForRow(ui::TableView& table, ui::IndexPath path) override {
        // The result is used unchecked, so the table must be able to supply a cell for "row".
        auto cell = table.dequeueReusableCell("row");
        cell->textLabel()->setText(items[static_cast<std::size_t>(path.row)]);
        // Row 2 gets tag 12.
        cell->setTag(10 + path.row);
        return cell;
    }
    bool canMoveRow(ui::TableView&, ui::IndexPath) override { return true; }
    void commitEditing(ui::TableView& table, ui::TableEditingStyle, ui::IndexPath path) override {
        // The item goes first, so numberOfRows is already one lower when deleteRows runs.
        items.erase(items.begin() + path.row);
        table.deleteRows({path});
    }
    void moveRow(ui::TableView&, ui::IndexPath from, ui::IndexPath to) override {
        auto item = items[static_cast<std::size_t>(from.row)];
        items.erase(items.begin() + from.row);
        // The target index counts rows after the removal: moving 0 to 2 in a, b, c gives b, c, a.
        items.insert(items.begin() + to.row, item);
    }
    std::optional<double> heightForRow(ui::TableView&, ui::IndexPath path) override {
        return path.row == 0 ? 80.0 : 40.0;
    }
    void didSelectRow(ui::TableView&, ui::IndexPath path) override { selected.push_back(path); }
    void willDisplay(ui::TableView&, ui::TableCell&, ui::IndexPath path) override {
        displayedRows.push_back(path.row);
    }
};

} // namespace quarvel::testsupport
