/*
 * Typesets a three-case distribution function from LaTeX labels arranged in nested stack views.
 * The constructor only creates the labels and sets the frame; make then calls fillLabels, which
 * builds the view tree and writes the texts, so a view constructed directly stays blank until that
 * call. Later size changes go through layoutSubviews, which refits the content view and the outer
 * stack.
 */
#include "presentation/charts/DistributionFunctionPresentationView.h"

#include "core/LatexNumberText.h"
#include "core/NumberRule.h"

#include <algorithm>

namespace quarvel {
namespace {

std::shared_ptr<ui::LatexLabel> makeLabel(double fontSize) {
    auto label = std::make_shared<ui::LatexLabel>();
    label->setFontSize(fontSize);
    return label;
}

std::shared_ptr<ui::StackView> makeColumn() {
    auto column = std::make_shared<ui::StackView>();
    column->setAxis(ui::Axis::Vertical);
    column->setAlignment(ui::StackAlignment::Leading);
    return column;
}

} // namespace

std::shared_ptr<DistributionFunctionPresentationView>
DistributionFunctionPresentationView::make(const ui::Rect& frame, double q) {
    auto view = std::make_shared<DistributionFunctionPresentationView>(frame);
    view->fillLabels(q);
    return view;
}

DistributionFunctionPresentationView::DistributionFunctionPresentationView(const ui::Rect& frame)
    : contentView_(std::make_shared<ui::View>()), stackView_(std::make_shared<ui::StackView>()),
      labelLeft_(makeLabel(caseFontSize)), labelMid_(makeLabel(braceFontSize)) {
    setFrame(frame);
    for (auto& label : labels_) {
        label = makeLabel(caseFontSize);
    }
}

const std::shared_ptr<ui::LatexLabel>&
DistributionFunctionPresentationView::label(int number) const {
    // Numbers outside 1 to 6 are pulled to the nearest end, so 0 gives the first label and 9 the
    // last.
    return labels_[std::clamp(number, 1, 6) - 1];
}

void DistributionFunctionPresentationView::fillLabels(double q) {
    // "F(X) =", the brace, then a column of values beside a column of conditions.
    contentView_->setFrame(bounds());
    addSubview(contentView_);
    stackView_->setAxis(ui::Axis::Horizontal);
    // Centring puts "F(X) =" and the brace at mid-height beside the three cases.
    stackView_->setAlignment(ui::StackAlignment::Center);
    stackView_->setSpacing(4);
    stackView_->setFrame(contentView_->bounds());
    contentView_->addSubview(stackView_);
    auto values = makeColumn();
    auto conditions = makeColumn();
    for (int i = 0; i < 3; ++i) {
        // Labels i and i + 3 belong to the same case, and adding them in step keeps each value
        // level with its condition.
        values->addArrangedSubview(labels_[i]);
        conditions->addArrangedSubview(labels_[i + 3]);
    }
    stackView_->addArrangedSubview(labelLeft_);
    stackView_->addArrangedSubview(labelMid_);
    stackView_->addArrangedSubview(values);
    stackView_->addArrangedSubview(conditions);

    // The relation says whether q is written rounded.
    const std::string value = numberLatex(q, {}, {}, {}, 10, true, false);
    // The same text decides the relation and supplies the middle value, so the two cannot disagree
    // about rounding.
    labelLeft_->setLatex(holdsRoundedNumber(value) ? "F(X) \\approx " : "F(X) = ");
    // A bare brace only groups in LaTeX; the backslash makes it a visible character.
    labelMid_->setLatex("\\{");
    labelMid_->setFontSize(braceFontSize);
    labels_[0]->setLatex("0;");
    labels_[1]->setLatex(settledLatex(value) + ";");
    labels_[2]->setLatex("1;");
    labels_[3]->setLatex("\\quad x<0");
    labels_[4]->setLatex("\\quad 0 \\le x < 1");
    labels_[5]->setLatex("\\quad 1 \\le x");
}

void DistributionFunctionPresentationView::layoutSubviews() {
    // The content view is resized first because the stack takes its size from the content view's
    // bounds.
    contentView_->setFrame(bounds());
    stackView_->setFrame(contentView_->bounds());
}

} // namespace quarvel
