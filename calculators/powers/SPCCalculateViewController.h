#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SegmentedControl.h"

#include <cstdint>
#include <memory>

namespace quarvel {

// The simple power calculator's input screen: a two-segment control (0 power a^x, 1 root of
// index k) over two layouts, each with one field of "aTextField" (exponent or index) and one of
// "xTextField" (base or radicand). Fields of one id mirror each other, so a mode change keeps
// what was typed. Only a history pick restores the mode.
class SPCCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kFirstId = "aTextField";
    static constexpr const char* kSecondId = "xTextField";
    static constexpr const char* kModeControlId = "segmentedControl";

    SPCCalculateViewController();

    // Scene "CalculateViewController" of the storyboard "SPCMain".
    static void registerScene(ui::SceneRegistry& registry);

    std::int64_t mode() const { return mode_; }
    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const { return control_; }
    const std::shared_ptr<ui::StackView>& modeAView() const { return modeAView_; }
    const std::shared_ptr<ui::StackView>& modeBView() const { return modeBView_; }

    void segmentedControlTapped(ui::SegmentedControl& control);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    void buildInputs(ui::StackView& container) override;
    std::optional<std::int64_t> selectedMode() const override { return mode_; }
    // 0 or 1; any other value is ignored.
    void setMode(std::int64_t mode) override;

private:
    std::shared_ptr<ui::StackView> makeLayout(const frame::FieldSpec& left,
                                              const frame::FieldSpec& right);

    std::shared_ptr<ui::SegmentedControl> control_;
    std::shared_ptr<ui::StackView> modeAView_;
    std::shared_ptr<ui::StackView> modeBView_;
    std::int64_t mode_ = 0;
};

} // namespace quarvel
