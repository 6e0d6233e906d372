#include "presentation/charts/TreeChartView.h"

#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/Palette.h"
#include "presentation/charts/ChartColors.h"
#include "presentation/charts/ChartNumberText.h"

#include <algorithm>
#include <cmath>

namespace quarvel {
namespace {

// Room between neighbouring leaf labels, and between a leaf and its label, in the view's points.
constexpr double labelGap = 6;
// Leaf labels too wide for the room between leaves take turns over this many rows.
constexpr int maximumLabelRows = 4;
// The places of a leaf's percentage and of a branch's probability.
constexpr int percentPlaces = 2;
constexpr int probabilityPlaces = 10;
// Room left around what a fitted tree draws.
constexpr double fittedMargin = 8;
// Room between the root's branches and the card's edges when the tree opens.
constexpr double branchMargin = 6;
// The card's title: its top, its font's size, and the room below it that the tree keeps clear.
constexpr double titleTop = 12;
constexpr double titleFontSize = 18;
constexpr double titleClearance = titleTop + 1.2 * titleFontSize + 6;

// The tree's texts, their size times `textScale` (1: as the geometry gives them).
graphics::Font treeFont(double textScale = 1) {
    return graphics::Font::system(TreeChartView::fontSize * textScale);
}

std::size_t nodeCount(const TreeChartView::TreeNode& node) {
    std::size_t count = 1;
    for (const auto& child : node.children) {
        count += nodeCount(child);
    }
    return count;
}

// The percentages of the leaves of a tree of `trials` stages, by their number of successes:
// leaves with as many successes share theirs.
std::vector<std::string> leafPercents(int trials, double success, double failure) {
    std::vector<std::string> percents;
    for (int successes = 0; successes <= trials; ++successes) {
        percents.push_back(
            chartNumber(100 * std::pow(success, successes) * std::pow(failure, trials - successes),
                        percentPlaces) +
            "%");
    }
    return percents;
}

// The widest leaf label: its percentage over its path.
graphics::Size leafLabelSize(int trials, const std::vector<std::string>& percents,
                             const graphics::Font& font) {
    double width =
        graphics::measureText(std::string(static_cast<std::size_t>(trials), '0'), font).width;
    double lineHeight = graphics::measureText("0", font).height;
    for (const auto& percent : percents) {
        const graphics::Size size = graphics::measureText(percent, font);
        width = std::max(width, size.width);
        lineHeight = std::max(lineHeight, size.height);
    }
    return {width, 2 * lineHeight};
}

// The top of a leaf label's block in its row, below the leaf's circle.
double leafLabelTop(double leafTop, int row, double rowPitch, double gap) {
    return leafTop + TreeChartView::nodeDiameter + gap + row * rowPitch;
}

} // namespace

TreeChartView::TreeChartView() {
    setBackgroundColor(primaryBackgroundColor());
}

void TreeChartView::draw(graphics::DrawingContext& context, const graphics::Rect& rect) const {
    if (shown && shown->scale > 0) {
        context.scaleBy(shown->scale, shown->scale);
        context.translateBy(-shown->region.minX(), -shown->region.minY());
        drawTree(context, graphics::Rect{{0, 0}, shown->drawingSize}, treeFont(shown->textScale));
    } else {
        drawTree(context, rect, treeFont());
    }
}

void TreeChartView::drawTree(graphics::DrawingContext& context, const graphics::Rect& rect,
                             const graphics::Font& font) const {
    const double width = rect.width();
    const double middle = rect.midX();
    const graphics::TextAttributes text{font, primaryTextColor()};
    // The branch probabilities end where a text of the tree's own size would: a text drawn
    // larger grows upwards, clear of the branch beneath it.
    const double bottom = probabilityLabelTop + graphics::measureText("0", treeFont()).height;
    const double top = bottom - graphics::measureText("0", font).height;
    if (probabilitySuccess) {
        context.drawText(*probabilitySuccess,
                         graphics::Rect::make(middle + width / 8, top, width, 30), text);
    }
    if (probabilityFailure) {
        const double textWidth = graphics::measureText(*probabilityFailure, font).width;
        context.drawText(*probabilityFailure,
                         graphics::Rect::make(middle - width / 8 - textWidth, top, width, 30),
                         text);
    }
    context.setLineWidth(2);
    if (rootNode) {
        // A node draws its circle, its value, the line to it and, as a leaf, its label.
        context.reserveItems(2 + 4 * nodeCount(*rootNode));
        // Read once for the whole tree rather than at each of its up to 2047 nodes.
        const double scale = shown && shown->scale > 0 ? shown->scale : 1;
        int stages = 0;
        for (const TreeNode* node = &*rootNode; !node->children.empty();
             node = &node->children.front()) {
            ++stages;
        }
        const Branches branches{leafPercents(stages, success, failure),
                                labelGap / scale,
                                shown ? std::max(1, shown->labelRows) : 1,
                                chartTextColor(palette::c4()),
                                chartMarkColor(inactiveTitleColor()),
                                chartTextColor(inactiveTitleColor()),
                                // Node values in the text colour, readable on a dark background.
                                graphics::TextAttributes{font, primaryTextColor()},
                                {}};
        drawNode(*rootNode, context, {middle, rootTop}, width - 2 * margin, branches);
    }
}

graphics::Size TreeChartView::Branches::valueSize(const std::string& value) const {
    for (const auto& [text, size] : valueSizes) {
        if (text == value) {
            return size;
        }
    }
    const graphics::Size size = graphics::measureText(value, valueText.font);
    valueSizes.emplace_back(value, size);
    return size;
}

void TreeChartView::drawNode(const TreeNode& node, graphics::DrawingContext& context,
                             graphics::Point at, double spread, const Branches& branches) const {
    const double x = at.x;
    const double y = at.y;
    context.setStrokeColor(branches.lineColorOf(node));
    context.strokeEllipse(
        graphics::Rect::make(x - nodeDiameter / 2, y, nodeDiameter, nodeDiameter));
    const graphics::Size valueSize = branches.valueSize(node.value);
    context.drawText(
        node.value,
        graphics::Rect{{x - valueSize.width / 2, y + nodeDiameter / 2 - valueSize.height / 2},
                       valueSize},
        branches.valueText);

    const double count = static_cast<double>(node.children.size());
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        const TreeNode& child = node.children[i];
        const double index = static_cast<double>(i);
        const double childX = x + (spread / count) * (index - count / 2) + spread / (2 * count);
        context.setStrokeColor(branches.lineColorOf(child));
        context.beginPath();
        context.move({x, y + nodeDiameter});
        context.addLine({childX, y + levelHeight});
        context.strokePath();
        drawNode(child, context, {childX, y + levelHeight}, spread / 2, branches);
    }
    if (!node.children.empty()) {
        return;
    }
    // Upright, the percentage over the path, centred under the leaf; labels wider than the
    // room between leaves take turns over the rows.
    int successes = 0;
    std::string path;
    for (const auto& event : node.chainOfEvents) {
        successes += event == "0" ? 0 : 1;
        path += event;
    }
    const std::string& percent = branches.percents.at(static_cast<std::size_t>(successes));
    const graphics::Font& font = branches.valueText.font;
    const graphics::Size percentSize = graphics::measureText(percent, font);
    const graphics::Size pathSize = graphics::measureText(path, font);
    const double lineHeight = std::max(percentSize.height, pathSize.height);
    std::size_t index = 0;
    for (const auto& event : node.chainOfEvents) {
        index = 2 * index + (event == "0" ? 0 : 1);
    }
    const int row = static_cast<int>(index % static_cast<std::size_t>(branches.labelRows));
    const double top = leafLabelTop(y, row, 2 * lineHeight + branches.gap, branches.gap);
    const graphics::TextAttributes text{font, branches.textColorOf(node)};
    context.drawText(percent, graphics::Point{x - percentSize.width / 2, top}, text);
    context.drawText(path, graphics::Point{x - pathSize.width / 2, top + lineHeight}, text);
}

