#include "../PresentationTestSupport.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/Palette.h"
#include "presentation/charts/ChartColors.h"
#include "presentation/charts/ChartManager.h"
#include "presentation/charts/TreeChartView.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

struct Drawn {
    std::vector<std::pair<graphics::Rect, graphics::Color>> circles;
    std::vector<graphics::TextItem> texts;
    // Where each circle and text lands in the view, its transform applied.
    std::vector<graphics::Rect> boxes;
};

graphics::Rect boxOf(const graphics::Rect& rect, const graphics::AffineTransform& transform) {
    const graphics::Point corners[] = {
        transform.apply({rect.minX(), rect.minY()}), transform.apply({rect.maxX(), rect.minY()}),
        transform.apply({rect.minX(), rect.maxY()}), transform.apply({rect.maxX(), rect.maxY()})};
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const auto& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return graphics::Rect::make(left, top, right - left, bottom - top);
}

void collect(const std::vector<graphics::DisplayItem>& items, Drawn& drawn) {
    for (const auto& item : items) {
        if (const auto* path = std::get_if<graphics::PathItem>(&item.content)) {
            for (const auto& element : path->path.elements()) {
                if (const auto* ellipse = std::get_if<graphics::Path::Ellipse>(&element)) {
                    drawn.circles.emplace_back(ellipse->rect, path->stroke->color);
                    drawn.boxes.push_back(boxOf(ellipse->rect, path->transform));
                }
            }
        } else if (const auto* text = std::get_if<graphics::TextItem>(&item.content)) {
            drawn.texts.push_back(*text);
            // A text laid out in a wider rectangle takes only its own width of it.
            const graphics::Size size = graphics::measureText(text->text, text->font);
            drawn.boxes.push_back(
                boxOf(graphics::Rect{text->rect.origin,
                                     {std::min(text->rect.width(), size.width), size.height}},
                      text->transform));
        } else if (const auto* group = std::get_if<graphics::GroupItem>(&item.content)) {
            collect(group->items, drawn);
        }
    }
}

class TreeChartTest : public testsupport::PresentationFixture {
protected:
    std::shared_ptr<ui::View> makeTree(int trials, int hits, double p) {
        BernoulliDistributionTreeChartData data;
        data.chartTitle = "Probability Tree";
        data.probabilityOfSuccess = p;
        data.hits = hits;
        data.trials = trials;
        return TreeChartManager::makeTreeChart(data, ui::makeRect(20, 20, 360, 360));
    }
    static std::shared_ptr<TreeChartView> treeIn(const std::shared_ptr<ui::View>& container) {
        auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(container->subviews().at(0));
        return std::dynamic_pointer_cast<TreeChartView>(scroll->subviews().at(0));
    }
    static Drawn drawnBy(const TreeChartView& tree) {
        Drawn drawn;
        collect(tree.displayList().items(), drawn);
        return drawn;
    }
    static bool highlighted(const graphics::Color& color) {
        return color == chartTextColor(palette::c4());
    }
};

TEST_F(TreeChartTest, TwoStagesOneHit) {
    const auto container = makeTree(2, 1, 0.5);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->frame(), ui::makeRect(20, 20, 360, 360));
    EXPECT_GT(container->layer().style.shadowOpacity, 0);
    const auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(container->subviews().at(0));
    ASSERT_TRUE(scroll);
    const auto title = std::dynamic_pointer_cast<ui::Label>(container->subviews().at(1));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Probability Tree");
    EXPECT_EQ(title->frame()->origin, (ui::Point{20, 12}));

    // The 332 x 260 drawing fits the card whole: its inked part stands in the card's middle.
    const auto tree = treeIn(container);
    ASSERT_TRUE(tree && tree->shown);
    EXPECT_EQ(tree->shown->drawingSize, (graphics::Size{332, 260}));
    EXPECT_EQ(tree->shown->scale, 1);
    EXPECT_DOUBLE_EQ(tree->frame()->midX(), 180);
    EXPECT_EQ(scroll->contentSize(), (ui::Size{360, tree->frame()->height()}));
    const Drawn drawn = drawnBy(*tree);
    ASSERT_EQ(drawn.circles.size(), 7U);
    struct Leaf {
        double x;
        bool highlighted;
        const char* text;
    };
    const Leaf leaves[] = {{116.5, false, "25%   00"},
                           {149.5, true, "25%   01"},
                           {182.5, true, "25%   10"},
                           {215.5, false, "25%   11"}};
    std::vector<std::pair<graphics::Rect, graphics::Color>> leafCircles;
    for (const auto& circle : drawn.circles) {
        if (circle.first.minY() == 160) {
            leafCircles.push_back(circle);
        }
    }
    ASSERT_EQ(leafCircles.size(), 4U);
    std::sort(leafCircles.begin(), leafCircles.end(),
              [](const auto& l, const auto& r) { return l.first.minX() < r.first.minX(); });
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(leafCircles[i].first.midX(), leaves[i].x);
        EXPECT_EQ(highlighted(leafCircles[i].second), leaves[i].highlighted) << leaves[i].text;
        EXPECT_TRUE(std::any_of(drawn.texts.begin(), drawn.texts.end(), [&](const auto& t) {
            return t.text == leaves[i].text;
        })) << leaves[i].text;
    }
    // the branch probabilities: success right of the root, failure left of it
    const auto success = std::find_if(drawn.texts.begin(), drawn.texts.end(),
                                      [](const auto& t) { return t.rect.minY() == 80; });
    ASSERT_NE(success, drawn.texts.end());
    EXPECT_EQ(success->text, "0.5");
    EXPECT_DOUBLE_EQ(success->rect.minX(), 166 + 332.0 / 8);
}

