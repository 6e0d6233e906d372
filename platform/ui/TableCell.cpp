#include "platform/ui/TableCell.h"

#include "platform/ui/PropertyWriter.h"

namespace quarvel::ui {

void ReusableView::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.text("reuseIdentifier", reuseIdentifier_);
}

std::shared_ptr<View> TableCell::contentView() {
    if (!contentView_) {
        contentView_ = std::make_shared<View>();
        insertSubview(contentView_, 0);
    }
    return contentView_;
}

std::shared_ptr<Label> TableCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        contentView()->addSubview(textLabel_);
    }
    return textLabel_;
}

void TableCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) {
        accessoryView_->removeFromSuperview();
    }
    accessoryView_ = std::move(view);
    if (accessoryView_) {
        addSubview(accessoryView_);
    }
}

void TableCell::serializeProperties(PropertyWriter& writer) const {
    ReusableView::serializeProperties(writer);
    writer.flag("selected", selected_);
    writer.text("selectionStyle", selectionStyle_ == CellSelectionStyle::None ? "none" : "default");
    if (accessoryView_) {
        writer.integer("accessoryView", static_cast<std::int64_t>(accessoryView_->id()));
    }
}

} // namespace quarvel::ui