void TreeChartManager::buildTree(TreeChartView::TreeNode& node, int successesNeeded,
                                 int stagesLeft) {
    if (stagesLeft <= 0) {
        return;
    }
    TreeChartView::TreeNode failure;
    failure.value = "0";
    failure.chainOfEvents = node.chainOfEvents;
    failure.chainOfEvents.push_back("0");
    failure.isHighlighted = 0 <= successesNeeded && successesNeeded <= stagesLeft - 1;
    buildTree(failure, successesNeeded, stagesLeft - 1);

    TreeChartView::TreeNode success;
    success.value = "1";
    success.chainOfEvents = node.chainOfEvents;
    success.chainOfEvents.push_back("1");
    success.isHighlighted = 0 <= successesNeeded - 1 && successesNeeded - 1 <= stagesLeft - 1;
    buildTree(success, successesNeeded - 1, stagesLeft - 1);

    // Moved in, not copied from an initializer list: the subtrees below hold up to 2^n nodes.
    node.children.reserve(2);
    node.children.push_back(std::move(failure));
    node.children.push_back(std::move(success));
}

ui::Size TreeChartManager::treeSize(int trials, double leafSpacing) {
    const double leaves = std::ldexp(1.0, trials);
    return {leaves * leafSpacing + 2 * TreeChartView::margin, trials * 60.0 + 140};
}

