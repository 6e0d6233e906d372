#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace quarvel::shell {

// The side menu in the drawer's left view: the calculators, the history, the introduction and
// the privacy notice; then the community chat and the store rating, each after a connectivity
// check. The menu closes as an entry acts; an alert an entry brings comes over the window.
class LeftViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
public:
    static constexpr const char* cellIdentifier = "cell";
    // The community chat's invitation link, a setting; only an https link is opened.
    static constexpr const char* defaultCommunityChatUrl = "https://discord.gg/quarvel";
    static std::string communityChatUrl();
    static void setCommunityChatUrl(std::string url);

    LeftViewController();
    ~LeftViewController() override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::vector<std::string>& mainSectionRows() const { return mainSectionRows_; }
    const std::vector<std::string>& contactSectionRows() const { return contactSectionRows_; }

    void handleMainSectionRow(int row);
    void handleContactSectionRow(int row);
    void showHistory();
    // Closes the drawer and shows the introduction's pages over the window.
    void showIntroduction();
    // Closes the drawer, as every entry that acts does; returns the controller that shows what
    // the entry brings (the drawer, or the menu outside one).
    std::shared_ptr<ui::ViewController> closeMenu();
    // Reloads the table on a later turn of the main queue (a notification may come from any
    // thread).
    void didUpdateMenu();
    void reloadMenu();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableCell> cellForRow(ui::TableView&, ui::IndexPath) override;
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return false; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    ui::TableEditingStyle editingStyle(ui::TableView&, ui::IndexPath) override {
        return ui::TableEditingStyle::None;
    }
    void didSelectRow(ui::TableView&, ui::IndexPath) override;

private:
    int numberOfSections_ = 2;
    std::vector<std::string> mainSectionRows_;
    std::vector<std::string> contactSectionRows_;
    std::shared_ptr<ui::TableView> tableView_;
};

} // namespace quarvel::shell
