/*
 * Runs the side menu as a table of two sections. Two constant arrays supply both the row titles
 * and the analytics events, and a tapped row's index picks its action. The table pulls cells and
 * headers from here on each reload, and their colours come from framePalette at that moment, so a
 * palette change shows only after a reload. While the menu is visible, app activation and a loaded
 * remote menu each queue such a reload on the main run loop. A tap passes through didSelectRow to
 * one of two handlers, which log the event first and then act.
 */
#include "shell/LeftViewController.h"

#include "platform/foundation/Analytics.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationDrawerController.h"
#include "platform/ui/SceneRegistry.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/Connectivity.h"
#include "services/DsgvoManager.h"
#include "services/OnboardingManager.h"
#include "services/RemoteConfigManager.h"
#include "shell/AppDelegate.h"
#include "shell/AppToolbarController.h"
#include "shell/HistoryTableViewController.h"
#include "shell/MainFrame.h"
#include "shell/ShellState.h"

#include <mutex>

namespace quarvel::shell {

namespace {

struct Row {
    const char* titleKey;
    const char* event;
};
// The order is a contract: the index of a row here is the case number in handleMainSectionRow. A
// row moved without its case would still log its own event but run another row's action.
constexpr Row mainRows[] = {
    {"Calculate Title", "tapped_menu_calculate"},
    {"History", "tapped_menu_history"},
    {"introduction", "tapped_onboarding"},
    {"privacyPolicy", "tapped_privacy_policy"},
};
// Row 0 opens the chat; handleContactSectionRow treats whatever other index is in range as the
// store rating.
constexpr Row contactRows[] = {
    {"Discord", "tapped_discord"},
    {"Rate this App", "tapped_rate_app"},
};

// Guards the string behind chatUrl(), which is handed out by reference, so the lock must be held
// for as long as that reference is in use.
std::mutex chatUrlMutex;
std::string& chatUrl() {
    static std::string url = LeftViewController::defaultCommunityChatUrl;
    return url;
}

// Localizes the keys in array order, so text i belongs to row i. The constructor calls this once;
// a reload shows the same texts again and does not translate anew.
template <std::size_t N>
std::vector<std::string> titles(const Row (&rows)[N]) {
    std::vector<std::string> texts;
    for (const auto& row : rows) {
        texts.push_back(platform::Strings::shared().localized(row.titleKey));
    }
    return texts;
}

bool isHttpsLink(std::string_view url) {
    return platform::UrlOpener::isHttpsLink(url);
}

// The palette's text colour, readable on the background.
ui::Color textColorOn(const Palette& colors, const ui::Color& background) {
    return ColorManager::readableColor(colors.lightText ? lightTextColor() : darkTextColor(),
                                       background);
}

} // namespace

// The copy returned is made while the lock is still held.
std::string LeftViewController::communityChatUrl() {
    const std::lock_guard lock(chatUrlMutex);
    return chatUrl();
}

void LeftViewController::setCommunityChatUrl(std::string url) {
    const std::lock_guard lock(chatUrlMutex);
    chatUrl() = std::move(url);
}

LeftViewController::LeftViewController()
    : mainSectionRows_(titles(mainRows)), contactSectionRows_(titles(contactRows)) {}

// Covers a menu destroyed without having disappeared first; the centre knows its observers by this
// address.
LeftViewController::~LeftViewController() {
    platform::NotificationCenter::shared().removeObserver(this);
}

void LeftViewController::loadView() {
    tableView_ = std::make_shared<ui::TableView>();
    tableView_->setAccessibilityIdentifier("sideMenu");
    setView(tableView_);
}

void LeftViewController::viewDidLoad() {
    // Needs a shared_ptr that already owns the menu, so this work cannot move into the
    // constructor.
    auto self = std::dynamic_pointer_cast<LeftViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    // The cell type is registered before the reload below, since cellForRow builds no cell itself
    // and only dequeues one.
    tableView_->registerCell(cellIdentifier, [] { return std::make_shared<ui::TableCell>(); });
    tableView_->setBackgroundColor(framePalette().c3);
    tableView_->setSeparatorColor(ui::Color::clear());
    tableView_->setContentInset({});
    tableView_->reloadData();
}

void LeftViewController::viewWillAppear(bool /*animated*/) {
    auto& center = platform::NotificationCenter::shared();
    // Appearing twice without disappearing in between would otherwise register both observers
    // twice.
    center.removeObserver(this);
    // Held weakly, so that a registration does not keep the menu alive.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const auto update = [weak](const platform::Notification&) {
        if (auto menu = std::dynamic_pointer_cast<LeftViewController>(weak.lock())) {
            menu->didUpdateMenu();
        }
    };
    center.addObserver(this, ui::Application::kDidBecomeActiveNotification, update);
    center.addObserver(this, std::string(services::RemoteConfigManager::didLoadMenu), update);
}

