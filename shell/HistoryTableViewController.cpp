/*
 * Shows the calculation history as table rows and turns taps into edits of the list or into an
 * opened calculator. The table keeps no copy of the entries: row count, contents, deletions and
 * moves go to CalcManager::shared(), with the row number as the list index. A pick is saved there
 * as the selected calculation, then key and palette are set and the main content is rebuilt, with
 * closing the drawer as the last step. The toolbar buttons are made once on loading and handed to
 * the toolbar whenever the screen appears.
 */
#include "shell/HistoryTableViewController.h"

#include "platform/foundation/Analytics.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationDrawerController.h"
#include "platform/ui/ToolbarController.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/Palette.h"
#include "presentation/ScreenUtilities.h"
#include "presentation/ShellServices.h"
#include "shell/AppDelegate.h"
#include "shell/CalcManager.h"
#include "shell/MainFrame.h"
#include "shell/ShellState.h"

namespace quarvel::shell {

namespace {

std::string localized(const char* key) {
    return platform::Strings::shared().localized(key);
}

// Empty both when no text is found under "appKey" and when the text names no known calculator;
// callers cannot tell the two apart.
std::optional<AppKey> appKeyOf(const platform::PropertyDictionary& setup) {
    const auto raw = platform::read<std::string>(setup, "appKey");
    return raw ? appKeyFromRawValue(*raw) : std::nullopt;
}

} // namespace

// The frames are starting values that cellForRow replaces once the table has a usable width.
// Vertically the summary ends at 6 + 62 = 68 and the title runs from 70 to 90, inside the row
// height of 96.
HistoryTableViewCell::HistoryTableViewCell()
    : mathLabel_(std::make_shared<ui::LatexLabel>()), appLabel_(std::make_shared<ui::Label>()) {
    mathLabel_->setFontSize(15);
    mathLabel_->setFrame(ui::Rect::make(15, 6, 300, 62));
    appLabel_->setFont(ui::Font::named("Avenir-Medium", 13));
    appLabel_->setFrame(ui::Rect::make(15, 70, 300, 20));
    contentView()->addSubview(mathLabel_);
    contentView()->addSubview(appLabel_);
}

void HistoryTableViewCell::configure(const std::string& latexString,
                                     const platform::PropertyDictionary& setup) {
    // The display typesets without trusting the text: a stored summary cannot run commands.
    mathLabel_->setLatex(latexString);
    const auto key = appKeyOf(setup);
    if (!key) {
        return;
    }
    const auto background = ColorManager::adjustedColor(themePalette(*key).c3.withAlpha(0.7), 0.9);
    setBackgroundColor(background);
    // The label colour where it reads on the row's shade (as laid over the window), else a
    // readable one: light shades darkened for the dark appearance can be too light for it.
    const auto style = isDarkInterface() ? ui::InterfaceStyle::Dark : ui::InterfaceStyle::Light;
    // Lays one colour over another, channel by channel: 0.2 over 1.0 at alpha 0.7 gives 0.2 * 0.7
    // + 1.0 * 0.3 = 0.44. The alpha is a separate argument because top.alpha is not read here, so
    // callers have to pass it.
    const auto over = [](const ui::Color& top, double alpha, const ui::Color& bottom) {
        const auto mix = [alpha](double a, double b) { return a * alpha + b * (1 - alpha); };
        return ui::Color::rgba(mix(top.red, bottom.red), mix(top.green, bottom.green),
                               mix(top.blue, bottom.blue));
    };
    // The contrast check needs the colour that is really seen, so the background is first laid
    // over the window colour of the current appearance.
    const auto shade = over(background, background.alpha,
                            ui::Color::systemColor(ui::SystemColor::SystemBackground, style));
    const auto label = ui::Color::systemColor(ui::SystemColor::Label);
    const auto shown = label.resolved(style);
    // The contrast is measured with the label already blended at 0.9, as it will be drawn, since
    // blending brings it closer to the shade. A ratio of exactly 4.6 keeps the label colour;
    // anything lower goes to readableColor.
    const auto labelColor = ColorManager::contrastRatio(over(shown, 0.9, shade), shade) >= 4.6
                                ? label.withAlpha(0.9)
                                : ColorManager::readableColor(shown, shade);
    mathLabel_->setTextColor(labelColor);
    appLabel_->setText(localizedTitle(*key));
    appLabel_->setTextColor(labelColor);
    auto chevron = std::make_shared<ui::ImageView>(ui::ImageName::symbol("chevron.right"));
    chevron->setTintColor(labelColor.withAlpha(0.5));
    setAccessoryView(chevron);
}

// The table is itself the root view of the screen. tableView_ is null until this has run.
void HistoryTableViewController::loadView() {
    tableView_ = std::make_shared<ui::TableView>();
    tableView_->setAccessibilityIdentifier("historyTable");
    setView(tableView_);
}

void HistoryTableViewController::viewDidLoad() {
    // shared_from_this needs a shared_ptr that already owns the screen, which does not exist
    // during construction, so the table is connected here. The cast leads from the base class back
    // to the type that implements both table interfaces.
    auto self = std::dynamic_pointer_cast<HistoryTableViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setRowHeight(rowHeight);
    // Must come before reloadData, and under the identifier that cellForRow uses to ask for a
    // cell.
    tableView_->registerCell(HistoryTableViewCell::reuseIdentifier,
                             [] { return std::make_shared<HistoryTableViewCell>(); });
    // An empty footer: no separator lines below the last row.
    tableView_->setTableFooterView(std::make_shared<ui::View>());
    editButton_ = makeToolbarButton("edit", editButtonIdentifier,
                                    &HistoryTableViewController::handleEditButton);
    clearAllButton_ = makeToolbarButton("clear_all", clearAllButtonIdentifier,
                                        &HistoryTableViewController::handleClearAllButton);
    tableView_->reloadData();
}

void HistoryTableViewController::viewDidAppear(bool /*animated*/) {
    prepareToolbar();
}

std::shared_ptr<ui::IconButton>
HistoryTableViewController::makeToolbarButton(const char* image, const char* identifier,
                                              void (HistoryTableViewController::*action)()) {
    auto button = std::make_shared<ui::IconButton>(ui::ImageName::symbol(image));
    button->setAccessibilityIdentifier(identifier);
    button->setTintColor(palette::textColor());
    // The screen owns the button and the button owns its action, so a strong reference here would
    // close a circle and keep the screen alive for good. If the screen is gone, a tap does
    // nothing.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    button->addAction(ui::ControlEvent::TouchUpInside, [weak, action](ui::Control&) {
        if (auto screen = std::dynamic_pointer_cast<HistoryTableViewController>(weak.lock())) {
            ((*screen).*action)();
        }
    });
    return button;
}

