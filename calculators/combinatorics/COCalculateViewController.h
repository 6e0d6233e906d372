#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/ImageView.h"

#include <memory>

namespace quarvel {

// The combinatorics screen: the six counting modes, n and k, in mode 1 a list of k values
// separated by ";" (the ";" key types only there). The model runs on the main thread.
class COCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kK = "kTextField";
    static constexpr const char* kN = "nTextField";
    static constexpr const char* kListKey = ";";

    explicit COCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    const std::shared_ptr<ui::ImageView>& modeImageView() const { return modeImageView_; }

protected:
    // Shows the mode's name, picture and k field; keeps only the first value of a k list.
    // Any other index is ignored.
    void setMode(std::int64_t mode) override;
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    bool isKeyEnabled(const frame::KeySpec& key,
                      const ui::FloatingLabelTextField& field) const override;
    void buildInputs(ui::StackView& container) override;

private:
    bool listKeyTypesInto(const ui::FloatingLabelTextField* field) const;

    std::shared_ptr<ui::ImageView> modeImageView_;
};

} // namespace quarvel
