#include "presentation/SolutionViewController.h"

#include "core/LocalizedString.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ToolbarController.h"
#include "presentation/ColorManager.h"
#include "presentation/ScreenUtilities.h"
#include "presentation/ShellServices.h"
#include "presentation/SolutionStepTableViewCell.h"
#include "presentation/VideoCollectionTableViewCell.h"
#include "presentation/charts/ChartManager.h"
#include "presentation/charts/ChartTableViewCell.h"

#include <algorithm>

namespace quarvel {

namespace {

// Position of the two floating buttons: the trailing edge and the space between them.
constexpr double kButtonSize = 56;
constexpr double kButtonMargin = 16;
// The blank footer below the last row, as a share of the table's height.
constexpr double kFooterShare = 0.25;
constexpr double kChartRefreshDelay = 0.5;

} // namespace

SolutionViewController::SolutionViewController() {
    tableView_->setAccessibilityIdentifier("solutionTable");
    shareButton_->setAccessibilityIdentifier("shareButton");
    manualButton_->setAccessibilityIdentifier("manualButton");
    manualButton_->setImage(ui::ImageName::symbol("questionmark"));
    // The palette's accent colours both buttons when the page is restyled.
    shareButton_->setTag(ColorManager::kTagAccent);
    manualButton_->setTag(ColorManager::kTagAccent);
    // The tab item exists before the page is first shown; it stays disabled until steps exist.
    setUpTabItem(*this, platform::Strings::shared().localized("Result"), false);
}

SolutionViewController::~SolutionViewController() {
    platform::NotificationCenter::shared().removeObserver(this);
}

std::vector<SolutionViewController::Section> SolutionViewController::sections() const {
    std::vector<Section> result{Section::Steps};
    if (!chartSteps_.empty()) {
        result.push_back(Section::Charts);
    }
    if (!solutionSteps_.empty() && !videoUrlStrings_.empty()) {
        result.push_back(Section::Videos);
    }
    return result;
}

std::optional<SolutionViewController::Section>
SolutionViewController::sectionAt(int section) const {
    const auto all = sections();
    if (section < 0 || section >= static_cast<int>(all.size())) {
        return std::nullopt;
    }
    return all[static_cast<std::size_t>(section)];
}

void SolutionViewController::viewDidLoad() {
    AdHandlingViewController::viewDidLoad();
    auto& root = *view();
    root.setClipsToBounds(true);
    root.addSubview(tableView_);
    root.addSubview(manualButton_);
    root.addSubview(shareButton_);

    const auto self = shared_from_this();
    // The screen is its own data source and delegate; the table only borrows it.
    const std::shared_ptr<ui::TableViewDataSource> source(self, this);
    const std::shared_ptr<ui::TableViewDelegate> delegate(self, this);
    tableView_->setDataSource(source);
    tableView_->setDelegate(delegate);
    tableView_->setAllowsSelection(false);
    tableView_->registerCell(ChartTableViewCell::cellIdentifier,
                             [] { return std::make_shared<ChartTableViewCell>(); });
    tableView_->registerCell(VideoCollectionTableViewCell::cellIdentifier,
                             [] { return VideoCollectionTableViewCell::make(); });
    tableView_->registerCell(SolutionStepTableViewCell::cellIdentifier,
                             [] { return std::make_shared<SolutionStepTableViewCell>(); });

    shareButton_->setImage(ui::ImageName::symbol("square.and.arrow.up"));
    const std::weak_ptr<ViewController> weak = self;
    const auto onTap = [weak](void (SolutionViewController::*action)()) {
        return [weak, action](ui::Control&) {
            if (const auto screen =
                    std::dynamic_pointer_cast<SolutionViewController>(weak.lock())) {
                ((*screen).*action)();
            }
        };
    };
    shareButton_->addAction(ui::ControlEvent::TouchUpInside,
                            onTap(&SolutionViewController::tappedShareButton));
    manualButton_->addAction(ui::ControlEvent::TouchUpInside,
                             onTap(&SolutionViewController::manualButtonPressed));

    setUpTabItem(*this, platform::Strings::shared().localized("Result"), !solutionSteps_.empty());

    platform::NotificationCenter::shared().addObserver(
        this, clearNotification, [weak](const platform::Notification&) {
            if (const auto screen =
                    std::dynamic_pointer_cast<SolutionViewController>(weak.lock())) {
                screen->handleClearAllButton();
            }
        });
    // The table reaches past the trailing edge (see viewDidLayoutSubviews).
    layoutViewIfNeeded();
}

// The table overhangs the page's trailing edge, which the page clips: its scroll bar stays out
// of sight and a formula's strip can scroll past the visible edge.
void SolutionViewController::viewDidLayoutSubviews() {
    AdHandlingViewController::viewDidLayoutSubviews();
    const auto frame = view()->frame();
    if (!frame) {
        return;
    }
    const double width = frame->width();
    const double height = frame->height();
    tableView_->setFrame(ui::makeRect(0, 0, width + tableTrailingOverhang, height));
    const double x = width - kButtonSize - kButtonMargin;
    const double shareY = height - bottomBannerInset_ - kButtonSize - kButtonMargin;
    shareButton_->setFrame(ui::makeRect(x, shareY, kButtonSize, kButtonSize));
    manualButton_->setFrame(
        ui::makeRect(x, shareY - kButtonSize - kButtonMargin, kButtonSize, kButtonSize));
    fitFooter();
    // A chart is built for the screen's width and the height in sight: one built for another
    // width would stand out of its card or leave it half empty, one built for a taller screen
    // would not be seen whole.
    if (chartRowsRoom_.width > 0 && chartRowsNeedRebuilding(ChartManager::roomOf(*view()))) {
        reloadChartRows();
    }
}

bool SolutionViewController::chartRowsNeedRebuilding(ChartManager::Room room) const {
    if (room.width != chartRowsRoom_.width) {
        return true;
    }
    if (room.height == chartRowsRoom_.height) {
        return false;
    }
    // Only rows limited by the height in sight, before or now, change with it.
    return std::any_of(chartSteps_.begin(), chartSteps_.end(), [&](const ChartRow& row) {
        return ChartManager::rowHeight(room, row) != ChartManager::rowHeight(chartRowsRoom_, row);
    });
}

void SolutionViewController::reloadChartRows() {
    const auto all = sections();
    const auto charts = std::find(all.begin(), all.end(), Section::Charts);
    if (charts == all.end()) {
        return;
    }
    const int section = static_cast<int>(charts - all.begin());
    std::vector<ui::IndexPath> paths;
    for (int row = 0; row < tableView_->numberOfRows(section); ++row) {
        paths.push_back({section, row});
    }
    tableView_->reloadRows(paths);
}

// A chart is built with the colours of one appearance (they read on its background): the rows are
// built again in the other one.
void SolutionViewController::traitCollectionDidChange(const ui::TraitCollection& previous) {
    AdHandlingViewController::traitCollectionDidChange(previous);
    if (previous.isDark() != traitCollection().isDark() && isViewLoaded()) {
        reloadChartRows();
    }
}

// The blank room below the last row follows the table's height, which the first appearance
// does not know yet and a turned or resized window changes.
void SolutionViewController::fitFooter() {
    const auto footer = tableView_->tableFooterView();
    if (!footer) {
        return;
    }
    const double height = kFooterShare * tableView_->bounds().height();
    const auto frame = footer->frame();
    if (frame && frame->height() == height) {
        return;
    }
    footer->setFrame(ui::makeRect(0, 0, 0, height));
    tableView_->setTableFooterView(footer); // counts its new height in
}

void SolutionViewController::viewWillAppear(bool animated) {
    AdHandlingViewController::viewWillAppear(animated);
    ColorManager::restyleSubviews(*view());
    manualButton_->setHidden(!manualImageName_ || manualImageName_->empty());
    shareButton_->setHidden(solutionSteps_.empty());
    setTabItemEnabled(*this, !solutionSteps_.empty());

    const auto key = currentAppKey();
    const auto& videoLinks = shellHooks().videoTutorialUrls;
    videoUrlStrings_ = key && videoLinks ? videoLinks(*key) : std::vector<std::string>{};

    auto footer = std::make_shared<ui::View>();
    footer->setFrame(ui::makeRect(0, 0, 0, kFooterShare * tableView_->bounds().height()));
    tableView_->setTableFooterView(std::move(footer));
    tableView_->reloadData();

    if (const auto& banner = bannerView()) {
        banner->setHidden(true);
    }
    bottomBannerInset_ = bottomSafeAreaInset();
    layoutViewIfNeeded();

    if (const auto toolbar = toolbarController()) {
        toolbar->toolbar().setTitle(key ? localizedTitle(*key) : std::string());
    }
}

int SolutionViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(sections().size());
}

