#pragma once

#include "core/KivoStringOutput.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableCell.h"

#include <memory>
#include <string>

namespace quarvel {

// One solution step: the title on top and, below it, a message or the step's formula typeset in
// a strip that scrolls sideways when the formula is wider than the row.
class SolutionStepTableViewCell : public ui::TableCell {
public:
    static constexpr const char* cellIdentifier = "solutionStepCell";
    static constexpr const char* boldMarker = "#bold";

    // Builds the subviews (the scene's prototype cell, laid out at once).
    SolutionStepTableViewCell();

    void setStepTitle(const std::string& title);
    void setStepContent(const SolutionStep& step);

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::LatexLabel>& mathLabel() const { return mathLabel_; }
    const std::shared_ptr<ui::Label>& stepTitleLabel() const { return stepTitleLabel_; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }

private:
    void setUpLayout();

    std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
    std::shared_ptr<ui::LatexLabel> mathLabel_;
    std::shared_ptr<ui::Label> stepTitleLabel_ = std::make_shared<ui::Label>();
    std::shared_ptr<ui::Label> messageLabel_;
};

} // namespace quarvel
