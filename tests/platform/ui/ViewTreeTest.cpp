/*
 * Checks the view tree and the controls in it without a window: exact kinds, lookup by tag, moving
 * and removing views, taps, segment selection, slider limits, the JSON form and colour text. Each
 * test builds its own views. Where events matter, an action raises a local counter, which tells
 * user input such as tap, tapSegment and slide from calls made by the program. The serialisation
 * tests read the tree back as JSON and compare ids and properties with the live views.
 */
#include "platform/display/ViewSerializer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StackView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ui = quarvel::ui;

namespace {

TEST(ViewTree, ExactKindsTellSubclassesApart) {
    const std::vector<std::pair<std::shared_ptr<ui::View>, ui::ViewKind>> cases{
        {std::make_shared<ui::View>(), ui::ViewKind::View},
        {std::make_shared<ui::Button>(), ui::ViewKind::Button},
        {std::make_shared<ui::FlatButton>(), ui::ViewKind::FlatButton},
        {std::make_shared<ui::FloatingActionButton>(), ui::ViewKind::FloatingActionButton},
        {std::make_shared<ui::StackView>(), ui::ViewKind::StackView},
        {std::make_shared<ui::ToastView>(), ui::ViewKind::Toast},
    };
    for (const auto& [view, kind] : cases) {
        EXPECT_EQ(view->kind(), kind) << ui::viewKindName(kind);
    }
    // A screen's own subclass keeps its base's exact kind.
    struct KeyButton : ui::FlatButton {};
    // KeyButton sets no kind of its own, so it reports the one it gets from FlatButton.
    EXPECT_EQ(std::make_shared<KeyButton>()->kind(), ui::ViewKind::FlatButton);
    EXPECT_TRUE(ui::isButtonKind(ui::ViewKind::IconButton));
    EXPECT_FALSE(ui::isButtonKind(ui::ViewKind::Label));
}

TEST(ViewTree, ViewWithTagSearchesDepthFirstSelfFirst) {
    auto root = std::make_shared<ui::View>();
    auto left = std::make_shared<ui::View>();
    auto deep = std::make_shared<ui::Label>();
    auto right = std::make_shared<ui::Label>();
    root->addSubview(left);
    left->addSubview(deep);
    root->addSubview(right);
    deep->setTag(7);
    right->setTag(7);
    left->setTag(3);

    // Both labels carry tag 7. The search goes down through left to deep before it turns to right,
    // although right is closer to the root.
    EXPECT_EQ(root->viewWithTag(7), deep);
    // The root's tag was never set, so it still has the default 0 and matches before any child is
    // looked at.
    EXPECT_EQ(root->viewWithTag(0), root);
    EXPECT_EQ(root->viewWithTag(3), left);
    EXPECT_EQ(root->viewWithTag(99), nullptr);
    // The search starts at the view it is called on, so right finds itself and not deep.
    EXPECT_EQ(right->viewWithTag(7), right);
}

TEST(ViewTree, SubviewsMoveAndNeverFormCycles) {
    auto a = std::make_shared<ui::View>();
    auto b = std::make_shared<ui::View>();
    auto c = std::make_shared<ui::View>();
    a->addSubview(b);
    b->addSubview(c);
    // c lies under b, which lies under a, so taking in a would close a loop. The call returns
    // false, as does adding a view to itself.
    EXPECT_FALSE(c->addSubview(a));
    EXPECT_FALSE(a->addSubview(a));
    EXPECT_TRUE(a->insertSubview(c, 0)); // moves c from b to a
    EXPECT_TRUE(b->subviews().empty());
    EXPECT_EQ(a->subviews().front(), c);
    EXPECT_EQ(c->superview(), a);
    // The test's own pointer keeps c alive once no parent holds it, so it can be used again below.
    c->removeFromSuperview();
    EXPECT_EQ(c->superview(), nullptr);
    EXPECT_NE(a->id(), b->id());

    // Removing an arranged view from the stack view's tree also drops it from the arrangement.
    auto stack = std::make_shared<ui::StackView>();
    // b is still a child of a here, so arranging it is also a move.
    stack->addArrangedSubview(b);
    stack->addArrangedSubview(c);
    b->removeFromSuperview();
    ASSERT_EQ(stack->arrangedSubviews().size(), 1U);
    EXPECT_EQ(stack->arrangedSubviews().front(), c);
}

// A view that adds its parts while it is being made, before anything owns it.
struct SelfBuiltView : ui::View {
    // Three calls with the same part must leave one entry. No shared_ptr owns the view while its
    // constructor runs, so the part cannot yet be given a shared pointer to its parent.
    SelfBuiltView() {
        addSubview(part);
        addSubview(part);
        insertSubview(part, 0);
    }
    // Default member initialisers run before the constructor body, so the part exists when
    // addSubview is called, though it is declared further down.
    std::shared_ptr<ui::View> part = std::make_shared<ui::View>();
};

TEST(ViewTree, PartsAddedWhileAViewIsMadeAreListedOnceAndLinkedBack) {
    auto made = std::make_shared<SelfBuiltView>();
    EXPECT_EQ(made->subviews().size(), 1U);
    auto root = std::make_shared<ui::View>();
    root->addSubview(made);
    // The back link is checked once the view has an owner and a place under root; it must work
    // even though the part was added before that.
    EXPECT_EQ(made->part->superview(), made);
    // Adding the part again to the finished view must find the entry made during construction and
    // not add a second one.
    made->addSubview(made->part);
    EXPECT_EQ(made->subviews().size(), 1U);
    const auto tree = quarvel::display::serializeTree(*root);
    EXPECT_EQ(tree["children"][0]["children"].size(), 1U);
}

TEST(ViewTree, HiddenOrDisabledButtonsIgnoreTaps) {
    auto container = std::make_shared<ui::View>();
    auto button = std::make_shared<ui::FlatButton>();
    container->addSubview(button);
    int taps = 0;
    button->addAction(ui::ControlEvent::TouchUpInside, [&taps](ui::Control&) { ++taps; });

    EXPECT_TRUE(button->tap());
    button->setEnabled(false);
    EXPECT_FALSE(button->tap());
    button->setEnabled(true);
    // The button itself is visible and enabled; the hidden parent alone makes it ignore the tap.
    container->setHidden(true);
    EXPECT_FALSE(button->tap());
    // Only the first tap ran the action; the two refused ones left the counter alone.
    EXPECT_EQ(taps, 1);
    // sendActions is the program's own call and ignores the touch state.
    button->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 2);
}

