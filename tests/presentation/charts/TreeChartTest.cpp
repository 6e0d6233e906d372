#include "../PresentationTestSupport.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/Palette.h"
#include "presentation/charts/ChartColors.h"
#include "presentation/charts/ChartManager.h"
#include "presentation/charts/TreeChartView.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

struct Drawn {
    std::vector<std::pair<graphics::Rect, graphics::Color>> circles;
    std::vector<graphics::TextItem> texts;
    // Where each circle and text lands in the view, its transform applied.
    std::vector<graphics::Rect> boxes;
    std::vector<graphics::Rect> circleBoxes; // those of the circles alone, in their order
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
                    drawn.circleBoxes.push_back(drawn.boxes.back());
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
        const char* text; // the path under the percentage
    };
    const Leaf leaves[] = {
        {116.5, false, "00"}, {149.5, true, "01"}, {182.5, true, "10"}, {215.5, false, "11"}};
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
    EXPECT_EQ(std::count_if(drawn.texts.begin(), drawn.texts.end(),
                            [](const auto& t) { return t.text == "25%"; }),
              4);
    // the branch probabilities: success right of the root, failure left of it
    const auto success = std::find_if(drawn.texts.begin(), drawn.texts.end(),
                                      [](const auto& t) { return t.rect.minY() == 80; });
    ASSERT_NE(success, drawn.texts.end());
    EXPECT_EQ(success->text, "0.5");
    EXPECT_DOUBLE_EQ(success->rect.minX(), 166 + 332.0 / 8);
}

TEST_F(TreeChartTest, LeavesStandEvenlySpacedOnTheLastLevel) {
    for (const int trials : {1, 3, 5}) {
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
                            [](const auto& t) { return t.text == "100%"; }));
}

// The branch probabilities and the leaves' percentages are written by the rule of the steps:
// half away from zero on the value as written, never "0%" for a path that can happen.
TEST_F(TreeChartTest, NumbersFollowTheRoundingRule) {
    struct Case {
        int trials;
        double p;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {1, 1.0 / 3, {"0.3333333333", "0.6666666667", "66.67%", "33.33%"}},
        {1, 0.12345, {"12.35%", "87.66%"}},
        {1, 0.00125, {"0.13%", "0.00125", "0.99875"}},
        {2, 1e-9, {"0.000000001", "1·10⁻¹⁶%", "100%"}},
    };
    for (const auto& c : cases) {
        const Drawn drawn = drawnBy(*treeIn(makeTree(c.trials, 1, c.p)));
        std::vector<std::string> texts;
        for (const auto& text : drawn.texts) {
            texts.push_back(text.text);
        }
        for (const auto& expected : c.texts) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end())
                << c.p << " " << expected;
        }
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
    EXPECT_EQ(tree->shown->drawingSize.height, 740);
    EXPECT_EQ(drawnBy(*tree).circles.size(), 2047U);
    EXPECT_FALSE(makeTree(11, 5, 0.5));
    EXPECT_FALSE(makeTree(-1, 0, 0.5));
}

