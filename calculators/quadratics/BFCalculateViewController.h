#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/ImageView.h"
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

    explicit BFCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    // The formula chosen on the frame's mode picker, 0 to 2.
    std::int64_t choosenFormula() const { return selectedMode().value_or(0); }
    const std::shared_ptr<ui::SegmentedControl>& formulaControl() const {
        return segmentedControl();
    }
    const std::shared_ptr<ui::ImageView>& formulaImageView() const { return modeImageView(); }

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    std::optional<frame::TextEdit> editAtCursor(const frame::KeySpec& key,
                                                const ui::FloatingLabelTextField& field,
                                                std::int64_t cursor) override;
    // The letter key hands the focus on to the next term.
    void didEditCurrentField(const frame::KeySpec& key, bool textChanged) override;
};

} // namespace quarvel
