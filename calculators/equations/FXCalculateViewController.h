#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/Label.h"

#include <memory>

namespace quarvel {

// The find-x calculator's input screen: the left and the right side of an equation in x, typed
// on the keypad, with the equation typeset live below the fields. Every check and every step
// comes from the model; the calculation runs on the main thread.
class FXCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kLeft = "left";
    static constexpr const char* kRight = "right";

    explicit FXCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    const std::shared_ptr<ui::LatexLabel>& latexStringLabel() const { return latexStringLabel_; }
    const std::shared_ptr<ui::Label>& yourInputLabel() const { return yourInputLabel_; }

    // The preview of the two texts as they stand.
    void updateLatexPreview();

    void textFieldDidChangeSelection(ui::FloatingLabelTextField& field) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    void buildInputs(ui::StackView& container) override;
    void didEditCurrentField(const frame::KeySpec& key, bool textChanged) override;
    void didRestoreInputs() override;
    void didClearAll() override;

private:
    std::shared_ptr<ui::Label> yourInputLabel_;
    std::shared_ptr<ui::LatexLabel> latexStringLabel_;
};

} // namespace quarvel
