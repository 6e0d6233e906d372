#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/ReusableView.h"

#include <memory>

namespace quarvel::ui {

enum class CellSelectionStyle { None, Default };

// A row of a table: a content view for the row's subviews, an optional text label and an
// optional accessory view at the trailing edge.
class TableCell : public ReusableView {
public:
    TableCell() : ReusableView(ViewKind::TableCell) {}

    // Created on first use as the cell's first subview.
    std::shared_ptr<View> contentView();
    // A label inside the content view, created on first use (plain cells show their text here).
    std::shared_ptr<Label> textLabel();
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    CellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(CellSelectionStyle style) { selectionStyle_ = style; }

    void serializeProperties(PropertyWriter& writer) const override;

protected:
    explicit TableCell(ViewKind kind) : ReusableView(kind) {}

private:
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<View> accessoryView_;
    bool selected_ = false;
    CellSelectionStyle selectionStyle_ = CellSelectionStyle::Default;
};

} // namespace quarvel::ui
