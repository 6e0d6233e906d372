/*
 * Builds the input cells of the calculator tables in code. Each fromDesign creates a cell, puts a
 * horizontal row into its content view, fills the row from left to right and stores the parts in
 * the cell. It then calls awakeFromNib itself, which applies colours and input behaviour to the
 * stored parts. That call therefore has to stay last.
 */
#include "presentation/InputCells.h"

#include "platform/ui/StackView.h"
#include "presentation/Colors.h"
#include "presentation/Palette.h"
#include "presentation/ScreenUtilities.h"

namespace quarvel {
namespace {

// The row is already in the content view when it is returned, so callers only add their parts to
// it.
std::shared_ptr<ui::StackView> makeRow(ui::TableCell& cell, double spacing) {
    auto row = std::make_shared<ui::StackView>();
    row->setAxis(ui::Axis::Horizontal);
    row->setAlignment(ui::StackAlignment::Center);
    row->setSpacing(spacing);
    cell.contentView()->addSubview(row);
    return row;
}

// Sets the look of an unmarked field. ErrorManager::reportError uses the same border setter, so a
// marked field returns to normal when it gets fieldBorderColor again.
std::shared_ptr<ui::FloatingLabelTextField> makeField() {
    auto field = std::make_shared<ui::FloatingLabelTextField>();
    field->setBorderShown(true);
    field->setBorderColor(fieldBorderColor());
    return field;
}

} // namespace

std::shared_ptr<ValueInputTableViewCell> ValueInputTableViewCell::fromDesign() {
    auto cell = std::make_shared<ValueInputTableViewCell>();
    auto row = makeRow(*cell, 8);
    auto names = std::make_shared<ui::StackView>();
    names->setAxis(ui::Axis::Vertical);
    cell->titleLabel_ = std::make_shared<ui::Label>();
    cell->titleLabel_->setFont(ui::Font::named("Avenir-Book", 14));
    // A symbol's name wraps as far as it needs and may name a subscripted symbol ("h_a").
    cell->titleLabel_->setNumberOfLines(0);
    cell->titleLabel_->setMarksSubscripts(true);
    cell->mathLabel_ = std::make_shared<ui::LatexLabel>();
    cell->inputTextField_ = makeField();
    cell->unitLabel_ = std::make_shared<ui::LatexLabel>();
    // Names and fields take half the row each, so the fields of all rows line up; the unit
    // keeps its whole width at the end.
    names->setAccessibilityIdentifier("valueInputNames");
    cell->unitLabel_->setAccessibilityIdentifier("valueInputUnit");
    names->addArrangedSubview(cell->titleLabel_);
    names->addArrangedSubview(cell->mathLabel_);
    row->addArrangedSubview(names);
    row->addArrangedSubview(cell->inputTextField_);
    row->addArrangedSubview(cell->unitLabel_);
    // awakeFromNib uses all four parts without a null check, so each must be assigned by now.
    cell->awakeFromNib();
    return cell;
}

// Expects a cell whose label, formula, field and unit are all set, as fromDesign leaves it.
void ValueInputTableViewCell::awakeFromNib() {
    inputTextField_->setBackgroundLayerColor(primaryBackgroundColor());
    titleLabel_->setTextColor(primaryTextColor());
    mathLabel_->setTextColor(primaryTextColor());
    unitLabel_->setTextColor(primaryTextColor());
    suppressSystemKeyboard({inputTextField_});
}

std::shared_ptr<EnumeratedInputTableViewCell> EnumeratedInputTableViewCell::fromDesign() {
    auto cell = std::make_shared<EnumeratedInputTableViewCell>();
    auto row = makeRow(*cell, 8);
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::named("Avenir-Medium", 16));
    // The row number keeps its width; the two fields share the rest.
    label->setAccessibilityIdentifier("rowNumber");
    auto integerField = makeField();
    auto doubleField = makeField();
    row->setDistribution(ui::StackDistribution::Fill);
    row->addArrangedSubview(label);
    row->addArrangedSubview(integerField);
    row->addArrangedSubview(doubleField);
    // Stored before awakeFromNib runs, which reads them back through the accessors. Assigned
    // later, they would be skipped there without any error, leaving the cell unstyled.
    cell->enumeratingLabel_ = label;
    cell->integerTextField_ = integerField;
    cell->doubleTextField_ = doubleField;
    cell->awakeFromNib();
    return cell;
}

void EnumeratedInputTableViewCell::awakeFromNib() {
    if (auto label = enumeratingLabel()) {
        label->setTextColor(primaryTextColor());
    }
    // Both fields get the same treatment, and each is checked alone, so a missing one does not
    // stop the other from being styled.
    for (const auto& field : {integerTextField(), doubleTextField()}) {
        if (field) {
            field->setBackgroundLayerColor(primaryBackgroundColor());
            field->setTextAlignment(ui::TextAlignment::Center);
            suppressSystemKeyboard({field});
        }
    }
}

std::shared_ptr<AddCellTableViewCell> AddCellTableViewCell::fromDesign() {
    auto cell = std::make_shared<AddCellTableViewCell>();
    auto plus = std::make_shared<ui::ImageView>(ui::ImageName::resource("plus"));
    plus->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Gives the image a 32 by 32 point frame, inside which ScaleAspectFit keeps its proportions.
    plus->setFrame(ui::Rect{{0, 0}, {32, 32}});
    auto row = makeRow(*cell, 0);
    row->addArrangedSubview(plus);
    cell->plusImageview_ = plus;
    cell->awakeFromNib();
    return cell;
}

void AddCellTableViewCell::awakeFromNib() {
    // The tint is read once, when the cell is built; a cell that already exists needs this call
    // again to pick up a different colour.
    if (auto plus = plusImageview()) {
        plus->setTintColor(palette::c4());
    }
}

} // namespace quarvel
