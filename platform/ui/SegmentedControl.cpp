/*
 * Keeps a row of segments as two parallel lists: the segment data in segments_ and one container
 * view per segment in subviews(), both in the same order. Inserting, removing and replacing must
 * touch both at the same index, or later lookups reach the wrong view. The selected index is
 * shifted along with the segments. User taps send ValueChanged, while changes made by code do not.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/ui/Label.h"
#include "platform/ui/PropertyWriter.h"

#include <algorithm>

namespace quarvel::ui {

std::shared_ptr<View> SegmentedControl::makeSegmentView(const Segment& segment) const {
    auto container = std::make_shared<View>();
    // An image wins over a title; a segment with neither gets an empty label. The container around
    // them lets setImage() swap the picture without replacing the segment's view.
    if (segment.image) {
        container->addSubview(std::make_shared<ImageView>(segment.image));
    } else {
        auto label = std::make_shared<Label>();
        label->setText(segment.title.value_or(""));
        label->setTextAlignment(TextAlignment::Center);
        container->addSubview(label);
    }
    return container;
}

void SegmentedControl::insert(Segment segment, int index) {
    // Out-of-range positions are moved to the nearest end: with 3 segments, 10 appends and -5
    // inserts at the front.
    index = std::clamp(index, 0, numberOfSegments());
    // Built before the segment is moved into the list, since the move empties its title and image.
    auto view = makeSegmentView(segment);
    segments_.insert(segments_.begin() + index, std::move(segment));
    insertSubview(view, static_cast<std::size_t>(index));
    // Keeps the same segment selected: with 1 selected, inserting at 0 or 1 makes it 2, inserting
    // at 2 changes nothing. The test relies on kNoSegment lying below 0, so that no selection
    // stays none.
    if (selectedIndex_ >= index) {
        ++selectedIndex_;
    }
}

void SegmentedControl::insertSegment(std::string title, int index) {
    insert(Segment{std::move(title), std::nullopt, true}, index);
}

void SegmentedControl::insertSegment(ImageName image, int index) {
    insert(Segment{std::nullopt, std::move(image), true}, index);
}

void SegmentedControl::removeSegment(int index) {
    if (!isValid(index)) {
        return;
    }
    segments_.erase(segments_.begin() + index);
    const auto position = static_cast<std::size_t>(index);
    if (position < subviews().size()) {
        subviews()[position]->removeFromSuperview();
    }
    // Removing the selected segment clears the selection instead of passing it to a neighbour.
    // Removing an earlier one shifts it: 2 becomes 1 when segment 0 goes.
    if (selectedIndex_ == index) {
        selectedIndex_ = kNoSegment;
    } else if (selectedIndex_ > index) {
        --selectedIndex_;
    }
}

void SegmentedControl::removeAllSegments() {
    // Goes from the end, so the remaining segments keep their indexes and the selection is cleared
    // when its own segment is reached.
    while (!segments_.empty()) {
        removeSegment(numberOfSegments() - 1);
    }
}

std::optional<std::string> SegmentedControl::titleForSegment(int index) const {
    return isValid(index) ? segments_[static_cast<std::size_t>(index)].title : std::nullopt;
}

std::optional<ImageName> SegmentedControl::imageForSegment(int index) const {
    return isValid(index) ? segments_[static_cast<std::size_t>(index)].image : std::nullopt;
}

bool SegmentedControl::setTitle(std::string title, int index) {
    if (!isValid(index)) {
        return false;
    }
    auto& segment = segments_[static_cast<std::size_t>(index)];
    segment.title = std::move(title);
    // The image has to go, because makeSegmentView() would otherwise still prefer it to the new
    // title.
    segment.image.reset();
    auto old = subviews()[static_cast<std::size_t>(index)];
    old->removeFromSuperview();
    insertSubview(makeSegmentView(segment), static_cast<std::size_t>(index));
    return true;
}

bool SegmentedControl::setImage(ImageName image, int index) {
    if (!isValid(index)) {
        return false;
    }
    auto& segment = segments_[static_cast<std::size_t>(index)];
    // Copied, not moved, because the same image is still needed for the existing view below.
    segment.image = image;
    segment.title.reset();
    // Keep an existing image view (and its content mode); only swap the picture.
    const auto& container = subviews()[static_cast<std::size_t>(index)];
    for (const auto& child : container->subviews()) {
        // The kind check is what justifies the static_cast on the next line.
        if (child->kind() == ViewKind::ImageView) {
            static_cast<ImageView&>(*child).setImage(std::move(image));
            return true;
        }
    }
    // container refers to an entry of the subview list, which the removal changes; this copy keeps
    // the view alive through the call.
    auto old = container;
    old->removeFromSuperview();
    insertSubview(makeSegmentView(segment), static_cast<std::size_t>(index));
    return true;
}

bool SegmentedControl::isSegmentEnabled(int index) const {
    return isValid(index) && segments_[static_cast<std::size_t>(index)].enabled;
}

bool SegmentedControl::setSegmentEnabled(bool enabled, int index) {
    if (!isValid(index)) {
        return false;
    }
    segments_[static_cast<std::size_t>(index)].enabled = enabled;
    return true;
}

bool SegmentedControl::setSelectedSegmentIndex(int index) {
    // kNoSegment is accepted and clears the selection. A disabled segment can be selected from
    // code, though not by a tap.
    if (index != kNoSegment && !isValid(index)) {
        return false;
    }
    selectedIndex_ = index;
    return true;
}

bool SegmentedControl::tapSegment(int index) {
    if (!acceptsTouches() || !isSegmentEnabled(index)) {
        return false;
    }
    // A tap on the selected segment counts as handled but sends no action, since the value stays
    // the same.
    if (selectedIndex_ == index) {
        return true;
    }
    // Set before the actions go out, so handlers read the new selection.
    selectedIndex_ = index;
    sendActions(ControlEvent::ValueChanged);
    return true;
}

void SegmentedControl::serializeProperties(PropertyWriter& writer) const {
    Control::serializeProperties(writer);
    writer.integer("selectedSegmentIndex", selectedIndex_);
    writer.beginArray("segments");
    for (const auto& segment : segments_) {
        writer.beginObject({});
        writer.optionalText("title", segment.title);
        writeImageName(writer, "image", segment.image);
        writer.flag("enabled", segment.enabled);
        writer.endObject();
    }
    writer.endArray();
}

} // namespace quarvel::ui
