#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

namespace quarvel {

// Input rows of calculators whose number of inputs is not fixed. The cells are passive: they
// build and style their design once (awakeFromNib) and hold their subviews; screens fill them.
// Their fields take input only from the screens' keypads.

// One given value of a formula-table calculator: name, symbol, field and unit.
class ValueInputTableViewCell : public ui::TableCell {
public:
    static constexpr const char* kDesignName = "ValueInputTableViewCell";

    // Empty references.
    ValueInputTableViewCell() = default;
    // The cell of the design: subviews connected, then styled.
    static std::shared_ptr<ValueInputTableViewCell> fromDesign();

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::LatexLabel>& mathLabel() const { return mathLabel_; }
    const std::shared_ptr<ui::FloatingLabelTextField>& inputTextField() const {
        return inputTextField_;
    }
    const std::shared_ptr<ui::LatexLabel>& unitLabel() const { return unitLabel_; }

    void awakeFromNib();

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::LatexLabel> mathLabel_;
    std::shared_ptr<ui::FloatingLabelTextField> inputTextField_;
    std::shared_ptr<ui::LatexLabel> unitLabel_;
};

// One numbered pair of inputs of the quick-stochastics calculator: a value and its probability.
class EnumeratedInputTableViewCell : public ui::TableCell {
public:
    static constexpr const char* kDesignName = "EnumeratedInputTableViewCell";

    EnumeratedInputTableViewCell() = default;
    static std::shared_ptr<EnumeratedInputTableViewCell> fromDesign();

    std::shared_ptr<ui::Label> enumeratingLabel() const { return enumeratingLabel_.lock(); }
    std::shared_ptr<ui::FloatingLabelTextField> integerTextField() const {
        return integerTextField_.lock();
    }
    std::shared_ptr<ui::FloatingLabelTextField> doubleTextField() const {
        return doubleTextField_.lock();
    }

    void awakeFromNib();

private:
    // The cell's view tree owns these.
    std::weak_ptr<ui::Label> enumeratingLabel_;
    std::weak_ptr<ui::FloatingLabelTextField> integerTextField_;
    std::weak_ptr<ui::FloatingLabelTextField> doubleTextField_;
};

// The last row of the quick-stochastics table: a plus sign that appends an input row.
class AddCellTableViewCell : public ui::TableCell {
public:
    static constexpr const char* kDesignName = "AddCellTableViewCell";

    AddCellTableViewCell() = default;
    static std::shared_ptr<AddCellTableViewCell> fromDesign();

    std::shared_ptr<ui::ImageView> plusImageview() const { return plusImageview_.lock(); }

    // Tints the plus sign with the accent of the palette current now; reused cells keep it.
    void awakeFromNib();

private:
    std::weak_ptr<ui::ImageView> plusImageview_;
};

} // namespace quarvel
