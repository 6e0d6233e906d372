/*
 * Provides the history list as a table screen with its own row type. The screen is data source and
 * delegate of its table at once, so the table calls back into it for rows, edits, moves and picks,
 * while the entries stay in CalcManager. Table and buttons are made during loading, so their
 * accessors return null pointers before that.
 */
#pragma once

#include "platform/foundation/PropertyValue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace quarvel::shell {

// A history row: the typeset summary and the calculator's title, on the calculator's colours.
class HistoryTableViewCell : public ui::TableCell {
public:
    static constexpr const char* reuseIdentifier = "historyCell";

    HistoryTableViewCell();
    // Colours are worked out for the appearance at the time of the call, so a change of appearance
    // needs a new call.
    void configure(const std::string& latexString, const platform::PropertyDictionary& setup);

    const std::shared_ptr<ui::LatexLabel>& mathLabel() const { return mathLabel_; }
    const std::shared_ptr<ui::Label>& appLabel() const { return appLabel_; }

private:
    std::shared_ptr<ui::LatexLabel> mathLabel_;
    std::shared_ptr<ui::Label> appLabel_;
};

// The stored calculations, newest first: open one, delete, reorder, clear all.
class HistoryTableViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    // Identifiers for accessibility, not shown titles, so they do not depend on the language.
    static constexpr const char* editButtonIdentifier = "historyEditButton";
    static constexpr const char* clearAllButtonIdentifier = "historyClearAllButton";
    // Has to hold both labels of a row: the title ends at 70 + 20 = 90.
    static constexpr double rowHeight = 96;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::IconButton>& editButton() const { return editButton_; }
    const std::shared_ptr<ui::IconButton>& clearAllButton() const { return clearAllButton_; }

    // Call it after viewDidLoad, which makes the buttons.
    void prepareToolbar();
    void handleEditButton();
    // Asks before the whole history goes.
    void handleClearAllButton();
    // Clears at once, without asking; handleClearAllButton asks first.
    void clearHistory();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableCell> cellForRow(ui::TableView&, ui::IndexPath) override;
    // Each row stands for one list entry, so no row is exempt from deleting or moving.
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return true; }
    bool canMoveRow(ui::TableView&, ui::IndexPath) override { return true; }
    void commitEditing(ui::TableView&, ui::TableEditingStyle, ui::IndexPath) override;
    void moveRow(ui::TableView&, ui::IndexPath from, ui::IndexPath to) override;
    void didSelectRow(ui::TableView&, ui::IndexPath) override;

private:
    // The action is called on this screen, and only while the screen still exists.
    std::shared_ptr<ui::IconButton> makeToolbarButton(const char* image, const char* identifier,
                                                      void (HistoryTableViewController::*action)());

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::IconButton> editButton_;
    std::shared_ptr<ui::IconButton> clearAllButton_;
};

// The completion of a history pick: closes the drawer and paints the frame in the palette.
void closeDrawerAndApplyTheme(ui::ViewController& history);

} // namespace quarvel::shell
