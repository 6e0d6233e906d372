#include "presentation/charts/TreeChartView.h"

#include "platform/foundation/NumberText.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/Palette.h"
#include "presentation/charts/ChartColors.h"

#include <algorithm>
#include <cmath>

namespace quarvel {
namespace {

// The leaf labels slant upwards by 40°.
constexpr double leafLabelAngle = -0.6981317007977318;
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

double probabilityOf(const std::optional<std::string>& text) {
    if (!text) {
        return 0;
    }
    return platform::strictStrtod(*text).value_or(0);
}

std::size_t nodeCount(const TreeChartView::TreeNode& node) {
    std::size_t count = 1;
    for (const auto& child : node.children) {
        count += nodeCount(child);
    }
    return count;
}

// A leaf's label is centred here, below the leaf's circle and a little to its left.
graphics::Point leafLabelCentre(double x, double y, std::size_t events, graphics::Size size) {
    return {x - 0.86 * size.width + size.width / 2, y + TreeChartView::nodeDiameter +
                                                        static_cast<double>(events) * 2.2 + 18 +
                                                        size.height / 2};
}

} // namespace

TreeChartView::TreeChartView() {
    setBackgroundColor(primaryBackgroundColor());
}

std::string TreeChartView::leafText(const TreeNode& leaf) const {
    // The products use the written probabilities, as the branches show them.
    return leafText(leaf, probabilityOf(probabilitySuccess), probabilityOf(probabilityFailure));
}

std::string TreeChartView::leafText(const TreeNode& leaf, double success, double failure) {
    double product = 1;
    std::string path;
    for (const auto& event : leaf.chainOfEvents) {
        product *= event == "0" ? failure : success;
        path += event;
    }
    // Rounded to two places as roundToDecimalPlaces rounds; only the number is wanted here.
    const double percent = std::round(100 * product * 100) / 100;
    return platform::formatG(percent) + "%   " + path;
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
    if (probabilitySuccess) {
        context.drawText(*probabilitySuccess,
                         graphics::Rect::make(middle + width / 8, probabilityLabelTop, width, 30),
                         text);
    }
    if (probabilityFailure) {
        const double textWidth = graphics::measureText(*probabilityFailure, font).width;
        context.drawText(
            *probabilityFailure,
            graphics::Rect::make(middle - width / 8 - textWidth, probabilityLabelTop, width, 30),
            text);
    }
    context.setLineWidth(2);
    if (rootNode) {
        // A node draws its circle, its value, the line to it and, as a leaf, its label.
        context.reserveItems(2 + 4 * nodeCount(*rootNode));
        // Read once for the whole tree rather than at each of its up to 2047 nodes.
        const Branches branches{probabilityOf(probabilitySuccess),
                                probabilityOf(probabilityFailure),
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
    const std::string label = leafText(node, branches.success, branches.failure);
    const graphics::Font& font = branches.valueText.font;
    const graphics::Size size = graphics::measureText(label, font);
    const graphics::Point centre = leafLabelCentre(x, y, node.chainOfEvents.size(), size);
    context.saveGState();
    context.translateBy(centre.x, centre.y);
    context.rotateBy(leafLabelAngle);
    context.drawText(label, graphics::Point{-size.width / 2, -size.height / 2},
                     graphics::TextAttributes{font, branches.textColorOf(node)});
    context.restoreGState();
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

ui::Size TreeChartManager::treeSize(int trials) {
    const double leaves = std::ldexp(1.0, trials);
    return {leaves * TreeChartView::leafSpacing + 2 * TreeChartView::margin, trials * 60.0 + 140};
}

namespace {

// The part of a drawing of `trials` stages that holds anything, its texts in `font`: from its
// top (where the card's title and the branch probabilities stand) down to the lowest leaf label,
// and across from the leftmost to the rightmost node or text. Every leaf label is taken as wide
// as the widest one can be.
graphics::Rect drawnRegion(int trials, double probabilityOfSuccess, const graphics::Font& font) {
    const ui::Size drawing = TreeChartManager::treeSize(trials);
    const double middle = drawing.width / 2;
    const double spread = drawing.width - 2 * TreeChartView::margin;
    const double leaves = std::ldexp(1.0, trials);
    const double firstLeaf = middle - spread / 2 + spread / (2 * leaves);
    const double lastLeaf = drawing.width - firstLeaf;
    const double leafTop = TreeChartView::rootTop + TreeChartView::levelHeight * trials;

    const graphics::Size label = graphics::measureText(
        "00.00%   " + std::string(static_cast<std::size_t>(trials), '0'), font);
    const graphics::Point centre =
        leafLabelCentre(firstLeaf, leafTop, static_cast<std::size_t>(trials), label);
    const double cosine = std::abs(std::cos(leafLabelAngle));
    const double sine = std::abs(std::sin(leafLabelAngle));
    const double halfWidth = label.width / 2 * cosine + label.height / 2 * sine;
    const double halfHeight = label.width / 2 * sine + label.height / 2 * cosine;
    const double labelShift = centre.x - firstLeaf;
    const double radius = TreeChartView::nodeDiameter / 2;
    const double successWidth =
        graphics::measureText(platform::formatG(probabilityOfSuccess), font).width;
    const double failureWidth =
        graphics::measureText(platform::formatG(1 - probabilityOfSuccess), font).width;

    const double left = std::min({firstLeaf - radius, firstLeaf + labelShift - halfWidth,
                                  middle - drawing.width / 8 - failureWidth});
    const double right = std::max({lastLeaf + radius, lastLeaf + labelShift + halfWidth,
                                   middle + drawing.width / 8 + successWidth});
    // Texts drawn larger than the drawing's own may reach beyond its edges: the part shown
    // takes them in.
    const double bottom = centre.y + halfHeight;
    return graphics::Rect::make(left - fittedMargin, 0, right - left + 2 * fittedMargin,
                                bottom + fittedMargin);
}

// How far the root's two branches reach to either side of it, their circles included.
double firstBranchReach(int trials) {
    const double spread = TreeChartManager::treeSize(trials).width - 2 * TreeChartView::margin;
    return trials > 0 ? spread / 4 + TreeChartView::nodeDiameter / 2 : 0;
}

} // namespace

// As large as the card's width allows, its texts never below minimumScale. A tree that scrolls
// opens at its root: where that brings the root's two branches into sight beside it without
// neighbouring leaf labels running into each other, its lines and circles are drawn that much
// smaller (the texts keep their size). It is never higher than the card allows.
std::optional<TreeChartManager::Fit> TreeChartManager::fit(int trials, double probabilityOfSuccess,
                                                           ui::Size card) {
    if (trials < 0 || trials > maximumTrials) {
        return std::nullopt;
    }
    const bool narrow = std::isfinite(card.width) && card.width > 0;
    const bool low = std::isfinite(card.height) && card.height > 0;
    const double fullWidth = drawnRegion(trials, probabilityOfSuccess, treeFont()).width();
    double scale = 1;
    double textScale = 1; // the texts' size in the view, as a share of their own
    if (narrow && fullWidth > card.width) {
        scale = textScale = std::max(minimumScale, card.width / fullWidth);
    }
    // A tree drawn small is moved down, clear of the card's title.
    const auto regionAt = [&](double geometry) {
        const graphics::Rect drawn =
            drawnRegion(trials, probabilityOfSuccess, treeFont(textScale / geometry));
        const double top = std::min(0.0, TreeChartView::rootTop - titleClearance / geometry);
        return graphics::Rect::make(drawn.minX(), top, drawn.width(), drawn.maxY() - top);
    };
    if (narrow && fullWidth * scale > card.width + 0.5) {
        const double labelsApart =
            1.2 * TreeChartView::fontSize * textScale /
            (TreeChartView::leafSpacing * std::abs(std::sin(leafLabelAngle)));
        const double branchesInSight = (card.width / 2 - branchMargin) / firstBranchReach(trials);
        if (branchesInSight >= labelsApart) {
            scale = std::min(scale, branchesInSight);
        }
    }
    // The texts take the same room at any scale, so the height is not proportional to it: the
    // largest scale that fits is found by halving the range it lies in.
    if (low && regionAt(scale).height() * scale > card.height) {
        double fits = 0;
        double tooHigh = scale;
        for (int step = 0; step < 24; ++step) {
            const double middle = (fits + tooHigh) / 2;
            (regionAt(middle).height() * middle > card.height ? tooHigh : fits) = middle;
        }
        scale = fits > 0 ? fits : scale;
    }
    const graphics::Rect region = regionAt(scale);
    const double rootX = (treeSize(trials).width / 2 - region.minX()) * scale;
    return Fit{treeSize(trials),
               region,
               scale,
               textScale / scale,
               {region.width() * scale, region.height() * scale},
               rootX};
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
    tree->shown =
        TreeChartView::Shown{fitted->drawingSize, fitted->region, fitted->scale, fitted->textScale};
    tree->chartTitle = data.chartTitle;
    tree->probabilitySuccess = platform::formatG(data.probabilityOfSuccess);
    tree->probabilityFailure = platform::formatG(1 - data.probabilityOfSuccess);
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
