#include "presentation/SolutionStepTableViewCell.h"

#include "presentation/PrettifyLatex.h"

#include <string_view>

namespace quarvel {

namespace {

constexpr double kTitleFontSize = 14;
constexpr double kMessageFontSize = 16;

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string withoutEvery(std::string text, std::string_view part) {
    for (auto found = text.find(part); found != std::string::npos; found = text.find(part, found)) {
        text.erase(found, part.size());
    }
    return text;
}

} // namespace

SolutionStepTableViewCell::SolutionStepTableViewCell() {
    setReuseIdentifier(cellIdentifier);
    setAccessibilityIdentifier(cellIdentifier);
    // A step is as high as what it shows: the heights the calculators give only estimate it.
    setSizesToContent(true);
    setUpLayout();
}

// The strip below the title scrolls sideways; the formula starts a little right of the title
// and the strip runs on past its end, so a wide formula can be scrolled fully into view. The
// browser places these views by their identifiers (see the client's styles).
void SolutionStepTableViewCell::setUpLayout() {
    const auto content = contentView();
    stepTitleLabel_->setAccessibilityIdentifier("solutionStepTitle");
    stepTitleLabel_->setNumberOfLines(0);
    // A formula step is titled with its symbol's name, which may hold a subscript ("h_a").
    stepTitleLabel_->setMarksSubscripts(true);
    content->addSubview(stepTitleLabel_);

    scrollView_->setAccessibilityIdentifier("solutionStepScroll");
    scrollView_->setShowsHorizontalScrollIndicator(true);
    scrollView_->setScrollEnabled(true);
    content->addSubview(scrollView_);

    mathLabel_ = std::make_shared<ui::LatexLabel>();
    mathLabel_->setAccessibilityIdentifier("solutionStepMath");
    mathLabel_->setTextColor(ui::Color::systemColor(ui::SystemColor::Label));
    scrollView_->addSubview(mathLabel_);
    scrollView_->setContentSize(mathLabel_->bounds().size);

    messageLabel_ = std::make_shared<ui::Label>();
    messageLabel_->setAccessibilityIdentifier("solutionStepMessage");
    messageLabel_->setTextAlignment(ui::TextAlignment::Left);
    messageLabel_->setFont(ui::Font::systemFont(kMessageFontSize));
    messageLabel_->setNumberOfLines(0);
    addSubview(messageLabel_);
}

// A part with nothing to show takes no room: a step without a title continues the one above,
// and a step without anything leaves only a little space.
void SolutionStepTableViewCell::setStepTitle(const std::string& title) {
    if (endsWith(title, boldMarker)) {
        stepTitleLabel_->setText(withoutEvery(title, boldMarker));
        stepTitleLabel_->setFont(ui::Font::named("Avenir-Heavy", kTitleFontSize));
    } else {
        stepTitleLabel_->setText(title);
        stepTitleLabel_->setFont(ui::Font::named("Avenir-Book", kTitleFontSize));
    }
    stepTitleLabel_->setHidden(stepTitleLabel_->text().empty());
}

void SolutionStepTableViewCell::setStepContent(const SolutionStep& step) {
    messageLabel_->setText("");
    mathLabel_->setLatex("");
    if (const auto message = step.find(std::string(solutionStepKey::messageString));
        message != step.end()) {
        messageLabel_->setText(message->second);
    } else if (const auto latex = step.find(std::string(solutionStepKey::latexString));
               latex != step.end()) {
        mathLabel_->setLatex(prettifyLatex(latex->second));
    }
    messageLabel_->setHidden(messageLabel_->text().empty());
    scrollView_->setHidden(mathLabel_->latex().empty());
}

} // namespace quarvel