namespace {

// A tree of `trials` stages with its lines and circles drawn at `scale` and its texts at their
// size: the room between its leaves (in the drawing's points), the rows its leaf labels take,
// and the part of the drawing that holds anything, from its top (where the card's title and the
// branch probabilities stand) down to the lowest leaf label, and across from the leftmost to the
// rightmost node or text.
struct Layout {
    double leafSpacing = TreeChartView::leafSpacing;
    int labelRows = 1;
    graphics::Rect region;
};

Layout layoutAt(int trials, double probabilityOfSuccess, const std::vector<std::string>& percents,
                double scale) {
    const graphics::Font font = treeFont(1 / scale);
    const graphics::Size label = leafLabelSize(trials, percents, font);
    const double gap = labelGap / scale;
    Layout layout;
    const double needed = label.width + gap;
    if (trials > 0) {
        layout.labelRows =
            std::clamp(static_cast<int>(std::ceil(needed / TreeChartView::leafSpacing - 1e-9)), 1,
                       maximumLabelRows);
        layout.leafSpacing = std::max(TreeChartView::leafSpacing, needed / layout.labelRows);
    }
    const ui::Size drawing = TreeChartManager::treeSize(trials, layout.leafSpacing);
    const double middle = drawing.width / 2;
    const double firstLeaf = TreeChartView::margin + layout.leafSpacing / 2;
    const double lastLeaf = drawing.width - firstLeaf;
    const double leafTop = TreeChartView::rootTop + TreeChartView::levelHeight * trials;
    const double radius = TreeChartView::nodeDiameter / 2;
    const double successWidth =
        graphics::measureText(chartNumber(probabilityOfSuccess, probabilityPlaces), font).width;
    const double failureWidth =
        graphics::measureText(chartNumber(1 - probabilityOfSuccess, probabilityPlaces), font).width;
    const double left = std::min({firstLeaf - radius, firstLeaf - label.width / 2,
                                  middle - drawing.width / 8 - failureWidth});
    const double right = std::max(
        {lastLeaf + radius, lastLeaf + label.width / 2, middle + drawing.width / 8 + successWidth});
    const double bottom =
        leafLabelTop(leafTop, layout.labelRows - 1, label.height + gap, gap) + label.height;
    layout.region = graphics::Rect::make(left - fittedMargin, 0, right - left + 2 * fittedMargin,
                                         bottom + fittedMargin);
    return layout;
}

// How far the root's two branches reach to either side of it in the view, their circles
// included.
double firstBranchReach(int trials, const Layout& layout, double scale) {
    const double spread = std::ldexp(1.0, trials) * layout.leafSpacing;
    return trials > 0 ? (spread / 4 + TreeChartView::nodeDiameter / 2) * scale : 0;
}

// The largest scale in [low, high] for which `holds` is true, taken as falling from true to
// false once; `low` when none is.
template <typename Holds>
double largestScale(double low, double high, Holds holds) {
    if (holds(high)) {
        return high;
    }
    double fits = low;
    double tooLarge = high;
    for (int step = 0; step < 24; ++step) {
        const double middle = (fits + tooLarge) / 2;
        (holds(middle) ? fits : tooLarge) = middle;
    }
    return fits;
}

} // namespace