TEST(ViewTree, SegmentedControlGuardsIndices) {
    auto control = std::make_shared<ui::SegmentedControl>();
    control->insertSegment("+", 0);
    control->insertSegment("-", 1);
    control->insertSegment(ui::ImageName::resource("mode_c"), 99); // clamped to the end
    int changes = 0;
    control->addAction(ui::ControlEvent::ValueChanged, [&changes](ui::Control&) { ++changes; });

    EXPECT_EQ(control->numberOfSegments(), 3);
    // Adding segments selects none of them, and -1 stands for no selection.
    EXPECT_EQ(control->selectedSegmentIndex(), -1);
    EXPECT_TRUE(control->setSelectedSegmentIndex(1));
    EXPECT_FALSE(control->setSelectedSegmentIndex(3));
    EXPECT_FALSE(control->setSelectedSegmentIndex(-2));
    // A refused index leaves the earlier selection in place.
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 0); // programmatic selection sends nothing

    // This moves the selection from 1 to 0 and, coming from the user, sends one ValueChanged.
    EXPECT_TRUE(control->tapSegment(0));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(control->tapSegment(5));
    // The flag comes first and the index second, so this disables segment 2.
    control->setSegmentEnabled(false, 2);
    EXPECT_FALSE(control->tapSegment(2));
    EXPECT_EQ(control->titleForSegment(7), std::nullopt);

    control->insertSegment("x", 0); // the selection follows its segment
    // Segment 0 was selected; the new segment in front of it pushes it to 1.
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    control->removeSegment(1);
    // Removing the selected segment clears the selection instead of passing it to a neighbour.
    EXPECT_EQ(control->selectedSegmentIndex(), -1);

    // Image segments sit two levels below the control.
    const auto& segment = control->subviews().back();
    // After the insertion and the removal the segments are "x", "-" and the image, so the last
    // child is the image segment.
    ASSERT_EQ(segment->subviews().size(), 1U);
    EXPECT_EQ(segment->subviews().front()->kind(), ui::ViewKind::ImageView);
}

