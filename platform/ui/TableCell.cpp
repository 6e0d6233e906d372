/*
 * Builds the parts of table cells on first use and strips a cell back to its own views for reuse.
 * rememberOwnSubviews() has to run before dropAddedSubviews(): with nothing remembered, every
 * subview counts as added and is removed. Both look two levels deep, at the view's children and
 * their children, which for a table cell covers what sits in the content view.
 */
#include "platform/ui/TableCell.h"

#include "platform/ui/PropertyWriter.h"

#include <algorithm>

namespace quarvel::ui {

void ReusableView::rememberOwnSubviews() {
    own_.clear();
    for (const auto& child : subviews()) {
        own_.push_back(child);
        for (const auto& grandchild : child->subviews()) {
            own_.push_back(grandchild);
        }
    }
}

void ReusableView::dropAddedSubviews() {
    const auto isOwn = [this](const std::shared_ptr<View>& view) {
        return std::any_of(own_.begin(), own_.end(),
                           [&view](const std::weak_ptr<View>& own) { return own.lock() == view; });
    };
    // A copy, because removing a child changes the list being walked.
    const auto children = subviews();
    for (const auto& child : children) {
        if (!isOwn(child)) {
            child->removeFromSuperview();
            continue;
        }
        const auto grandchildren = child->subviews();
        for (const auto& grandchild : grandchildren) {
            if (!isOwn(grandchild)) {
                grandchild->removeFromSuperview();
            }
        }
    }
}

void ReusableView::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.text("reuseIdentifier", reuseIdentifier_);
}

std::shared_ptr<View> TableCell::contentView() {
    if (!contentView_) {
        contentView_ = std::make_shared<View>();
    }
    // A reused cell may have dropped it when it was made while configuring a row.
    if (contentView_->superview().get() != this) {
        insertSubview(contentView_, 0);
    }
    return contentView_;
}

std::shared_ptr<Label> TableCell::textLabel() {
    return inContentView(textLabel_);
}

std::shared_ptr<LatexLabel> LatexTableCell::latexLabel() {
    return inContentView(latexLabel_);
}

void TableCell::rememberOwnSubviews() {
    // Creates the content view before the snapshot is taken, so that it counts as the cell's own.
    contentView();
    ReusableView::rememberOwnSubviews();
}

void TableCell::dropAddedSubviews() {
    ReusableView::dropAddedSubviews();
    // The base class may just have detached the accessory. Letting go of it here keeps
    // accessoryView() and the serialized id from naming a view the cell no longer shows. An
    // accessory that was there when the cell's own views were remembered stays.
    if (accessoryView_ && accessoryView_->superview().get() != this) {
        accessoryView_.reset();
    }
}

void TableCell::setAccessoryView(std::shared_ptr<View> view) {
    // The old accessory leaves first; passing the same view again simply detaches and re-adds it.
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
    writer.flag("sizesToContent", sizesToContent_);
    writer.text("selectionStyle", selectionStyle_ == CellSelectionStyle::None ? "none" : "default");
    if (accessoryView_) {
        writer.integer("accessoryView", static_cast<std::int64_t>(accessoryView_->id()));
    }
}

} // namespace quarvel::ui
