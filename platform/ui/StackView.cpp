/*
 * Keeps the order of a stack view's arranged subviews and writes its layout settings; no frames
 * are computed here. The arrangement is a list of weak references beside the subview list, so it
 * keeps no view alive and may hold expired entries, which readers skip and edits prune. Adding
 * goes through insertArrangedSubview(), which makes the view a subview first, and
 * willRemoveSubview() takes a removed subview out of the arrangement.
 */
#include "platform/ui/StackView.h"

#include "platform/ui/PropertyWriter.h"

#include <algorithm>

namespace quarvel::ui {

namespace {

const char* distributionName(StackDistribution distribution) {
    switch (distribution) {
    case StackDistribution::Fill:
        return "fill";
    case StackDistribution::FillEqually:
        return "fillEqually";
    case StackDistribution::FillProportionally:
        return "fillProportionally";
    case StackDistribution::EqualSpacing:
        return "equalSpacing";
    case StackDistribution::EqualCentering:
        return "equalCentering";
    }
    // Reached only for a value outside the enumerators; the switch has no default case.
    return "fill";
}

const char* alignmentName(StackAlignment alignment) {
    switch (alignment) {
    case StackAlignment::Fill:
        return "fill";
    case StackAlignment::Leading:
        return "leading";
    case StackAlignment::Center:
        return "center";
    case StackAlignment::Trailing:
        return "trailing";
    }
    return "fill";
}

} // namespace

std::vector<std::shared_ptr<View>> StackView::arrangedSubviews() const {
    std::vector<std::shared_ptr<View>> result;
    for (const auto& weak : arranged_) {
        if (auto view = weak.lock()) {
            result.push_back(std::move(view));
        }
    }
    return result;
}

bool StackView::addArrangedSubview(std::shared_ptr<View> view) {
    // This size may count expired entries; the insertion prunes them and clamps the index
    // afterwards.
    const auto end = arranged_.size();
    return insertArrangedSubview(std::move(view), end);
}

bool StackView::insertArrangedSubview(std::shared_ptr<View> view, std::size_t index) {
    if (!view) {
        return false;
    }
    // When addSubview() refuses the view, the arrangement is left as it was.
    if (view->superview().get() != this && !addSubview(view)) {
        return false;
    }
    std::erase_if(arranged_, [](const std::weak_ptr<View>& weak) { return weak.expired(); });
    const auto position = std::find_if(arranged_.begin(), arranged_.end(),
                                       [&view](const auto& weak) { return weak.lock() == view; });
    if (position != arranged_.end()) {
        // Erasing the old entry shifts later ones down by one. Moving A to index 2 in A, B, C
        // turns the index into 1, which gives B, A, C: still in front of C, where index 2 pointed.
        if (static_cast<std::size_t>(position - arranged_.begin()) < index) {
            index -= 1;
        }
        arranged_.erase(position);
    }
    index = std::min(index, arranged_.size());
    arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(index), std::move(view));
    return true;
}

void StackView::removeArrangedSubview(const View& view) {
    std::erase_if(arranged_, [&view](const std::weak_ptr<View>& weak) {
        auto locked = weak.lock();
        return !locked || locked.get() == &view;
    });
}

void StackView::willRemoveSubview(View& view) {
    removeArrangedSubview(view);
}

void StackView::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.text("axis", axis_ == Axis::Horizontal ? "horizontal" : "vertical");
    writer.number("spacing", spacing_);
    writer.text("distribution", distributionName(distribution_));
    writer.text("alignment", alignmentName(alignment_));
    writer.beginArray("arrangedSubviews");
    for (const auto& view : arrangedSubviews()) {
        // Only ids are written, in arrangement order, which can differ from the order of the
        // subviews.
        writer.integer({}, static_cast<std::int64_t>(view->id()));
    }
    writer.endArray();
}

} // namespace quarvel::ui