void LeftViewController::viewWillDisappear(bool /*animated*/) {
    platform::NotificationCenter::shared().removeObserver(this);
}

void LeftViewController::didUpdateMenu() {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    platform::RunLoop::main().async([weak] {
        if (auto menu = std::dynamic_pointer_cast<LeftViewController>(weak.lock())) {
            menu->reloadMenu();
        }
    });
}

// Also called by applyThemeColors: reloading makes the cells and headers ask for the palette
// again.
void LeftViewController::reloadMenu() {
    // A menu not built yet loads its rows when it is.
    if (isViewLoaded()) {
        tableView_->reloadData();
    }
}

int LeftViewController::numberOfSections(ui::TableView&) {
    numberOfSections_ = 2;
    return numberOfSections_;
}

// Here, as in cellForRow and didSelectRow, a section other than 0 counts as the contact section.
// With the arrays above, section 0 has 4 rows and section 1 has 2.
int LeftViewController::numberOfRows(ui::TableView&, int section) {
    return static_cast<int>(section == 0 ? mainSectionRows_.size() : contactSectionRows_.size());
}

std::shared_ptr<ui::TableCell> LeftViewController::cellForRow(ui::TableView& table,
                                                              ui::IndexPath path) {
    auto cell = table.dequeueReusableCell(cellIdentifier);
    if (!cell) {
        return cell;
    }
    const auto& rows = path.section == 0 ? mainSectionRows_ : contactSectionRows_;
    const auto colors = framePalette();
    cell->setBackgroundColor(colors.c3);
    auto label = cell->textLabel();
    label->setFont(ui::Font::named("Avenir-Medium", 17));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setTextColor(textColorOn(colors, colors.c3));
    // The text is set even for a row out of range, because a reused cell may still carry the title
    // of the row it showed before.
    label->setText(path.row >= 0 && static_cast<std::size_t>(path.row) < rows.size()
                       ? rows[static_cast<std::size_t>(path.row)]
                       : std::string());
    return cell;
}

std::shared_ptr<ui::View> LeftViewController::viewForHeader(ui::TableView& table, int section) {
    const double width = table.bounds().width();
    auto header = std::make_shared<ui::View>();
    // The first section gets an empty header of height 0. The heights here, 0 and 30, must match
    // those in heightForHeader.
    if (section == 0) {
        header->setFrame(ui::Rect::make(0, 0, width, 0));
        return header;
    }
    const auto colors = framePalette();
    header->setFrame(ui::Rect::make(0, 0, width, 30));
    header->setBackgroundColor(colors.c1);
    auto label = std::make_shared<ui::Label>();
    // Its text starts where the entries' do (the display sets them 16 points in), clear of the
    // drawer's edge.
    constexpr double inset = 16;
    // The inset is taken off the width too, so the label ends at the header's right edge: in a 320
    // point table it runs from 16 to 320.
    label->setFrame(ui::Rect::make(inset, 0, width - inset, 30));
    label->setFont(ui::Font::named("Avenir-Medium", 16));
    label->setTextColor(textColorOn(colors, colors.c1));
    label->setText(" " + platform::Strings::shared().localized("Visit us:"));
    header->addSubview(label);
    return header;
}