int SolutionViewController::numberOfRows(ui::TableView&, int section) {
    switch (sectionAt(section).value_or(Section::Videos)) {
    case Section::Steps:
        return static_cast<int>(solutionSteps_.size());
    case Section::Charts:
        return static_cast<int>(chartSteps_.size());
    case Section::Videos:
        return sectionAt(section) ? 1 : 0;
    }
    return 0;
}

std::shared_ptr<ui::TableCell> SolutionViewController::cellForRow(ui::TableView& table,
                                                                  ui::IndexPath path) {
    const auto section = sectionAt(path.section);
    const auto row = static_cast<std::size_t>(path.row);
    if (section == Section::Steps && row < solutionSteps_.size()) {
        auto cell = std::dynamic_pointer_cast<SolutionStepTableViewCell>(
            table.dequeueReusableCell(SolutionStepTableViewCell::cellIdentifier));
        if (cell) {
            const auto& step = solutionSteps_[row];
            const auto title = step.find(std::string(solutionStepKey::title));
            cell->setStepTitle(title != step.end() ? title->second : std::string());
            cell->setStepContent(step);
        }
        return cell;
    }
    if (section == Section::Charts && row < chartSteps_.size()) {
        auto cell = std::dynamic_pointer_cast<ChartTableViewCell>(
            table.dequeueReusableCell(ChartTableViewCell::cellIdentifier));
        if (cell) {
            cell->setBackgroundColor(ui::Color::clear());
            cell->configure(chartSteps_[row], *view());
            chartRowsRoom_ = ChartManager::roomOf(*view());
        }
        return cell;
    }
    if (section == Section::Videos) {
        auto cell = std::dynamic_pointer_cast<VideoCollectionTableViewCell>(
            table.dequeueReusableCell(VideoCollectionTableViewCell::cellIdentifier));
        if (cell) {
            cell->setVideoUrlStringArray(videoUrlStrings_);
            cell->videoCollectionView()->reloadData();
        }
        return cell;
    }
    return nullptr;
}

