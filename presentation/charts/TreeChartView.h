#pragma once

#include "platform/graphics/Font.h"
#include "platform/ui/DrawingView.h"
#include "presentation/charts/ChartData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// The probability tree of a Bernoulli chain, drawn node by node: each stage splits into "0"
// (failure, left) and "1" (success, right); every leaf is labelled with its path's probability.
class TreeChartView : public ui::DrawingView {
public:
    struct TreeNode {
        std::string value; // empty for the root
        std::vector<TreeNode> children;
        bool isHighlighted = false; // exactly k successes can still be reached
        std::vector<std::string> chainOfEvents;
    };

    // Fixed geometry (points). The leaves spread over the drawing's width less a margin on
    // each side.
    static constexpr double margin = 100;
    static constexpr double nodeDiameter = 30;
    static constexpr double rootTop = 60;
    static constexpr double levelHeight = 50;
    static constexpr double leafSpacing = 33;
    static constexpr double probabilityLabelTop = 80;
    // The size of every text of the tree in the view, whatever the scale of its lines.
    static constexpr double fontSize = 12;

    TreeChartView();

    std::optional<TreeNode> rootNode;
    std::optional<std::string> chartTitle;
    std::optional<std::string> probabilitySuccess;
    std::optional<std::string> probabilityFailure;
    // The branch probabilities as numbers, for the leaves' products.
    double success = 0;
    double failure = 0;

    // How the tree is shown: the part `region` of a drawing `drawingSize` large (in the tree's
    // own points), drawn at `scale`, its texts `textScale` times their size in those points; the
    // view is the region's size times the scale; the leaf labels take turns over `labelRows`
    // rows. Absent: the whole drawing at full size, as large as the view.
    struct Shown {
        graphics::Size drawingSize;
        graphics::Rect region;
        double scale = 1;
        double textScale = 1;
        int labelRows = 1;
    };
    std::optional<Shown> shown;

protected:
    void draw(graphics::DrawingContext& context, const graphics::Rect& rect) const override;

private:
    // What every node of one drawing shares: the leaves' percentages by their number of
    // successes, the room around leaf labels and their rows, the node colours (a highlighted path
    // in one colour; the others' lines and labels in greys that still read on the background) and
    // the size of each node value ("0", "1" and the root's).
    struct Branches {
        std::vector<std::string> percents;
        double gap = 0;
        int labelRows = 1;
        graphics::Color highlighted;
        graphics::Color dimmedLine;
        graphics::Color dimmedText;
        graphics::TextAttributes valueText;
        mutable std::vector<std::pair<std::string, graphics::Size>> valueSizes;
        graphics::Color lineColorOf(const TreeNode& node) const {
            return node.isHighlighted ? highlighted : dimmedLine;
        }
        graphics::Color textColorOf(const TreeNode& node) const {
            return node.isHighlighted ? highlighted : dimmedText;
        }
        graphics::Size valueSize(const std::string& value) const;
    };

    void drawTree(graphics::DrawingContext& context, const graphics::Rect& rect,
                  const graphics::Font& font) const;
    void drawNode(const TreeNode& node, graphics::DrawingContext& context, graphics::Point at,
                  double spread, const Branches& branches) const;
};

class TreeChartManager {
public:
    TreeChartManager() = delete;

    // Deepest tree drawn: the view grows with 2^n.
    static constexpr int maximumTrials = 10;

    // Below this scale a circle no longer holds its value: a wider tree scrolls sideways.
    static constexpr double minimumScale = 0.5;

    // How a tree fits a card (a width or height of 0 sets no limit): the part of its drawing that
    // holds anything, the scale of its lines and circles and that of its texts and the rows of
    // its leaf labels (as in TreeChartView::Shown), `size` the part's size in the view, and where
    // the root's centre stands across it. Null for fewer than 0 or more than maximumTrials stages.
    struct Fit {
        ui::Size drawingSize;
        graphics::Rect region;
        double scale = 1;
        double textScale = 1;
        ui::Size size;
        double rootX = 0;
        int labelRows = 1;
    };
    static std::optional<Fit> fit(int trials, double probabilityOfSuccess, ui::Size card);

    // The titled card with the tree fitted into a scroll view, which opens with the root in its
    // middle when the tree is wider than the card; null for fewer than 0 or more than
    // maximumTrials stages.
    static std::shared_ptr<ui::View> makeTreeChart(const BernoulliDistributionTreeChartData& data,
                                                   const ui::Rect& frame);
    // Adds the subtree of `stagesLeft` stages below the node, `successesNeeded` successes still
    // to reach.
    static void buildTree(TreeChartView::TreeNode& node, int successesNeeded, int stagesLeft);
    // The size of the whole drawing: it grows with 2^trials.
    static ui::Size treeSize(int trials, double leafSpacing = TreeChartView::leafSpacing);
};

} // namespace quarvel
