#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

#include <optional>
#include <string>
#include <vector>

namespace quarvel::ui {

// Segments shown side by side, at most one selected. Each segment is a plain subview holding a
// label (title) or an image view (image), so code can walk to the segment images.
class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    SegmentedControl() : Control(ViewKind::SegmentedControl) {}

    int numberOfSegments() const { return static_cast<int>(segments_.size()); }
    // Index clamped to 0..numberOfSegments.
    void insertSegment(std::string title, int index);
    void insertSegment(ImageName image, int index);
    // Out-of-range indices are ignored. Removing the selected segment clears the selection.
    void removeSegment(int index);
    void removeAllSegments();

    std::optional<std::string> titleForSegment(int index) const;
    std::optional<ImageName> imageForSegment(int index) const;
    bool setTitle(std::string title, int index);
    bool setImage(ImageName image, int index);
    bool isSegmentEnabled(int index) const;
    bool setSegmentEnabled(bool enabled, int index);

    // kNoSegment when none is selected.
    int selectedSegmentIndex() const { return selectedIndex_; }
    // Programmatic selection; sends no action. Accepts kNoSegment or a valid index; any other
    // index is refused (false) and the selection stays.
    bool setSelectedSegmentIndex(int index);
    // A user's tap on a segment: selects it and sends ValueChanged when the selection changed.
    // Ignored for an invalid or disabled segment or when the control does not accept touches.
    bool tapSegment(int index);

    void serializeProperties(PropertyWriter& writer) const override;

private:
    struct Segment {
        std::optional<std::string> title;
        std::optional<ImageName> image;
        bool enabled = true;
    };
    bool isValid(int index) const { return index >= 0 && index < numberOfSegments(); }
    void insert(Segment segment, int index);
    std::shared_ptr<View> makeSegmentView(const Segment& segment) const;

    std::vector<Segment> segments_;
    int selectedIndex_ = kNoSegment;
};

} // namespace quarvel::ui