std::optional<double> SolutionViewController::heightForRow(ui::TableView&, ui::IndexPath path) {
    const auto row = static_cast<std::size_t>(path.row);
    switch (sectionAt(path.section).value_or(Section::Steps)) {
    case Section::Steps:
        if (configuredRowHeight_) {
            if (const auto found = configuredRowHeight_->find(path.row);
                found != configuredRowHeight_->end()) {
                return found->second;
            }
        }
        return std::nullopt;
    case Section::Charts:
        if (row < chartSteps_.size()) {
            return ChartManager::rowHeight(ChartManager::roomOf(*view()), chartSteps_[row]);
        }
        return std::nullopt;
    case Section::Videos:
        return VideoCollectionTableViewCell::rowHeight();
    }
    return std::nullopt;
}

void SolutionViewController::willDisplay(ui::TableView&, ui::TableCell& cell, ui::IndexPath path) {
    if (sectionAt(path.section) != Section::Charts || chartSteps_.empty()) {
        return;
    }
    auto chartCell = std::dynamic_pointer_cast<ChartTableViewCell>(cell.shared_from_this());
    if (!chartCell) {
        return;
    }
    // The scheduled refresh keeps the cell alive until it runs (a unit circle starts turning).
    platform::RunLoop::main().asyncAfter(kChartRefreshDelay,
                                         [chartCell] { ChartManager::refreshChart(*chartCell); });
}

void SolutionViewController::handleClearAllButton() {
    if (tableView_->numberOfRows(0) > 0) {
        tableView_->scrollToRow({0, 0}, ui::ScrollPosition::Top);
    }
    solutionSteps_.clear();
    tableView_->reloadData();
    chartSteps_.clear();
    setTabItemEnabled(*this, false);
    manualImageName_.reset();
    tableView_->setTableFooterView(nullptr);
    tableView_->reloadData();
}

} // namespace quarvel