// As large as the card's width allows, its lines and circles never below minimumScale and its
// texts always at their size. A tree that scrolls opens at its root: where that brings the
// root's two branches into sight beside it, its lines and circles are drawn that much smaller.
// It is never higher than the card allows.
std::optional<TreeChartManager::Fit> TreeChartManager::fit(int trials, double probabilityOfSuccess,
                                                           ui::Size card) {
    if (trials < 0 || trials > maximumTrials) {
        return std::nullopt;
    }
    const bool narrow = std::isfinite(card.width) && card.width > 0;
    const bool low = std::isfinite(card.height) && card.height > 0;
    const auto percents = leafPercents(trials, probabilityOfSuccess, 1 - probabilityOfSuccess);
    // A tree drawn small is moved down, clear of the card's title.
    const auto regionAt = [&](double scale) {
        Layout layout = layoutAt(trials, probabilityOfSuccess, percents, scale);
        const double top = std::min(0.0, TreeChartView::rootTop - titleClearance / scale);
        layout.region = graphics::Rect::make(layout.region.minX(), top, layout.region.width(),
                                             layout.region.maxY() - top);
        return layout;
    };
    const auto fitsWidth = [&](double scale) {
        return regionAt(scale).region.width() * scale <= card.width;
    };
    double scale = 1;
    if (narrow && !fitsWidth(1)) {
        if (fitsWidth(minimumScale)) {
            scale = largestScale(minimumScale, 1, fitsWidth);
        } else {
            const auto branchesInSight = [&](double candidate) {
                return firstBranchReach(trials, regionAt(candidate), candidate) <=
                       card.width / 2 - branchMargin;
            };
            scale =
                branchesInSight(minimumScale) ? largestScale(minimumScale, 1, branchesInSight) : 1;
        }
    }
    // The texts take the same room at any scale, so the height is not proportional to it.
    if (low && regionAt(scale).region.height() * scale > card.height) {
        const double fits = largestScale(0, scale, [&](double candidate) {
            return candidate > 0 && regionAt(candidate).region.height() * candidate <= card.height;
        });
        scale = fits > 0 ? fits : scale;
    }
    const Layout layout = regionAt(scale);
    const ui::Size drawing = treeSize(trials, layout.leafSpacing);
    const graphics::Rect& region = layout.region;
    const double rootX = (drawing.width / 2 - region.minX()) * scale;
    return Fit{drawing,
               region,
               scale,
               1 / scale,
               {region.width() * scale, region.height() * scale},
               rootX,
               layout.labelRows};
}

std::shared_ptr<ui::View>
TreeChartManager::makeTreeChart(const BernoulliDistributionTreeChartData& data,
                                const ui::Rect& frame) {
    const int trials = data.trials;
    const auto fitted = fit(trials, data.probabilityOfSuccess, frame.size);
    if (!fitted) {
        return nullptr;
    }
    TreeChartView::TreeNode root;
    root.isHighlighted = true;
    // A hit count beyond any stage count highlights the root alone, as a far one does.
    const int hits = data.hits < -1 ? -1 : (data.hits > trials + 1 ? trials + 1 : data.hits);
    buildTree(root, hits, trials);

    // A tree narrower than its card stands in the card's middle; a wider one scrolls sideways
    // and opens with its root in the middle, the card showing where there is more (see the
    // client's styles).
    const ui::Size size = fitted->size;
    auto tree = std::make_shared<TreeChartView>();
    tree->setFrame(
        ui::makeRect(std::max(0.0, (frame.width() - size.width) / 2), 0, size.width, size.height));
    tree->shown = TreeChartView::Shown{fitted->drawingSize, fitted->region, fitted->scale,
                                       fitted->textScale, fitted->labelRows};
    tree->chartTitle = data.chartTitle;
    tree->success = data.probabilityOfSuccess;
    tree->failure = 1 - data.probabilityOfSuccess;
    tree->probabilitySuccess = chartNumber(tree->success, probabilityPlaces);
    tree->probabilityFailure = chartNumber(tree->failure, probabilityPlaces);
    tree->rootNode = std::move(root);
    tree->setNeedsDisplay();

    auto scroll = std::make_shared<ui::ScrollView>();
    scroll->setAccessibilityIdentifier("probabilityTreeScroll");
    scroll->setFrame(ui::makeRect(0, 0, frame.width(), frame.height()));
    scroll->setContentSize({std::max(size.width, frame.width()), size.height});
    const double hidden = std::max(0.0, size.width - frame.width());
    scroll->setContentOffset({std::clamp(fitted->rootX - frame.width() / 2, 0.0, hidden), 0});
    scroll->addSubview(tree);

    auto container = std::make_shared<ui::View>();
    container->setAccessibilityIdentifier("probabilityTree");
    container->setFrame(frame);
    container->setBackgroundColor(primaryBackgroundColor());
    container->addSubview(scroll);

    const ui::Font titleFont = ui::Font::systemFont(titleFontSize);
    const graphics::Size titleSize =
        graphics::measureText(data.chartTitle, graphics::Font::system(titleFont.size));
    auto title = std::make_shared<ui::Label>();
    // The measured size is an estimate of the browser's glyphs: a little room keeps the title
    // from being cut.
    title->setFrame(
        ui::makeRect(20, titleTop, std::ceil(titleSize.width * 1.15), titleSize.height));
    title->setFont(titleFont);
    title->setText(data.chartTitle);
    title->setTextColor(primaryTextColor());
    container->addSubview(title);

    ColorManager::applyCardShadow(container->layer());
    return container;
}

} // namespace quarvel