std::optional<double> LeftViewController::heightForHeader(ui::TableView&, int section) {
    return section == 0 ? 0 : 30;
}

void LeftViewController::didSelectRow(ui::TableView& table, ui::IndexPath path) {
    // The highlight is cleared before the action runs, so the menu does not come back with a row
    // still selected.
    if (const auto selected = table.indexPathForSelectedRow()) {
        table.reloadRows({*selected});
        table.deselectRow(*selected);
    }
    if (path.section == 0) {
        handleMainSectionRow(path.row);
    } else {
        handleContactSectionRow(path.row);
    }
}

void LeftViewController::handleMainSectionRow(int row) {
    // The check must come before the array is indexed for the event, as the handler is public and
    // can be called with a row no table supplied.
    if (row < 0 || row >= static_cast<int>(std::size(mainRows))) {
        return;
    }
    platform::Analytics::shared().logEvent(mainRows[row].event);
    switch (row) {
    case 0:
        AppDelegate::rebuildMainContent(*this, closeDrawerAndUpdateTabs);
        break;
    case 1:
        showHistory();
        break;
    case 2:
        showIntroduction();
        break;
    case 3:
        // closeMenu runs first, as the argument, so the drawer is told to close before the alert
        // is shown on the controller it returns.
        services::DsgvoManager::showDsgvoAlert(closeMenu());
        break;
    default:
        break;
    }
}

std::shared_ptr<ui::ViewController> LeftViewController::closeMenu() {
    auto drawer = navigationDrawerController();
    if (!drawer) {
        return shared_from_this();
    }
    drawer->closeLeftView(0);
    return drawer;
}

void LeftViewController::showIntroduction() {
    // The drawer closes first, so that finishing the pages leads back to the screen, not to the
    // menu. The pages come over the whole window.
    const auto presenter = closeMenu();
    // The closure makes its own OnboardingManager, because the one presenting the pages is a
    // temporary that is gone once this statement ends.
    services::OnboardingManager().presentPager(
        *presenter, services::OnboardingManager::onboardingPages(),
        [] { services::OnboardingManager().markOnboardingFinished(); }, true);
}

// Needs the drawer with an AppToolbarController as its root; without either it returns and leaves
// the menu open.
void LeftViewController::showHistory() {
    auto drawer = navigationDrawerController();
    if (!drawer) {
        return;
    }
    auto toolbar = std::dynamic_pointer_cast<AppToolbarController>(drawer->rootViewController());
    if (!toolbar) {
        return;
    }
    auto history = ui::SceneRegistry::shared().instantiate<HistoryTableViewController>(
        mainStoryboardName, "HistoryTableViewController");
    // Without a usable storyboard scene the controller is built directly, so the entry still
    // works.
    if (!history) {
        history = std::make_shared<HistoryTableViewController>();
    }
    std::weak_ptr<ui::NavigationDrawerController> weakDrawer = drawer;
    // The drawer closes only when the transition reports back, unlike the other entries, which
    // close it first.
    toolbar->transition(history, [weakDrawer] {
        if (auto openDrawer = weakDrawer.lock()) {
            openDrawer->closeLeftView(0);
        }
    });
}

void LeftViewController::handleContactSectionRow(int row) {
    if (row < 0 || row >= static_cast<int>(std::size(contactRows))) {
        return;
    }
    platform::Analytics::shared().logEvent(contactRows[row].event);
    const auto presenter = closeMenu();
    // The check answers later, and by then the screen may be gone; in that case nothing opens.
    std::weak_ptr<ui::ViewController> weak = presenter;
    checkInternetConnection(*presenter, [weak, row](const platform::HttpResponse&) {
        auto screen = weak.lock();
        if (!screen) {
            return;
        }
        if (row == 0) {
            // Read when the check has answered, not at the tap, so a link set in the meantime is
            // the one used.
            const auto url = communityChatUrl();
            if (isHttpsLink(url)) {
                ui::Application::shared().open(url);
            }
        } else {
            openStoreRatingPage(*screen);
        }
    });
}

} // namespace quarvel::shell
