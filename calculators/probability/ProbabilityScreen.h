#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "calculators/probability/ProbabilityChartStyle.h"
#include "platform/ui/ImageView.h"

#include <memory>
#include <string>
#include <vector>

namespace quarvel {

// The frame settings of every probability screen: the stochastics keypad with "." beside 1, 2, 3.
frame::CalculatorSettings probabilityScreenSettings(frame::FieldLayout fields,
                                                    std::vector<frame::ModeSpec> modes,
                                                    std::int64_t requiredAmountOfTextFields);

// What the Bernoulli and binomial screens share on the frame: the keypad of the stochastics
// screens with "." beside 1, 2, 3, a picture above the fields (the mode's, or the screen's own
// without modes), the chart
// colours read from the palette when Calculate is pressed, and, where p is typed beside whole
// counts, the "." key only in the p field.
class ProbabilityScreen : public frame::CalculatorScreen {
public:
    static constexpr const char* kDotKey = ".";
    static constexpr const char* kPId = "pTextField";

    std::shared_ptr<ui::ImageView> modeImageView() const {
        return ownPicture_ ? ownPicture_ : CalculatorScreen::modeImageView();
    }
    std::shared_ptr<ui::FlatButton> dotButton() const { return keyButton(kDotKey); }

protected:
    struct Layout {
        frame::FieldLayout fields;
        std::vector<frame::ModeSpec> modes; // the first is chosen when the screen opens
        std::int64_t requiredAmountOfTextFields = 0;
        std::string picture;     // the picture of a screen without modes
        bool dotOnlyInP = false; // "." types only into the p field
    };
    ProbabilityScreen(Layout layout, frame::CalculatorHost& host);

    // The picture of a screen without modes, the screen's own views (addOwnViews) and the
    // fields.
    void buildInputs(ui::StackView& container) override;
    virtual void addOwnViews(ui::StackView& /*container*/) {}
    bool isKeyEnabled(const frame::KeySpec& key,
                      const ui::FloatingLabelTextField& field) const override;

    // The chart colours of the current palette; chart failures go to the analytics log.
    static ProbabilityChartStyle chartStyle();

private:
    std::string picture_;
    bool dotOnlyInP_ = false;
    std::shared_ptr<ui::ImageView> ownPicture_;
};

} // namespace quarvel
