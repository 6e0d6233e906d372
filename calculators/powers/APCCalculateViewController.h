#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "core/OperatorType.h"
#include "platform/ui/Button.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarvel {

// The advanced power calculator's input screen: five picture segments, one mode view each
// (c1·x^a, c1·(x^a)^b, (c1·x^a)^b, c1·x^a ∘ c2·x^b, c1·x^a ∘ c2·y^b). Every input has a field in
// each mode view that uses it; the fields of one input share their id and text, and Calculate
// reads only the shown ones. Modes D and E share the operator, picked from a popup. Mode and
// operator are kept in the history record only.
class APCCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr std::int64_t kModeCount = 5;
    static constexpr const char* kOperatorButtonId = "operatorButton";
    static constexpr const char* kManualImage = "apc_info";

    explicit APCCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    // The inputs that must be filled whenever a field of theirs is shown.
    const std::vector<std::string>& requiredCertainFieldIds() const {
        return requiredCertainFieldIds_;
    }

    std::shared_ptr<ui::View> modeView(std::int64_t mode) const { return modePanel(mode); }
    const std::vector<std::shared_ptr<ui::FloatingActionButton>>& operatorButtons() const {
        return operatorButtons_;
    }
    std::int64_t mode() const { return selectedMode().value_or(0); }

    std::int64_t selectedOperatorIndex() const { return selectedOperatorIndex_; }
    // 0 to 3; titles both operator buttons. Any other index is ignored.
    void setSelectedOperatorIndex(std::int64_t index);

    // The fields of the id whose mode view is shown; the fields of the id being edited.
    TextFieldList shownFields(const std::string& id) const;
    TextFieldList siblingFields() const;

    void showOperatorPicker();

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    void buildInputs(ui::StackView& container) override;
    void didRestoreCalculation(const Calculation& record) override;

private:
    std::vector<std::string> requiredCertainFieldIds_{"aTextField", "bTextField"};
    std::vector<std::shared_ptr<ui::FloatingActionButton>> operatorButtons_;
    std::int64_t selectedOperatorIndex_ = 0;
};

} // namespace quarvel
