#pragma once

#include "core/KivoStringOutput.h"
#include "platform/graphics/ImageRendering.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "presentation/AdHandlingViewController.h"
#include "presentation/charts/ChartData.h"
#include "presentation/charts/ChartManager.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// The "Result" page of the main tab container: the steps of the last calculation, its chart
// rows and a row of tutorial videos, with a share button (the whole solution as one image) and a
// help button. Calculators fill it through showSolution.
class SolutionViewController : public AdHandlingViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    static constexpr const char* clearNotification = "ClearCurrentCalculationNotification";
    static constexpr const char* shareEvent = "kivo_tapped_share";
    // The table reaches this far past the page's trailing edge.
    static constexpr double tableTrailingOverhang = 50;

    enum class Section { Steps, Charts, Videos };

    SolutionViewController();
    ~SolutionViewController() override;

    // The sections shown for the current lists, in order.
    std::vector<Section> sections() const;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::FloatingActionButton>& shareButton() const { return shareButton_; }
    const std::shared_ptr<ui::FloatingActionButton>& manualButton() const { return manualButton_; }

    const SolutionSteps& solutionSteps() const { return solutionSteps_; }
    void setSolutionSteps(SolutionSteps steps) { solutionSteps_ = std::move(steps); }
    const ChartRows& chartSteps() const { return chartSteps_; }
    void setChartSteps(ChartRows rows) { chartSteps_ = std::move(rows); }
    const std::optional<std::string>& manualImageName() const { return manualImageName_; }
    void setManualImageName(std::optional<std::string> name) { manualImageName_ = std::move(name); }
    const std::optional<std::map<int, double>>& configuredRowHeight() const {
        return configuredRowHeight_;
    }
    void setConfiguredRowHeight(std::optional<std::map<int, double>> heights) {
        configuredRowHeight_ = std::move(heights);
    }
    const std::vector<std::string>& videoUrlStrings() const { return videoUrlStrings_; }

    // Empties the screen (the clear notification, a calculator switch, a calculator's clear).
    void handleClearAllButton();
    // Logs the share event and starts the capture; returns at once.
    void tappedShareButton();
    void manualButtonPressed();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

    // Table data source and delegate.
    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableCell> cellForRow(ui::TableView&, ui::IndexPath path) override;
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return false; }
    std::optional<double> heightForRow(ui::TableView&, ui::IndexPath path) override;
    void willDisplay(ui::TableView&, ui::TableCell& cell, ui::IndexPath path) override;

private:
    // Builds the chart rows again, for the screen's room and appearance of this moment.
    void reloadChartRows();
    void fitFooter();
    bool chartRowsNeedRebuilding(ChartManager::Room room) const;
    using ImageList = std::shared_ptr<std::vector<graphics::Image>>;

    std::optional<Section> sectionAt(int section) const;
    void shareSolutionImage();
    void presentShareSheet(const ImageList& images);

    std::shared_ptr<ui::TableView> tableView_ = std::make_shared<ui::TableView>();
    std::shared_ptr<ui::FloatingActionButton> shareButton_ =
        std::make_shared<ui::FloatingActionButton>();
    std::shared_ptr<ui::FloatingActionButton> manualButton_ =
        std::make_shared<ui::FloatingActionButton>();
    double bottomBannerInset_ = 0;
    std::optional<std::map<int, double>> configuredRowHeight_;
    std::optional<std::string> manualImageName_;
    SolutionSteps solutionSteps_;
    ChartRows chartSteps_;
    // The room the chart rows were built for: they are built again for another one that changes
    // them.
    ChartManager::Room chartRowsRoom_;
    std::vector<std::string> videoUrlStrings_;
};

} // namespace quarvel
