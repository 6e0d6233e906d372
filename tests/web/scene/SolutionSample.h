#pragma once

#include "core/KivoStringOutput.h"
#include "presentation/charts/ChartData.h"

#include <array>
#include <memory>
#include <string>

// Sample solutions for the solution screen's browser tests and benchmarks.
namespace quarvel::testscene {

// Step texts in the forms the calculators write: fractions, colours, alignments, sums, text,
// item labels, doubled signs and ".0" endings that the step cell tidies up.
inline constexpr std::array<const char*, 10> kFormulas = {
    "\\frac{3}{4} + \\frac{1}{6} = \\frac{9}{12} + \\frac{2}{12} = "
    "\\color{#ff3b30}{\\frac{11}{12}}",
    "\\begin{eqalign}&1.0x^2 + -1.0x + -6.0 = Ax^2 + Bx + C \\\\& A = 1.0 \\quad B = -1.0 \\quad "
    "C = -6.0 \\end{eqalign}",
    "\\begin{eqalign} x_1 &=  (-1) + \\sqrt{(-4)} \\\\ x_2 &=  (-1) - \\sqrt{(-4)}\\end{eqalign} ",
    "x*(2+-3) = -x",
    "1.0x^2 + 5.0x + 6.0 = (1x + 2)(1x + 3) ",
    "P(X \\leq 3) = \\sum_{k=0}^{3} \\binom{10}{k} \\cdot 0.5^k \\cdot 0.5^{10-k} \\approx "
    "0.171875",
    "\\text{(see above)} \\quad \\log_{2}(8) = 3",
    "II) \\sin(30^\\circ) = 0.5 \\quad III) \\cos(60^\\circ) = 0.5",
    "\\begin{eqalign} ?_1 \\cdot ?_2 = &\\,A \\cdot C \\\\ ?_1 + ?_2 = &\\,B \\end{eqalign}",
    "y = 0x + \\color{#5774f7}{(2.5 - -1)} \\cdot \\left(\\frac{1}{2}\\right)^{2}",
};

// Each calculation numbers its formulas, so every row of a new solution is typeset afresh.
inline SolutionSteps makeSteps(int count, int calculation) {
    const std::string mark = " \\quad [" + std::to_string(calculation) + "]";
    SolutionSteps steps;
    for (int i = 0; i < count; ++i) {
        const std::string title = "Step " + std::to_string(i + 1) + "    Calculate";
        if (i % 7 == 6) {
            steps.push_back({{"title", title}, {"messageString", "There is no solution in ℝ."}});
            continue;
        }
        steps.push_back(
            {{"title", i % 5 == 0 ? title + "#bold" : title},
             {"latexString", kFormulas[static_cast<std::size_t>(i) % kFormulas.size()] + mark}});
    }
    return steps;
}

// Steps lower than the rows' estimate of 100 px, as many calculators write them: a line of
// formula under a title, lines without a title that continue the step above (sums too wide for a
// phone, drawn smaller), and now and then a step with nothing to show.
inline SolutionSteps makeShortSteps(int count, int calculation) {
    SolutionSteps steps;
    for (int i = 0; i < count; ++i) {
        std::string formula =
            "x_{" + std::to_string(i + 1) + "} = " + std::to_string(calculation + i);
        switch (i % 4) {
        case 0:
            steps.push_back({{"title", "Step " + std::to_string(i + 1)}, {"latexString", formula}});
            break;
        case 1:
        case 2:
            for (int term = 1; term <= 12; ++term) {
                formula += " + " + std::to_string(term * 1000);
            }
            steps.push_back({{"latexString", formula}});
            break;
        default:
            steps.push_back({});
        }
    }
    return steps;
}

inline ChartRows makeCharts(int count) {
    ChartRows rows;
    for (int i = 0; i < count; ++i) {
        auto chart = std::make_shared<LineChartData>();
        chart->frameRatio = 1.5;
        chart->chartTitle = "f(x) = 2x + 1";
        chart->dataName = "f(x)";
        chart->chartColorHexCode = "#5774f7";
        chart->startPoint = {-2, -3};
        chart->endPoint = {2, 5};
        chart->markedPoints = {{0, 1}, {-0.5, 0}};
        chart->axisLimit = 6;
        rows.push_back({chart});
    }
    return rows;
}

} // namespace quarvel::testscene
