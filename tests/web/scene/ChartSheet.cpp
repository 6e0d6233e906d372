/*
 * Builds a modal sheet that shows one sample of many chart kinds in a table, with buttons to
 * replay the charts and to close it. sampleRows() makes the data, ChartRowSource turns it into
 * cells and row heights for the table, and ChartSheet owns the source and lays out the view. The
 * source remembers the cells it handed out, which is how the Animate button reaches the charts on
 * screen.
 */
#include "ChartSheet.h"

#include "SceneViews.h"
#include "platform/ui/TableView.h"
#include "presentation/charts/ChartManager.h"
#include "presentation/charts/ChartTableViewCell.h"

#include <cmath>
#include <numbers>

namespace quarvel::testscene {

namespace {

constexpr double pi = std::numbers::pi;
const char* const kAccent = "#00e575";

// Each inner list is one table row. Nine rows come back, and the seventh draws two curves in one
// chart.
ChartRows sampleRows() {
    auto line = std::make_shared<LineChartData>();
    line->chartTitle = "Linear function";
    line->dataName = "y";
    line->chartColorHexCode = kAccent;
    // The line y = x + 1 between x = -10 and x = 10; the marked points are where it crosses the
    // axes.
    line->startPoint = {-10, -9};
    line->endPoint = {10, 11};
    line->markedPoints = {{0, 1}, {-1, 0}};
    line->axisLimit = 10;

    auto steps = std::make_shared<DistributionFunctionChartData>();
    steps->chartTitle = "Distribution function";
    steps->dataName = "F(X)";
    steps->xAxisName = "x";
    steps->chartColorHexCode = kAccent;
    // The values are cumulative: they never fall and end at 1.
    steps->dataSet = {{0, 0.25}, {1, 0.75}, {2, 1}};
    steps->places = 1; // its tooltip shows 0.25 as 0.3
    // Copies the finished object, so title, names, colour and places carry over and the changes
    // below leave the first chart alone.
    auto typeset = std::make_shared<DistributionFunctionChartData>(*steps);
    typeset->dataSet = {{0, 0.25}, {1, 1}};
    typeset->isPresentationView = true;
    typeset->frameRatio = 5.0;

    auto histogram = std::make_shared<HistogramChartData>();
    histogram->chartTitle = "Histogram";
    histogram->dataName = "P(X=k)";
    histogram->xAxisName = "k";
    // Two colour groups share one distribution; their four probabilities add up to 1.
    histogram->dataSetWithColorTheme = {{kAccent, {{0, 0.125}, {1, 0.375}}, "k ≤ 1"},
                                        {"#8cb3ff", {{2, 0.375}, {3, 0.125}}, "k > 1"}};

    auto sine = std::make_shared<TrigonometricChartData>();
    // Twice the period length set below, so two full waves fit.
    sine->lengthOfGraph = 4 * pi;
    sine->offset = -pi / 2;
    sine->periodLength = 2 * pi;
    sine->amplitude = 1;
    sine->type = TrigonometricType::sin;
    auto tangent = std::make_shared<TrigonometricChartData>(*sine);
    tangent->type = TrigonometricType::tan;

    auto curve = std::make_shared<CommonSplineChartData>();
    curve->chartTitle = "Exp";
    curve->dataName = "Exp";
    curve->chartColorHexCode = "#123456";
    auto inverse = std::make_shared<CommonSplineChartData>(*curve);
    inverse->dataName = "Inverse function";
    inverse->chartColorHexCode = "#FF4442";
    // Gives 41 points from x = -2 to 2. Counting in whole numbers keeps rounding errors from
    // building up over the steps. The inverse gets the same points with their coordinates swapped:
    // x = 0 yields (0, 1) and (1, 0).
    for (int i = -20; i <= 20; ++i) {
        const double x = i / 10.0;
        curve->dataSet.push_back({x, std::exp(x)});
        inverse->dataSet.push_back({std::exp(x), x});
    }

    auto tree = std::make_shared<BernoulliDistributionTreeChartData>();
    tree->chartTitle = "Probability Tree";
    tree->chartColorHexCode = kAccent;
    tree->probabilityOfSuccess = 0.5;
    tree->hits = 1;
    tree->trials = 3;

    // 400 degrees is a full turn plus 40, which places the angle in the first quadrant; the second
    // argument is the same 400 degrees in radians.
    auto unitCircle =
        std::make_shared<UnitCircleChartData>(400, 400 * pi / 180, 40, 1, Quadrant::first);

    return {{line},    {steps},          {typeset}, {histogram}, {sine},
            {tangent}, {curve, inverse}, {tree},    {unitCircle}};
}

class ChartRowSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Cells are configured against this view's width of 360. heightForRow() uses the same number,
    // and the two must change together or the charts will not match their rows.
    ChartRowSource() { reference_->setFrame(ui::makeRect(0, 0, 360, 0)); }
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(rows_.size()); }
    std::shared_ptr<ui::TableCell> cellForRow(ui::TableView&, ui::IndexPath path) override {
        // Makes a new cell for every request instead of reusing one, so a cell never carries over
        // the chart of another row.
        auto cell = std::make_shared<ChartTableViewCell>();
        cell->configure(rows_.at(static_cast<std::size_t>(path.row)), *reference_);
        cell->setAccessibilityIdentifier("chartRow" + std::to_string(path.row));
        cells_.push_back(cell);
        return cell;
    }
    std::optional<double> heightForRow(ui::TableView&, ui::IndexPath path) override {
        return ChartManager::rowHeight({360, 0}, rows_.at(static_cast<std::size_t>(path.row)));
    }
    void refresh() {
        for (const auto& cell : cells_) {
            // Only weak references are kept, so the list does not hold cells alive; those that are
            // gone are skipped here.
            if (auto shown = cell.lock()) {
                ChartManager::refreshChart(*shown);
            }
        }
    }

private:
    ChartRows rows_ = sampleRows();
    std::shared_ptr<ui::View> reference_ = std::make_shared<ui::View>();
    std::vector<std::weak_ptr<ChartTableViewCell>> cells_;
};

class ChartSheet : public ui::ViewController {
protected:
    void loadView() override {
        auto stack = makeStack(ui::Axis::Vertical, 8);
        setView(stack);
        auto buttons = makeStack(ui::Axis::Horizontal);
        buttons->addArrangedSubview(makeButton("Animate", [this] { rows_->refresh(); }));
        buttons->addArrangedSubview(makeButton("Close", [this] { dismiss(true); }));
        stack->addArrangedSubview(buttons);

        auto table = std::make_shared<ui::TableView>();
        table->setAccessibilityIdentifier("charts");
        table->setDataSource(rows_);
        table->setDelegate(rows_);
        // Comes after the data source and delegate are set, so that the first load already finds
        // rows and heights.
        table->reloadData();
        stack->addArrangedSubview(table);
    }

private:
    // Created together with the sheet and owned by it, so the Animate button can use it without a
    // null check.
    std::shared_ptr<ChartRowSource> rows_ = std::make_shared<ChartRowSource>();
};

} // namespace

std::shared_ptr<ui::ViewController> makeChartSheet() {
    auto sheet = std::make_shared<ChartSheet>();
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    return sheet;
}

} // namespace quarvel::testscene
