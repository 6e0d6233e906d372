// Building the largest charts the calculators ask for, as the solution screen shows them: the
// factory's view and what the display sends of it (the chart option, the drawn SVG).
#include "presentation/charts/ChartManager.h"
#include "presentation/charts/SplineChartView.h"
#include "presentation/charts/TreeChartView.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

namespace {

using namespace quarvel;

std::shared_ptr<ui::View> screen() {
    auto view = std::make_shared<ui::View>();
    view->setFrame(ui::makeRect(0, 0, 390, 844));
    return view;
}

// The binomial distribution's histogram for n = 200: 201 bars in two coloured series.
void BM_HistogramOf201Bars(benchmark::State& state) {
    auto data = std::make_shared<HistogramChartData>();
    data->chartTitle = "Histogram";
    data->dataName = "P(200; 0.5; X=k)";
    data->xAxisName = "k";
    data->dataSetWithColorTheme = {{"#00e575", {}}, {"#8cb3ff", {}}};
    for (int k = 0; k <= 200; ++k) {
        const double p = std::exp(std::lgamma(201) - std::lgamma(k + 1) - std::lgamma(201 - k) -
                                  200 * std::log(2.0));
        data->dataSetWithColorTheme[k <= 90 ? 0 : 1].dataValues.push_back({static_cast<double>(k), p});
    }
    const auto reference = screen();
    for (auto _ : state) {
        const auto view = ChartManager::makeChartView(data, *reference);
        for (const auto& sub : view->subviews()) {
            if (const auto* chartView = dynamic_cast<const ui::ChartView*>(sub.get())) {
                benchmark::DoNotOptimize(chartView->chart().echartsOptionText());
            }
        }
    }
}
BENCHMARK(BM_HistogramOf201Bars)->Unit(benchmark::kMicrosecond);

// The Bernoulli formula's tree for n = 10: 2047 nodes, drawn and written as SVG.
void BM_ProbabilityTreeOf10Levels(benchmark::State& state) {
    auto data = std::make_shared<BernoulliDistributionTreeChartData>();
    data->chartTitle = "Probability Tree";
    data->probabilityOfSuccess = 1.0 / 3;
    data->hits = 5;
    data->trials = 10;
    const auto reference = screen();
    for (auto _ : state) {
        const auto container = ChartManager::makeChartView(data, *reference);
        const auto& tree = container->subviews().at(0)->subviews().at(0);
        const auto* drawing = dynamic_cast<const TreeChartView*>(tree.get());
        benchmark::DoNotOptimize(drawing->displayList().svg());
    }
}
BENCHMARK(BM_ProbabilityTreeOf10Levels)->Unit(benchmark::kMillisecond);

// The finest sampling: the tangent of the sine-cosine-tangent calculator, 4051 points.
void BM_TangentGraph(benchmark::State& state) {
    auto data = std::make_shared<TrigonometricChartData>();
    data->lengthOfGraph = 4 * std::numbers::pi;
    data->offset = -std::numbers::pi / 2;
    data->periodLength = 2 * std::numbers::pi;
    data->amplitude = 1;
    data->type = TrigonometricType::tan;
    const auto reference = screen();
    for (auto _ : state) {
        const auto view = std::dynamic_pointer_cast<SplineChartView>(
            ChartManager::makeChartView(data, *reference));
        benchmark::DoNotOptimize(view->chartView()->chart().echartsOptionText());
    }
}
BENCHMARK(BM_TangentGraph)->Unit(benchmark::kMicrosecond);

} // namespace
