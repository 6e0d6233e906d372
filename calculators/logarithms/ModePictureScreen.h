#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SegmentedControl.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace quarvel::logarithms {

// One mode of a screen: its segment title and its picture.
struct ModePicture {
    const char* title;
    const char* picture;
};

// A logarithm screen whose modes sit on a segmented control ("segmentedControl") above a
// picture of the chosen one ("modeImageView") and the fields of the settings. Before any mode is
// set the first one shows. The help button sits at the bottom right.
class ModePictureScreen : public frame::CalculatorScreen {
public:
    ModePictureScreen(frame::CalculatorSettings settings, std::vector<ModePicture> modes);

    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const {
        return segmentedControl_;
    }
    const std::shared_ptr<ui::ImageView>& modeImageView() const { return modeImageView_; }

    // Selects the mode and shows its picture; the texts stay. Any other index is ignored.
    void setMode(std::int64_t mode) override;

    void viewDidLayoutSubviews() override;

protected:
    std::optional<std::int64_t> selectedMode() const override;
    void buildInputs(ui::StackView& container) override;
    // What the screen shows besides the picture for a mode, also before any mode is set.
    virtual void didShowMode(std::size_t /*mode*/) {}

private:
    void showMode(std::size_t mode);
    void segmentedControlValueChanged();

    std::vector<ModePicture> modes_;
    std::shared_ptr<ui::SegmentedControl> segmentedControl_;
    std::shared_ptr<ui::ImageView> modeImageView_;
};

} // namespace quarvel::logarithms