// Needs viewDidLoad to have run, because the buttons are null before. Without a toolbar controller
// nothing happens, and the theme colours are not applied either.
void HistoryTableViewController::prepareToolbar() {
    auto toolbar = toolbarController();
    if (!toolbar) {
        return;
    }
    toolbar->toolbar().setTitle(localized("History"));
    toolbar->toolbar().setRightViews({clearAllButton_, editButton_});
    // The bar, and the buttons on it, in the palette of the history's frame.
    applyThemeColors();
}

// Each row's text colour is chosen for its shade in one appearance: the rows are made again.
void HistoryTableViewController::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::ViewController::traitCollectionDidChange(previous);
    // Other trait changes leave the rows alone. The isViewLoaded check protects tableView_, which
    // is null before loadView; rows made later pick up the new appearance anyway.
    if (previous.isDark() != traitCollection().isDark() && isViewLoaded()) {
        tableView_->reloadData();
    }
}

void HistoryTableViewController::handleEditButton() {
    // The table's own state is flipped, so there is no second flag that could drift from it.
    tableView_->setEditing(!tableView_->isEditing());
}

void HistoryTableViewController::handleClearAllButton() {
    // The alert may still be open when the screen goes away; the weak reference then turns Clear
    // into a no-op.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    showAlert(*this, localized("Clear History"),
              localized("Are you sure to delete your whole history?"),
              {ui::AlertAction{localized("Clear"), ui::AlertActionStyle::Default,
                               [weak] {
                                   if (auto screen =
                                           std::dynamic_pointer_cast<HistoryTableViewController>(
                                               weak.lock())) {
                                       screen->clearHistory();
                                   }
                               }},
               ui::AlertAction{localized("Cancel"), ui::AlertActionStyle::Cancel, {}}});
}

void HistoryTableViewController::clearHistory() {
    auto& history = CalcManager::shared();
    // Logged before the list is emptied, as the count would be 0 afterwards. It covers the shown
    // entries only, while clearing also drops the stored records that are not shown.
    platform::Analytics::shared().logEvent(
        "tapped_history_clear",
        {{"calc_count",
          platform::PropertyValue(static_cast<std::int64_t>(history.calculations.size()))}});
    history.clearCalculations();
    tableView_->reloadData();
}

int HistoryTableViewController::numberOfRows(ui::TableView&, int /*section*/) {
    return static_cast<int>(CalcManager::shared().calculations.size());
}

