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
    // The row as high as what the cell shows (a typeset formula is measured only where it is
    // drawn): the table's height for the row is then an estimate, neither a least nor a fixed
    // height.
    bool sizesToContent() const { return sizesToContent_; }
    void setSizesToContent(bool sizes) { sizesToContent_ = sizes; }

    // The content view is always the cell's own; an accessory set while configuring a row goes
    // with the row.
    void rememberOwnSubviews() override;
    void dropAddedSubviews() override;

    void serializeProperties(PropertyWriter& writer) const override;

protected:
    explicit TableCell(ViewKind kind) : ReusableView(kind) {}

    // A view of the cell made on first use inside the content view, put back there when a
    // reuse dropped it.
    template <class Part>
    std::shared_ptr<Part> inContentView(std::shared_ptr<Part>& part) {
        if (!part) {
            part = std::make_shared<Part>();
        }
        auto content = contentView();
        if (part->superview() != content) {
            content->addSubview(part);
        }
        return part;
    }

private:
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<View> accessoryView_;
    bool selected_ = false;
    bool sizesToContent_ = false;
    CellSelectionStyle selectionStyle_ = CellSelectionStyle::Default;
};

// A row showing one LaTeX formula, such as a step of a solution: the label fills the content
// view and the row takes the typeset formula's height in the display.
class LatexTableCell : public TableCell {
public:
    LatexTableCell() = default;

    // Created on first use inside the content view; it stays through reuse.
    std::shared_ptr<LatexLabel> latexLabel();
    void setLatex(std::string latex) { latexLabel()->setLatex(std::move(latex)); }

private:
    std::shared_ptr<LatexLabel> latexLabel_;
};

} // namespace quarvel::ui
