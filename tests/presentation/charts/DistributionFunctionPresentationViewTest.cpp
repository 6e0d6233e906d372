/*
 * Checks the typeset form of a distribution function with three cases, first on a view made
 * directly from a probability, then on one made by the chart factory from chart data. The labels
 * are compared as LaTeX text, so a change in number format or spacing shows up here.
 */
#include "presentation/charts/DistributionFunctionPresentationView.h"

#include "presentation/charts/ChartManager.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// Labels 1 to 3 hold the values and 4 to 6 their conditions in the same order, so label 2 with the
// probability belongs to label 5.
TEST(DistributionFunctionPresentationViewTest, TypesetsThreeCases) {
    struct Case {
        double q;
        const char* middle;
        const char* left;
    };
    // A probability that is not 0 never reads as 0; a rounded one stands after "\approx".
    const Case cases[] = {{0.25, "0.25;", "F(X) = "},
                          {9.0 / 16, "0.5625;", "F(X) = "},
                          {1.0 / 3, "0.3333333333;", "F(X) \\approx "},
                          {0, "0;", "F(X) = "},
                          {1e-12, "1 \\cdot 10^{-12};", "F(X) = "}};
    // 9/16 is 0.5625 in full and keeps "=", while 1/3 is cut after ten places and needs "\approx".
    for (const auto& c : cases) {
        const auto view =
            DistributionFunctionPresentationView::make(ui::makeRect(20, 4, 360, 72), c.q);
        EXPECT_EQ(view->labelLeft()->latex(), c.left) << c.q;
        EXPECT_EQ(view->labelMid()->latex(), "\\{");
        EXPECT_EQ(view->labelMid()->fontSize(), 46);
        EXPECT_EQ(view->label(1)->latex(), "0;");
        EXPECT_EQ(view->label(2)->latex(), c.middle) << c.q;
        EXPECT_EQ(view->label(3)->latex(), "1;");
        EXPECT_EQ(view->label(4)->latex(), "\\quad x<0");
        EXPECT_EQ(view->label(5)->latex(), "\\quad 0 \\le x < 1");
        EXPECT_EQ(view->label(6)->latex(), "\\quad 1 \\le x");
        EXPECT_EQ(view->contentView()->frame(), ui::makeRect(0, 0, 360, 72));
        EXPECT_EQ(view->layer().style.shadowOpacity, 0);
    }
}

// The expected frame follows from the screen: 400 less 20 on each side is 360, and 360 divided by
// the frame ratio 5 is 72.
TEST(DistributionFunctionPresentationViewTest, FactoryTakesTheLastNumberOfTheFirstPoint) {
    auto screen = std::make_shared<ui::View>();
    screen->setFrame(ui::makeRect(0, 0, 400, 800));
    auto data = std::make_shared<DistributionFunctionChartData>();
    data->isPresentationView = true;
    data->frameRatio = 5.0;
    data->dataSet = {{0, 0.75}, {1, 1}};
    const auto view = std::dynamic_pointer_cast<DistributionFunctionPresentationView>(
        ChartManager::makeChartView(data, *screen));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->frame(), ui::makeRect(20, 4, 360, 72));
    EXPECT_EQ(view->label(2)->latex(), "0.75;");
    // Two kinds of empty data give no view: a list without points, and a list whose first point
    // has no numbers.
    for (const ChartPoints& empty : {ChartPoints{}, ChartPoints{{}}}) {
        data->dataSet = empty;
        EXPECT_FALSE(ChartManager::makeChartView(data, *screen));
    }
}

} // namespace
} // namespace quarvel
