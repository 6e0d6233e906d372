#pragma once

#include "calculators/equations/LinearFunctionInputs.h"
#include "calculators/frame/CalculatorScreen.h"

#include <memory>

namespace quarvel {

// The linear-function calculator's input screen: slope m, intercept n and two points. Calculate
// is enabled only while the typed values can be solved; the model runs on the background queue.
class LECalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kM = "m";
    static constexpr const char* kN = "n";
    static constexpr const char* kX1 = "p_1_x_1";
    static constexpr const char* kY1 = "p_1_y_1";
    static constexpr const char* kX2 = "p_2_x_2";
    static constexpr const char* kY2 = "p_2_y_2";
    // A key with this tag never runs the check while typing.
    static constexpr int kUncheckedKeyTag = 100;

    explicit LECalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    // Enables Calculate and paints it in the enabled or the disabled colour.
    void setCalculateButtonEnabled(bool enabled);
    // The check while typing: the edited text, then whether the six texts can be solved.
    void checkCurrentInput();
    // The help alert listing the accepted input combinations.
    void tappedManualButton() override;
    void showInputError(const InputFailure& failure, const TextFieldList& fields) override;

    void textFieldDidBeginEditing(ui::FloatingLabelTextField& field) override;

    void loadView() override;

    // The six texts and tags as the model takes them.
    LinearFunctionInputs linearInputs(bool withTags) const;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    void didEditCurrentField(const frame::KeySpec& key, bool textChanged) override;
    void didRestoreInputs() override;
    void didClearAll() override;

private:
    // Reads the texts and shows their first fault (KivoLinearEquation::checkInputs) on its fields.
    void checkAllInputs();
};

} // namespace quarvel