std::shared_ptr<ui::TableCell> HistoryTableViewController::cellForRow(ui::TableView& table,
                                                                      ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<HistoryTableViewCell>(
        table.dequeueReusableCell(HistoryTableViewCell::reuseIdentifier));
    const auto& list = CalcManager::shared().calculations;
    // A row outside the list gets its cell back without being configured.
    if (cell && path.row >= 0 && static_cast<std::size_t>(path.row) < list.size()) {
        const auto& entry = list[static_cast<std::size_t>(path.row)];
        cell->configure(entry.latexString, entry.setupParameter);
        const double width = table.bounds().width();
        // At 60 or less the label width would be zero or negative, so the earlier frames stay. At
        // 320 the content is 280 wide and the labels run from 15 to 275, which leaves 40 on the
        // right for the chevron.
        if (width > 60) {
            cell->contentView()->setFrame(ui::Rect::make(0, 0, width - 40, rowHeight));
            cell->mathLabel()->setFrame(ui::Rect::make(15, 6, width - 60, 62));
            cell->appLabel()->setFrame(ui::Rect::make(15, 70, width - 60, 20));
        }
    }
    return cell;
}

void HistoryTableViewController::commitEditing(ui::TableView& table, ui::TableEditingStyle style,
                                               ui::IndexPath path) {
    if (style != ui::TableEditingStyle::Delete || path.row < 0) {
        return;
    }
    platform::Analytics::shared().logEvent("tapped_history_delete_single_calc");
    // The list shrinks before the table is told, so that a row count asked for during deleteRows
    // already fits.
    CalcManager::shared().removeCalculation(static_cast<std::size_t>(path.row));
    table.deleteRows({path});
}

void HistoryTableViewController::moveRow(ui::TableView&, ui::IndexPath from, ui::IndexPath to) {
    // A negative row would become a huge index in the cast. An index past the end is left to
    // CalcManager, which changes nothing for it.
    if (from.row < 0 || to.row < 0) {
        return;
    }
    CalcManager::shared().moveCalculation(static_cast<std::size_t>(from.row),
                                          static_cast<std::size_t>(to.row));
}

void HistoryTableViewController::didSelectRow(ui::TableView& table, ui::IndexPath path) {
    auto& history = CalcManager::shared();
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= history.calculations.size()) {
        return;
    }
    // Set early and taken back below in two cases: when there is no calculator to open, and when
    // there is no drawer.
    setShouldOpenCalculatorTab(true);
    if (const auto selected = table.indexPathForSelectedRow()) {
        table.reloadRows({*selected});
        table.deselectRow(*selected);
    }
    // A copy, so the entry stays intact even if the list changes while the pick is carried out.
    const auto entry = history.calculations[static_cast<std::size_t>(path.row)];
    // Inputs left behind by an earlier screen are dropped, so that they do not stand beside the
    // pick.
    history.currentCalculation.reset();
    history.saveCurrentSelectedCalculation();
    // Within one turn of the main loop the save calls lead to a single write of the value held at
    // its end, which is this entry.
    history.currentSelectedCalculation = entry;
    history.saveCurrentSelectedCalculation();

    platform::PropertyDictionary inputs;
    for (const auto& [field, text] : entry.inputParameters) {
        inputs.emplace(field, platform::PropertyValue(text));
    }
    platform::Analytics::shared().logEvent(
        "tapped_history_item", {{"calc_parameters", platform::PropertyValue(std::move(inputs))},
                                {"latex_string", platform::PropertyValue(entry.latexString)}});

    // Entries that name a calculator this version does not know are not shown; one without
    // "appKey" keeps the current calculator and palette.
    if (const auto key = appKeyOf(entry.setupParameter)) {
        setCurrentAppKey(*key);
        applyThemePalette(*key);
    } else if (!currentAppKey()) {
        setShouldOpenCalculatorTab(false); // nothing to open: back to the selection
    }
    // Without a drawer the main content is not rebuilt. The pick, the key and the palette set
    // above stay in place.
    if (!navigationDrawerController()) {
        setShouldOpenCalculatorTab(false);
        return;
    }
    // The function is handed over, not called here: closing the drawer belongs to the completion
    // of the rebuild.
    AppDelegate::rebuildMainContent(*this, closeDrawerAndApplyTheme);
}

void closeDrawerAndApplyTheme(ui::ViewController& history) {
    if (auto drawer = history.navigationDrawerController()) {
        drawer->closeLeftView(0);
    }
    // Runs with or without a drawer, so the colours follow the palette in both cases.
    applyThemeColors();
}

} // namespace quarvel::shell
