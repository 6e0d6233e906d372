#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"

#include <memory>

namespace quarvel {

// A one-step distribution function typeset as a piecewise formula:
// F(X) = { 0 for x < 0; q for 0 ≤ x < 1; 1 for 1 ≤ x }.
class DistributionFunctionPresentationView : public ui::View {
public:
    static constexpr double braceFontSize = 46;
    // Three cases stand in a row a fifth as high as it is wide.
    static constexpr double caseFontSize = 15;

    static std::shared_ptr<DistributionFunctionPresentationView> make(const ui::Rect& frame,
                                                                      double q);
    explicit DistributionFunctionPresentationView(const ui::Rect& frame);

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
    const std::shared_ptr<ui::LatexLabel>& labelLeft() const { return labelLeft_; }
    const std::shared_ptr<ui::LatexLabel>& labelMid() const { return labelMid_; }
    // The values (1 to 3) and the conditions (4 to 6) of the three cases; 1 ≤ number ≤ 6.
    const std::shared_ptr<ui::LatexLabel>& label(int number) const;

    void fillLabels(double q);

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::StackView> stackView_;
    std::shared_ptr<ui::LatexLabel> labelLeft_;
    std::shared_ptr<ui::LatexLabel> labelMid_;
    std::shared_ptr<ui::LatexLabel> labels_[6];
};

} // namespace quarvel
