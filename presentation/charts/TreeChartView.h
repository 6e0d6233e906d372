#pragma once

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

    // Fixed geometry (points).
    static constexpr double nodeDiameter = 30;
    static constexpr double rootTop = 60;
    static constexpr double levelHeight = 50;
    static constexpr double leafSpacing = 33;
    static constexpr double probabilityLabelTop = 80;
    static constexpr double fontSize = 12;

    TreeChartView();

    std::optional<TreeNode> rootNode;
    std::optional<std::string> chartTitle;
    std::optional<std::string> probabilitySuccess;
    std::optional<std::string> probabilityFailure;

    // The text under a leaf: its probability in percent, three blanks and its path.
    std::string leafText(const TreeNode& leaf) const;

protected:
    void draw(graphics::DrawingContext& context, const graphics::Rect& rect) const override;

private:
    // What every node of one drawing shares: the branch probabilities as read from their texts,
    // the two node colours and the size of each node value ("0", "1" and the root's).
    struct Branches {
        double success = 0;
        double failure = 0;
        graphics::Color highlighted;
        graphics::Color dimmed;
        graphics::TextAttributes valueText;
        mutable std::vector<std::pair<std::string, graphics::Size>> valueSizes;
        graphics::Color colorOf(const TreeNode& node) const {
            return node.isHighlighted ? highlighted : dimmed;
        }
        graphics::Size valueSize(const std::string& value) const;
    };

    static std::string leafText(const TreeNode& leaf, double success, double failure);
    void drawNode(const TreeNode& node, graphics::DrawingContext& context, graphics::Point at,
                  double spread, const Branches& branches) const;
};

class TreeChartManager {
public:
    TreeChartManager() = delete;

    // Deepest tree drawn: the view grows with 2^n.
    static constexpr int maximumTrials = 10;

    // The titled card with the tree in a scroll view; null for fewer than 0 or more than
    // maximumTrials stages.
    static std::shared_ptr<ui::View> makeTreeChart(const BernoulliDistributionTreeChartData& data,
                                                   const ui::Rect& frame);
    // Adds the subtree of `stagesLeft` stages below the node, `successesNeeded` successes still
    // to reach.
    static void buildTree(TreeChartView::TreeNode& node, int successesNeeded, int stagesLeft);
    static ui::Size treeSize(int trials);
};

} // namespace quarvel