TEST(ViewTree, SliderClampsAndReportsUserChanges) {
    auto slider = std::make_shared<ui::Slider>();
    slider->setMaximumValue(5);
    int changes = 0;
    slider->addAction(ui::ControlEvent::ValueChanged, [&changes](ui::Control&) { ++changes; });
    slider->setValue(7);
    // The value 7 is cut to the maximum of 5.
    EXPECT_EQ(slider->value(), 5.0F);
    EXPECT_TRUE(slider->slide(-1));
    // A slide below the range succeeds and stops at the default minimum of 0.
    EXPECT_EQ(slider->value(), 0.0F);
    // Only the slide is counted; setValue changed the value without sending an event.
    EXPECT_EQ(changes, 1);
    // The new minimum lies above the maximum of 5, so the maximum rises to 8, and the value goes
    // from 0 to 8 with it.
    slider->setMinimumValue(8); // the maximum follows
    EXPECT_EQ(slider->maximumValue(), 8.0F);
    EXPECT_EQ(slider->value(), 8.0F);
}

TEST(ViewTree, SerializesASmallTree) {
    auto root = std::make_shared<ui::View>();
    root->setTag(4);
    root->setBackgroundColor(ui::Color::rgba(1, 0, 0));
    auto label = std::make_shared<ui::Label>();
    label->setText("Fill in");
    label->setAccessibilityIdentifier("fillIn");
    label->setFont(ui::Font::named("Avenier", 14)); // unknown: default font
    auto button = std::make_shared<ui::FlatButton>();
    button->setTitle("7");
    button->layer().style.cornerRadius = 2;
    button->layer().addSublayer(
        ui::Sublayer{"border", {}, std::nullopt, std::nullopt, std::nullopt, 4});
    root->addSubview(label);
    root->addSubview(button);

    // Parsing the text form shows that it is valid JSON as well as holding the right values.
    const auto tree = nlohmann::json::parse(quarvel::display::serializeTreeText(*root));
    EXPECT_EQ(tree["id"], root->id());
    EXPECT_EQ(tree["kind"], "view");
    EXPECT_EQ(tree["props"]["tag"], 4);
    EXPECT_EQ(tree["props"]["backgroundColor"]["hex"], "#ff0000");
    ASSERT_EQ(tree["children"].size(), 2U);
    const auto& labelNode = tree["children"][0];
    EXPECT_EQ(labelNode["kind"], "label");
    EXPECT_EQ(labelNode["props"]["text"], "Fill in");
    EXPECT_EQ(labelNode["props"]["accessibilityIdentifier"], "fillIn");
    EXPECT_EQ(labelNode["props"]["font"]["name"], "System");
    // The fallback replaces the whole font: the requested size 14 is lost along with the name, and
    // 17 is used.
    EXPECT_EQ(labelNode["props"]["font"]["size"], 17);
    const auto& buttonNode = tree["children"][1];
    EXPECT_EQ(buttonNode["kind"], "flatButton");
    EXPECT_EQ(buttonNode["props"]["title"], "7");
    EXPECT_EQ(buttonNode["props"]["layer"]["cornerRadius"], 2);
    EXPECT_EQ(buttonNode["props"]["layer"]["sublayers"][0]["name"], "border");
    // A view without children has an empty array here, not a missing key.
    EXPECT_EQ(buttonNode["children"], nlohmann::json::array());
    // Ids are stable across serialisations.
    EXPECT_EQ(quarvel::display::serializeTree(*root)["children"][1]["id"], buttonNode["id"]);
}

TEST(ViewTree, ColorHexText) {
    EXPECT_EQ(ui::Color::rgba(1, 0, 0).hex(), "#ff0000");
    // Either letter case is read, and lower case is written.
    EXPECT_EQ(ui::Color::fromHex("#7F7f10")->hex(), "#7f7f10");
    // Five digits are too few and "g" is no hex digit; both give no colour instead of a partly
    // read one.
    EXPECT_EQ(ui::Color::fromHex("#12345"), std::nullopt);
    EXPECT_EQ(ui::Color::fromHex("#12345g"), std::nullopt);
    // Components are clamped to 0 to 1 first, so 2 becomes ff and -1 becomes 00. Half of 255 is
    // 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(ui::Color::rgba(2, -1, 0.5).hex(), "#ff0080");
}

} // namespace