TEST_F(TreeChartTest, LeavesStandEvenlySpacedOnTheLastLevel) {
    for (const int trials : {1, 3, 10}) {
        const auto tree = treeIn(makeTree(trials, 0, 0.5));
        EXPECT_EQ(tree->shown->drawingSize, TreeChartManager::treeSize(trials));
        std::vector<double> leafCentres;
        for (const auto& [rect, color] : drawnBy(*tree).circles) {
            if (rect.minY() == 60 + 50.0 * trials) {
                leafCentres.push_back(rect.midX());
            }
        }
        const std::size_t leaves = std::size_t{1} << trials;
        ASSERT_EQ(leafCentres.size(), leaves) << trials;
        std::sort(leafCentres.begin(), leafCentres.end());
        for (std::size_t i = 0; i < leaves; ++i) {
            EXPECT_DOUBLE_EQ(leafCentres[i], 116.5 + 33.0 * static_cast<double>(i)) << trials;
        }
    }
}

TEST_F(TreeChartTest, HighlightsThePathsWithExactlyKSuccesses) {
    struct Case {
        int trials;
        int hits;
        std::size_t highlightedCircles;
    };
    const Case cases[] = {
        {3, 0, 4},  // root and 0, 00, 000
        {3, 3, 4},  // root and 1, 11, 111
        {2, 1, 5},  // root, 0, 1, 01, 10
        {3, 4, 1},  // too many hits: the root alone
        {3, -1, 1}, // too few
        {3, 1000000000, 1}, {3, -2147483647 - 1, 1},
    };
    for (const auto& c : cases) {
        const Drawn drawn = drawnBy(*treeIn(makeTree(c.trials, c.hits, 0.5)));
        const auto count = static_cast<std::size_t>(
            std::count_if(drawn.circles.begin(), drawn.circles.end(),
                          [](const auto& circle) { return highlighted(circle.second); }));
        EXPECT_EQ(count, c.highlightedCircles) << c.trials << " " << c.hits;
    }
}

TEST_F(TreeChartTest, NoStagesIsTheRootAlone) {
    const auto tree = treeIn(makeTree(0, 0, 0.5));
    EXPECT_EQ(tree->shown->drawingSize, (graphics::Size{233, 140}));
    const Drawn drawn = drawnBy(*tree);
    ASSERT_EQ(drawn.circles.size(), 1U);
    EXPECT_TRUE(highlighted(drawn.circles[0].second));
    EXPECT_TRUE(std::any_of(drawn.texts.begin(), drawn.texts.end(),
                            [](const auto& t) { return t.text == "100%   "; }));
}

