#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace quarvel::ui {

enum class StackDistribution {
    Fill,
    FillEqually,
    FillProportionally,
    EqualSpacing,
    EqualCentering
};
enum class StackAlignment { Fill, Leading, Center, Trailing };

// Lays out its arranged subviews along one axis. Arranged subviews are also subviews; a view
// removed from the stack view's subviews leaves the arranged list too.
class StackView : public View {
public:
    StackView() : View(ViewKind::StackView) {}

    Axis axis() const { return axis_; }
    void setAxis(Axis axis) { axis_ = axis; }
    double spacing() const { return spacing_; }
    void setSpacing(double spacing) { spacing_ = spacing; }
    StackDistribution distribution() const { return distribution_; }
    void setDistribution(StackDistribution distribution) { distribution_ = distribution; }
    StackAlignment alignment() const { return alignment_; }
    void setAlignment(StackAlignment alignment) { alignment_ = alignment; }

    std::vector<std::shared_ptr<View>> arrangedSubviews() const;
    // Taken by value, so an element of another view's list may be passed (see addSubview).
    bool addArrangedSubview(std::shared_ptr<View> view);
    // Index clamped to the number of arranged subviews; for a view arranged here already it
    // counts the arrangement as it is before the move.
    bool insertArrangedSubview(std::shared_ptr<View> view, std::size_t index);
    // Leaves the view a subview (it only stops taking part in the arrangement).
    void removeArrangedSubview(const View& view);

    void serializeProperties(PropertyWriter& writer) const override;

protected:
    void willRemoveSubview(View& view) override;

private:
    Axis axis_ = Axis::Horizontal;
    double spacing_ = 0;
    StackDistribution distribution_ = StackDistribution::Fill;
    StackAlignment alignment_ = StackAlignment::Fill;
    std::vector<std::weak_ptr<View>> arranged_;
};

} // namespace quarvel::ui
