#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SegmentedControl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quarvel {

// Typing rules of the binomial-formula terms, apart from the screen so they read as a table.
namespace binomialTyping {

// The key that appends the focused term's letter: x in a, y in b.
inline constexpr const char* kVariableKey = "x/y";

// A key typed into a field holding `text` with the cursor at `cursor` (UTF-16 units, the
// selection already removed). A term that holds its letter starts anew; the letter goes after a
// fraction, which is bracketed first.
frame::TextEdit keyEdit(std::string_view title, char letter, const std::string& text,
                        std::int64_t cursor);

// After a delete: when the removed text held a letter, the brackets go too and the cursor stands
// at the end.
frame::TextEdit afterDelete(const std::string& removed, frame::TextEdit edit);

} // namespace binomialTyping

// The binomial-formula calculator's input screen: the formula chosen with a three-segment
// control and its picture, the terms a (letter x) and b (letter y). The model runs on the main
// thread. The chosen formula is recorded with the calculation and restored with it.
class BFCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kA = "a";
    static constexpr const char* kB = "b";
    static constexpr const char* kFormulaControlId = "choosenFormula";

    BFCalculateViewController();

    // Scene "CalculateViewController" of the storyboard "BFMain".
    static void registerScene(ui::SceneRegistry& registry);

    std::int64_t choosenFormula() const { return choosenFormula_; }
    const std::shared_ptr<ui::SegmentedControl>& formulaControl() const { return formulaControl_; }
    const std::shared_ptr<ui::ImageView>& formulaImageView() const { return formulaImageView_; }

    void segmentedControlTapped(ui::SegmentedControl& control);
    // Every key but Calculate and delete.
    void tappedBinomialKey(ui::FlatButton& key);
    void tappedBinomialDelete();

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    void buildInputs(ui::StackView& container) override;
    std::optional<std::int64_t> selectedMode() const override { return choosenFormula_; }
    // 0, 1 or 2; anything else is the first formula.
    void setMode(std::int64_t mode) override;

private:
    std::shared_ptr<ui::SegmentedControl> formulaControl_;
    std::shared_ptr<ui::ImageView> formulaImageView_;
    std::int64_t choosenFormula_ = 0;
};

} // namespace quarvel