TEST_F(TreeChartTest, LeafProductsUseTheWrittenProbabilities) {
    const auto tree = treeIn(makeTree(1, 1, 1.0 / 3));
    EXPECT_EQ(tree->probabilitySuccess, "0.333333");
    EXPECT_EQ(tree->probabilityFailure, "0.666667");
    const Drawn drawn = drawnBy(*tree);
    std::vector<std::string> texts;
    for (const auto& text : drawn.texts) {
        texts.push_back(text.text);
    }
    for (const char* expected : {"0.333333", "0.666667", "66.67%   0", "33.33%   1"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    }
}

TEST_F(TreeChartTest, NodeValuesAreReadableInDarkMode) {
    setDark(true);
    const Drawn drawn = drawnBy(*treeIn(makeTree(1, 1, 0.5)));
    const auto value = std::find_if(drawn.texts.begin(), drawn.texts.end(),
                                    [](const auto& t) { return t.text == "1"; });
    ASSERT_NE(value, drawn.texts.end());
    EXPECT_EQ(value->color, primaryTextColor());
    EXPECT_NE(value->color, graphics::Color::black());
}

TEST_F(TreeChartTest, TenStagesIsTheLargestTree) {
    const auto tree = treeIn(makeTree(10, 5, 0.5));
    EXPECT_EQ(tree->shown->drawingSize, (graphics::Size{33992, 740}));
    EXPECT_EQ(drawnBy(*tree).circles.size(), 2047U);
    EXPECT_FALSE(makeTree(11, 5, 0.5));
    EXPECT_FALSE(makeTree(-1, 0, 0.5));
}

// A tree is shown whole in its card's height, as large as the card's width allows but never so
// small that its labels stop reading; a wider one scrolls sideways from its start. Whatever it
// draws lies in the part shown.
TEST_F(TreeChartTest, FitsItsCardAndShowsAllItDraws) {
    struct Case {
        int trials;
        double p;
        double cardWidth;
        bool scrolls;
    };
    const Case cases[] = {
        {0, 0.5, 360, false},       {1, 1.0 / 3, 360, false}, {2, 0.5, 360, false},
        {3, 0.3, 378, false},       {5, 0.3, 378, true},      {5, 0.3, 921.6, false},
        {7, 0.999999, 921.6, true}, {10, 0.5, 1000, true},
    };
    for (const auto& c : cases) {
        BernoulliDistributionTreeChartData data;
        data.probabilityOfSuccess = c.p;
        data.hits = 1;
        data.trials = c.trials;
        const auto container =
            TreeChartManager::makeTreeChart(data, ui::makeRect(0, 0, c.cardWidth, 400));
        const auto fitted = TreeChartManager::fit(c.trials, c.p, c.cardWidth);
        ASSERT_TRUE(container && fitted) << c.trials;
        const auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(container->subviews().at(0));
        const auto tree = treeIn(container);
        EXPECT_EQ(scroll->contentOffset(), (ui::Point{0, 0})) << c.trials;
        EXPECT_EQ(scroll->contentSize().width > c.cardWidth, c.scrolls) << c.trials;
        EXPECT_GE(fitted->scale, TreeChartManager::minimumScale) << c.trials;
        EXPECT_LE(fitted->scale, 1) << c.trials;
        EXPECT_EQ(tree->frame()->size, fitted->size) << c.trials;
        EXPECT_EQ(scroll->contentSize().height, fitted->size.height) << c.trials;

        const graphics::Rect shown = fitted->region;
        EXPECT_LE(shown.maxX(), fitted->drawingSize.width) << c.trials;
        EXPECT_LE(shown.maxY(), fitted->drawingSize.height) << c.trials;
        for (const auto& box : drawnBy(*tree).boxes) {
            // In the view's points, after the scale and the cut margins.
            EXPECT_GE(box.minX(), -0.01) << c.trials;
            EXPECT_GE(box.minY(), -0.01) << c.trials;
            EXPECT_LE(box.maxX(), fitted->size.width + 0.01) << c.trials;
            EXPECT_LE(box.maxY(), fitted->size.height + 0.01) << c.trials;
        }
    }
    EXPECT_FALSE(TreeChartManager::fit(11, 0.5, 400));
    EXPECT_FALSE(TreeChartManager::fit(-1, 0.5, 400));
}

// Every label reads on the card in both appearances, the highlighted paths' too (the palette's
// accent is often too light for white); the other paths' lines stand out enough to follow.
TEST_F(TreeChartTest, LabelsAndLinesReadInBothAppearances) {
    for (const bool dark : {false, true}) {
        setDark(dark);
        const Drawn drawn = drawnBy(*treeIn(makeTree(3, 1, 0.3)));
        const ui::Color background = chartBackgroundColor();
        for (const auto& text : drawn.texts) {
            EXPECT_GE(
                ColorManager::contrastRatio(text.color.resolved(dark ? ui::InterfaceStyle::Dark
                                                                     : ui::InterfaceStyle::Light),
                                            background),
                4.5)
                << text.text << (dark ? " dark" : " light");
        }
        for (const auto& [rect, color] : drawn.circles) {
            EXPECT_GE(ColorManager::contrastRatio(color, background), 3)
                << (dark ? "dark" : "light");
            EXPECT_EQ(color.alpha, 1);
        }
    }
}

} // namespace
} // namespace quarvel
