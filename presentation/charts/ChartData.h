#pragma once

#include "core/Quadrant.h"
#include "core/TrigonometricType.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarvel {

// Plain descriptions of the charts a calculator shows on the solution screen. A model fills one
// field by field; the solution screen keeps it until the next calculation and the chart views
// only read it. Descriptions are shared (the model and the screen hold the same object), and the
// chart factory picks the view by the subclass.
class ChartData {
public:
    virtual ~ChartData() = default;

    // Width divided by height of the chart's row.
    double frameRatio = 1.0;
    // The decimal places the calculator's steps write numbers with: the chart writes its own
    // numbers (tooltips) by the same rule.
    int places = 10;

protected:
    ChartData() = default;
    ChartData(const ChartData&) = default;
    ChartData& operator=(const ChartData&) = default;
};

using ChartDataPointer = std::shared_ptr<ChartData>;
// One table row of the chart section, and the list of rows a calculation hands over.
using ChartRow = std::vector<ChartDataPointer>;
using ChartRows = std::vector<ChartRow>;
// Points as lists of numbers, (x, y) as a rule.
using ChartPoints = std::vector<std::vector<double>>;

// A straight segment with marked points (linear functions).
class LineChartData : public ChartData {
public:
    std::string chartTitle;
    std::string dataName; // the line and the y-axis title
    std::string chartColorHexCode;
    std::vector<double> startPoint;
    std::vector<double> endPoint;
    ChartPoints markedPoints;
    double axisLimit = 0; // both axes run from -|axisLimit| to |axisLimit|
};

// One angle on the animated unit circle.
class UnitCircleChartData : public ChartData {
public:
    UnitCircleChartData() { frameRatio = 2.0; }
    UnitCircleChartData(double alphaDegrees, double radians, double remainingAngle, int fullTurns,
                        Quadrant angleQuadrant)
        : alpha(alphaDegrees), b(radians), angle(remainingAngle), fullCircles(fullTurns),
          quadrant(angleQuadrant) {
        frameRatio = 2.0;
    }

    std::optional<double> alpha; // degrees, as entered
    std::optional<double> b;     // radians; its sign is the direction of turning
    std::optional<double> angle; // degrees left after the full turns
    std::optional<int> fullCircles;
    std::optional<Quadrant> quadrant;
};

// The graph of amplitude · f(2π / periodLength · x) for f = sin, cos or tan.
class TrigonometricChartData : public ChartData {
public:
    std::optional<double> lengthOfGraph; // radians sampled beyond the offset
    double offset = 0;                   // x of the first sample
    double periodLength = 0;
    double amplitude = 0;
    std::optional<TrigonometricType> type;
    std::string functionName; // the graphed function, "f(x) = 2·sin(0.5x)"; empty: "sin(x)" ...
};

// One curve given by points; several in a row are drawn as one chart.
class CommonSplineChartData : public ChartData {
public:
    std::string chartTitle;
    std::string dataName;
    std::string chartColorHexCode;
    ChartPoints dataSet;
    std::optional<double> lengthOfGraph;
};

// One coloured series of a histogram.
struct HistogramSeriesData {
    HistogramSeriesData() = default;
    HistogramSeriesData(std::string color, ChartPoints values, std::string seriesName = {})
        : hexColor(std::move(color)), dataValues(std::move(values)), name(std::move(seriesName)) {}

    std::string hexColor;
    ChartPoints dataValues;
    std::string name; // the bars this series holds; empty: the chart's dataName
};

// A probability histogram with one or more coloured series.
class HistogramChartData : public ChartData {
public:
    std::string chartTitle;
    std::string dataName; // a series without a name of its own and the y-axis title
    std::string xAxisName;
    std::vector<HistogramSeriesData> dataSetWithColorTheme;
};

// A cumulative distribution function, as a step chart or as a typeset formula.
class DistributionFunctionChartData : public ChartData {
public:
    std::string chartTitle;
    std::string dataName;
    std::string xAxisName;
    std::string chartColorHexCode;
    ChartPoints dataSet; // (x, F(x)), x ascending
    bool isPresentationView = false;
    bool isConverse = false; // falls from 1 to 0
};

// The probability tree of a Bernoulli chain.
class BernoulliDistributionTreeChartData : public ChartData {
public:
    std::string chartTitle;
    std::string chartColorHexCode;
    double probabilityOfSuccess = 0;
    int hits = 0;
    int trials = 0;
};

// Set while the solution is captured as an image: animated charts then show their final state
// at once. Main thread only.
bool isCapturingSolution();
void setCapturingSolution(bool capturing);

} // namespace quarvel
