#pragma once

// The right, isosceles and arbitrary triangle screens: one formula table each over the shape's
// catalogue. The isosceles screen adds a switch for the obtuse triangle, which changes its field
// set, its rules and its help image.

#include "calculators/formula_network/FormulaTableScreen.h"
#include "calculators/plane_geometry/KivoTriangles.h"
#include "platform/ui/Slider.h"

#include <memory>
#include <string>

namespace quarvel {

class RTCalculateViewController : public formula_network::FormulaTableScreen {
public:
    RTCalculateViewController();
};

class ATCalculateViewController : public formula_network::FormulaTableScreen {
public:
    ATCalculateViewController();
};

class ITCalculateViewController : public formula_network::FormulaTableScreen {
public:
    static constexpr const char* kAcuteHelpImage = KivoIsoscelesTriangle::kAcuteHelpImage;
    static constexpr const char* kObtuseHelpImage = KivoIsoscelesTriangle::kObtuseHelpImage;

    ITCalculateViewController();

    const std::shared_ptr<ui::Switch>& triangleSwitch() const { return triangleSwitch_; }
    // The triangle type of the rows shown (the switch's position once a Clear all applied it).
    bool isObtuse() const { return obtuse_; }
    std::string helpImage() const;

    // A change of the switch clears everything and shows the rows of the other type.
    void triangleSwitchValueChanged();
    void tappedManualButton() override;
    void viewDidLoad() override;

protected:
    void buildInputs(ui::StackView& container) override;
    void resetScreenValues() override;
    formula_network::FormulaTableSettings::Solve solver() const override;

private:
    void applyTriangleType();

    std::shared_ptr<ui::Switch> triangleSwitch_;
    bool obtuse_ = false;
};
} // namespace quarvel