// A tree is shown whole in its card's height, as large as the card's width allows, its texts
// never so small that they stop reading; a wider one scrolls sideways and opens with its root in
// sight, on a phone with the root's two branches too (its lines and circles drawn smaller, its
// leaf labels still apart). Whatever it draws lies in the part shown, its root below the title.
TEST_F(TreeChartTest, FitsItsCardAndOpensAtItsRoot) {
    struct Case {
        int trials;
        double p;
        ui::Size card; // a height of 0 sets no limit
        bool scrolls;
        bool branchesInSight;
    };
    const Case cases[] = {
        {0, 0.5, {360, 0}, false, true},        {1, 1.0 / 3, {360, 0}, false, true},
        {2, 0.5, {360, 0}, false, true},        {3, 0.3, {378, 0}, false, true},
        {5, 0.3, {324, 0}, true, true}, // phones 360 and 420 points wide
        {5, 0.3, {378, 0}, true, true},         {5, 0.3, {921.6, 0}, false, true},
        {5, 0.3, {921.6, 225}, false, true}, // a phone on its side: lower
        {6, 0.3, {324, 0}, true, false},     // too wide to show its branches
        {7, 0.999999, {921.6, 0}, true, false}, {10, 0.5, {1000, 0}, true, false},
        {10, 0.5, {666, 225}, true, false},
    };
    for (const auto& c : cases) {
        const auto where = ::testing::Message()
                           << c.trials << " stages in " << c.card.width << " x " << c.card.height;
        BernoulliDistributionTreeChartData data;
        data.probabilityOfSuccess = c.p;
        data.hits = 1;
        data.trials = c.trials;
        const double cardHeight = c.card.height > 0 ? c.card.height : 1000;
        const auto container =
            TreeChartManager::makeTreeChart(data, ui::makeRect(0, 0, c.card.width, cardHeight));
        const auto fitted = TreeChartManager::fit(c.trials, c.p, c.card);
        ASSERT_TRUE(container && fitted) << where;
        const auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(container->subviews().at(0));
        const auto tree = treeIn(container);
        EXPECT_EQ(scroll->contentSize().width > c.card.width, c.scrolls) << where;
        EXPECT_LE(fitted->scale, 1) << where;
        EXPECT_NEAR(fitted->scale * fitted->textScale, 1, 1e-9) << where;
        if (c.card.height > 0) {
            EXPECT_LE(fitted->size.height, c.card.height + 1e-6) << where;
        }
        EXPECT_EQ(tree->frame()->size, fitted->size) << where;
        EXPECT_EQ(scroll->contentSize().height, fitted->size.height) << where;

        const Drawn drawn = drawnBy(*tree);
        for (const auto& box : drawn.boxes) {
            // In the view's points, after the scale and the cut margins.
            EXPECT_GE(box.minX(), -0.01) << where;
            EXPECT_GE(box.minY(), -0.01) << where;
            EXPECT_LE(box.maxX(), fitted->size.width + 0.01) << where;
            EXPECT_LE(box.maxY(), fitted->size.height + 0.01) << where;
        }

        // What shows when the card opens: the root's circle (the first drawn), and its two
        // branches' circles (the next level) on a phone.
        const double left = scroll->contentOffset().x - tree->frame()->minX();
        const auto inSight = [&](const graphics::Rect& box) {
            return box.minX() >= left - 0.01 && box.maxX() <= left + c.card.width + 0.01;
        };
        ASSERT_FALSE(drawn.circles.empty()) << where;
        const graphics::Rect root = drawn.circleBoxes.at(0);
        EXPECT_TRUE(inSight(root)) << where;
        // below the card's title, which stays in place over it
        EXPECT_GE(root.minY() + tree->frame()->minY(), container->subviews().at(1)->frame()->maxY())
            << where;
        if (!c.scrolls) {
            EXPECT_EQ(scroll->contentOffset(), (ui::Point{0, 0})) << where;
        }
        if (c.trials > 0 && c.branchesInSight) {
            std::vector<graphics::Rect> branches;
            for (std::size_t i = 0; i < drawn.circles.size(); ++i) {
                if (drawn.circles[i].first.minY() ==
                    TreeChartView::rootTop + TreeChartView::levelHeight) {
                    branches.push_back(drawn.circleBoxes.at(i));
                }
            }
            ASSERT_EQ(branches.size(), 2U) << where;
            EXPECT_TRUE(inSight(branches[0]) && inSight(branches[1])) << where;
        }
    }
    EXPECT_FALSE(TreeChartManager::fit(11, 0.5, {400, 0}));
    EXPECT_FALSE(TreeChartManager::fit(-1, 0.5, {400, 0}));
}

// On a phone, a pad and a wide window, every leaf label stands upright at its full size, under
// its leaf, and apart from every other text of the tree.
TEST_F(TreeChartTest, LeafLabelsStandUprightAndApart) {
    for (const double cardWidth : {324.0, 378.0, 921.6}) {
        for (int trials = 1; trials <= TreeChartManager::maximumTrials; ++trials) {
            BernoulliDistributionTreeChartData data;
            data.probabilityOfSuccess = 0.3;
            data.hits = 2;
            data.trials = trials;
            const auto tree =
                treeIn(TreeChartManager::makeTreeChart(data, ui::makeRect(0, 0, cardWidth, 1000)));
            ASSERT_TRUE(tree) << trials;
            const auto where = ::testing::Message() << trials << " stages in " << cardWidth;
            const Drawn drawn = drawnBy(*tree);
            for (const auto& text : drawn.texts) {
                const auto& t = text.transform;
                EXPECT_EQ(t.b, 0) << where;
                EXPECT_EQ(t.c, 0) << where;
                EXPECT_GE(text.font.size * std::hypot(t.a, t.b), TreeChartView::fontSize - 1e-9)
                    << where;
            }
            std::vector<graphics::Rect> texts;
            for (std::size_t i = 0; i < drawn.boxes.size(); ++i) {
                const bool isCircle = std::find(drawn.circleBoxes.begin(), drawn.circleBoxes.end(),
                                                drawn.boxes[i]) != drawn.circleBoxes.end();
                if (!isCircle && drawn.boxes[i].width() > 0) {
                    texts.push_back(drawn.boxes[i]);
                }
            }
            std::sort(texts.begin(), texts.end(),
                      [](const auto& l, const auto& r) { return l.minX() < r.minX(); });
            // Neighbours in a row stand at least a few points apart; lines of one label touch.
            for (std::size_t i = 0; i < texts.size(); ++i) {
                for (std::size_t j = i + 1; j < texts.size() && texts[j].minX() < texts[i].maxX();
                     ++j) {
                    const double across = std::min(texts[i].maxY(), texts[j].maxY()) -
                                          std::max(texts[i].minY(), texts[j].minY());
                    EXPECT_LE(across, 0.01)
                        << where << " texts at " << texts[i].minX() << ", " << texts[i].minY()
                        << " and " << texts[j].minX() << ", " << texts[j].minY();
                }
            }
        }
    }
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
