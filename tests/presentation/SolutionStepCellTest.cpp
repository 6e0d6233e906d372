/*
 * Checks how a solution step cell turns a step's title, message and formula into labels, and hides
 * the ones with nothing to show. The tables run through a single cell, so a case also proves that
 * nothing of the one before it is left over.
 */
#include "presentation/SolutionStepTableViewCell.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

TEST(SolutionStepCell, BoldTitlesLoseTheirMarker) {
    struct Case {
        std::string title;
        std::string shown;
        std::string font;
    };
    // The marker counts only at the end of a title; elsewhere it is ordinary text. The plain title
    // after the bold one also checks that the font goes back to the normal weight.
    const std::vector<Case> cases = {
        {"Step 1    Result#bold", "Step 1    Result", "Avenir-Heavy"},
        {"Step 2    Add", "Step 2    Add", "Avenir-Book"},
        {"#bold in the middle", "#bold in the middle", "Avenir-Book"},
        {"#bold", "", "Avenir-Heavy"},
    };
    SolutionStepTableViewCell cell;
    for (const auto& [title, shown, font] : cases) {
        cell.setStepTitle(title);
        EXPECT_EQ(cell.stepTitleLabel()->text(), shown) << title;
        EXPECT_EQ(cell.stepTitleLabel()->font().name, font) << title;
        EXPECT_EQ(cell.stepTitleLabel()->font().size, 14) << title;
    }
}

TEST(SolutionStepCell, ShowsTheMessageOrThePrettifiedFormula) {
    struct Case {
        SolutionStep step;
        std::string message;
        std::string latex;
    };
    // A message wins over a formula when a step has both. In the first case the product sign and
    // brackets become LaTeX commands and "+-3" is reduced to "-3".
    const std::vector<Case> cases = {
        {{{"title", "t"}, {"latexString", "x*(2+-3)"}}, "", "x\\cdot \\left(2-3\\right)"},
        {{{"title", "t"}, {"messageString", "No solution."}}, "No solution.", ""},
        {{{"title", "t"}, {"messageString", "Both."}, {"latexString", "x"}}, "Both.", ""},
        {{{"title", "t"}}, "", ""},
        {{}, "", ""},
    };
    SolutionStepTableViewCell cell;
    for (const auto& [step, message, latex] : cases) {
        // Fills both labels first, so a step that lacks a key must actively clear what the label
        // held, as in a reused cell.
        cell.setStepContent({{"title", "t"}, {"latexString", "stale"}, {"messageString", "stale"}});
        cell.setStepContent(step);
        EXPECT_EQ(cell.messageLabel()->text(), message);
        EXPECT_EQ(cell.mathLabel()->latex(), latex);
        // What shows nothing takes no room in the row.
        EXPECT_EQ(cell.messageLabel()->isHidden(), message.empty());
        EXPECT_EQ(cell.scrollView()->isHidden(), latex.empty());
    }
}

// A step's row is as high as what it shows: a step without a title continues the one above, and
// the calculators' row heights only estimate the height.
TEST(SolutionStepCell, SizesToWhatItShows) {
    SolutionStepTableViewCell cell;
    EXPECT_TRUE(cell.sizesToContent());
    // "#bold" counts as empty because no text is left once the marker is removed. The last title
    // checks that a hidden label comes back.
    for (const auto& [title, hidden] : {std::pair{"Insert", false},
                                        {"", true},
                                        {"#bold", true},
                                        {"Quick Solution#bold", false}}) {
        cell.setStepTitle(title);
        EXPECT_EQ(cell.stepTitleLabel()->isHidden(), hidden) << title;
    }
}

} // namespace
} // namespace quarvel
