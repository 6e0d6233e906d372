// What screens build on: the window's first responder, key equivalents, typed actions, data
// sources handed over, reused cells, the LaTeX cell and system colours in the snapshot.
#include "ControllerTestSupport.h"
#include "platform/display/ViewSerializer.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DrawingView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationDrawerController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ui = quarvel::ui;

namespace {

using quarvel::testsupport::WindowFixture;

// Shows a root controller in the key window and makes sure no first responder is carried from one
// test to the next.
class ScreenToolkit : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        root = showRoot();
        loop().runUntilIdle();
    }
    void TearDown() override {
        // The first responder is reached through a static call on View, not through this window,
        // so it is given up here rather than left for the next test to find.
        if (auto current = ui::View::currentFirstResponder()) {
            current->resignFirstResponder();
        }
        WindowFixture::TearDown();
    }

    std::shared_ptr<quarvel::testsupport::RecordingController> root;
};

TEST_F(ScreenToolkit, OneFirstResponderForTheWholeWindowSearchBarsIncluded) {
    auto first = std::make_shared<ui::FloatingLabelTextField>();
    auto second = std::make_shared<ui::FloatingLabelTextField>();
    auto search = std::make_shared<ui::SearchBar>();
    // The list type is spelled out because text fields and a search bar share no type that the
    // braces could deduce.
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{first, second, search}) {
        root->view()->addSubview(view);
    }
    EXPECT_EQ(window->firstResponder(), nullptr);

    ASSERT_TRUE(first->becomeFirstResponder());
    EXPECT_EQ(window->editedTextField(), first);
    // A keypad inserts at the cursor of the field the window names.
    first->setText("12");
    // Cursor 1 lies between "1" and "2", so inserting "x" gives "1x2" and not "12x".
    first->setCursor(1);
    window->editedTextField()->insertText("x");
    EXPECT_EQ(first->text(), "1x2");

    ASSERT_TRUE(search->becomeFirstResponder());
    EXPECT_FALSE(first->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), search);
    // The search bar is the first responder but not a text field in this sense, so a keypad that
    // asks the window finds nothing to type into.
    EXPECT_EQ(window->editedTextField(), nullptr);

    ASSERT_TRUE(second->becomeFirstResponder());
    EXPECT_FALSE(search->isFirstResponder());
    EXPECT_EQ(window->editedTextField(), second);

    // A first responder that left the window is not this window's.
    second->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), nullptr);
    // Put back so that endEditing is asked about a view inside the window again.
    root->view()->addSubview(second);
    window->endEditing();
    EXPECT_FALSE(second->isFirstResponder());
    // The check covers the shared first responder as well, not just the state of this one field.
    EXPECT_EQ(ui::View::currentFirstResponder(), nullptr);
}

TEST_F(ScreenToolkit, KeyEquivalentsTravelInTheSnapshot) {
    auto calculate = std::make_shared<ui::FlatButton>();
    calculate->setKeyEquivalent(ui::keys::Enter);
    auto digit = std::make_shared<ui::FlatButton>();
    root->view()->addSubview(calculate);
    root->view()->addSubview(digit);
    const auto tree = quarvel::display::serializeTree(*root->view());
    EXPECT_EQ(tree["children"][0]["props"]["keyEquivalent"], "Enter");
    // An unset key is written as an explicit null. The tree is const, and reading a missing key of
    // a const json object with [] is undefined, so the entry has to be there.
    EXPECT_TRUE(tree["children"][1]["props"]["keyEquivalent"].is_null());

    // Escape closes an open drawer: its dimmed cover names the key.
    auto drawer = std::make_shared<ui::NavigationDrawerController>(
        std::make_shared<ui::ViewController>(), std::make_shared<ui::ViewController>());
    // The drawer is never placed in a window, so its view has to be loaded by hand before it can
    // open.
    drawer->loadViewIfNeeded();
    ASSERT_TRUE(drawer->openLeftView());
    // The dimmed cover is the second subview. The test relies on the snapshot listing children in
    // subview order, and the id comparison below confirms that both sides mean the same view.
    const auto scrim = drawer->view()->subviews().at(1);
    const auto parts = quarvel::display::serializeTree(*drawer->view())["children"];
    EXPECT_EQ(parts[1]["id"], scrim->id());
    EXPECT_EQ(parts[1]["props"]["keyEquivalent"], "Escape");
}

// A label's subscript marks travel only where set.
TEST_F(ScreenToolkit, SubscriptMarksTravelInTheSnapshotWhereSet) {
    ui::Label name;
    name.setText("Altitude h_a");
    // Asks for the key itself: reading it with [] would give null for a missing entry and hide the
    // difference between left out and written as null.
    EXPECT_FALSE(quarvel::display::serializeTree(name)["props"].contains("marksSubscripts"));
    name.setMarksSubscripts(true);
    const auto props = quarvel::display::serializeTree(name)["props"];
    EXPECT_EQ(props["marksSubscripts"], true);
    // The text travels unchanged, underscore included; the mark is a separate flag beside it.
    EXPECT_EQ(props["text"], "Altitude h_a");
}

// A screen that owns its button and handles taps in a method.
struct KeypadScreen : ui::ViewController {
    std::vector<std::string> pressed;
    // Takes the button, while clear takes nothing, so the two methods cover both shapes of handler
    // that onTap accepts.
    void press(ui::FlatButton& key) { pressed.push_back(key.title()); }
    void clear() { pressed.clear(); }
};

// Registration returns a non-zero id on success and 0 on refusal, and the test reads each result
// that way.
TEST(TypedActions, HandlersTakeTheControlsOwnClassAndOwnersAreNotKeptAlive) {
    auto key = std::make_shared<ui::FlatButton>();
    key->setTitle("7");
    std::string seen;
    EXPECT_NE(key->onTap([&seen](ui::FlatButton& button) { seen = button.title(); }), 0U);
    int plainTaps = 0;
    EXPECT_NE(key->onTap([&plainTaps] { ++plainTaps; }), 0U);
    // A handler for another class than the control's is refused, not run with a bad cast.
    EXPECT_EQ(key->onTap([](ui::SegmentedControl&) {}), 0U);
    // The two lambdas count; the refused handler was not stored.
    EXPECT_EQ(key->actionCount(ui::ControlEvent::TouchUpInside), 2U);

    auto screen = std::make_shared<KeypadScreen>();
    EXPECT_NE(key->onTap(*screen, &KeypadScreen::press), 0U);
    // Handlers run inside tap itself, so the results can be checked without an event loop.
    ASSERT_TRUE(key->tap());
    EXPECT_EQ(seen, "7");
    EXPECT_EQ(plainTaps, 1);
    EXPECT_EQ(screen->pressed, std::vector<std::string>{"7"});

    // The button does not keep the screen alive, and a tap after it is gone reaches nothing.
    std::weak_ptr<KeypadScreen> gone = screen;
    screen.reset();
    EXPECT_TRUE(gone.expired());
    // The tap still succeeds because the two lambdas remain; plainTaps moves from 1 to 2 while the
    // method of the released screen is skipped.
    EXPECT_TRUE(key->tap());
    EXPECT_EQ(plainTaps, 2);

    // An owner not yet held by a shared_ptr cannot be captured safely.
    KeypadScreen onTheStack;
    EXPECT_EQ(key->onTap(onTheStack, &KeypadScreen::clear), 0U);
}

// Three rows of LaTeX text. Each request adds views to the cell on purpose, so that reuse has
// something to clean up.
struct Rows : ui::TableViewDataSource {
    std::vector<std::string> items{"1", "2", "3"};
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(items.size()); }
    std::shared_ptr<ui::TableCell> cellForRow(ui::TableView& table, ui::IndexPath path) override {
        // The cast holds because the tests register "step" with a maker of LatexTableCell; another
        // class would give a null pointer here.
        auto cell =
            std::dynamic_pointer_cast<ui::LatexTableCell>(table.dequeueReusableCell("step"));
        cell->setLatex(items[static_cast<std::size_t>(path.row)]);
        // Configuring a row adds a view every time; reuse must not pile them up.
        auto badge = std::make_shared<ui::Label>();
        badge->setText(items[static_cast<std::size_t>(path.row)]);
        cell->contentView()->addSubview(badge);
        cell->setAccessoryView(std::make_shared<ui::View>());
        return cell;
    }
};

TEST(DataSources, HandedOverOnesStayLentOnesThatWentAreReported) {
    auto table = std::make_shared<ui::TableView>();
    table->registerCell("step", [] { return std::make_shared<ui::LatexTableCell>(); });
    // The table becomes the owner: nothing else holds this object, and the count of 3 below shows
    // that it is still alive.
    table->adoptDataSource(std::make_shared<Rows>());
    table->reloadData();
    EXPECT_EQ(table->numberOfRows(0), 3);

    // A lent data source that its owner dropped is reported, not shown as an empty list.
    auto lent = std::make_shared<Rows>();
    EXPECT_TRUE(table->setDataSource(lent));
    // The test held the last reference, so the table is left with a data source that no longer
    // exists.
    lent.reset();
    // The capture wraps just the reload, so the message found must come from it. One capture has
    // to be read before the next begins.
    testing::internal::CaptureStderr();
    table->reloadData();
    const auto reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("data source was released"), std::string::npos) << reported;

    // Lending one that is already gone is refused.
    std::weak_ptr<Rows> expired = std::make_shared<Rows>();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(table->setDataSource(expired));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("already gone"), std::string::npos);
}

TEST(DataSources, ReusedCellsKeepTheirOwnViewsAndDropWhatARowAdded) {
    auto table = std::make_shared<ui::TableView>();
    table->registerCell("step", [] { return std::make_shared<ui::LatexTableCell>(); });
    table->adoptDataSource(std::make_shared<Rows>());
    // Repeated reloads push cells through reuse. Without a cleanup, a cell would hold its LaTeX
    // label plus one badge for each time it was configured.
    for (int pass = 0; pass < 4; ++pass) {
        table->reloadData();
    }
    for (int row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<ui::LatexTableCell>(table->cellForRow({0, row}));
        ASSERT_NE(cell, nullptr);
        const auto& content = cell->contentView()->subviews();
        ASSERT_EQ(content.size(), 2U) << "row " << row; // the LaTeX label and this row's badge
        EXPECT_EQ(content[0], cell->latexLabel());
        // Row 0 shows "1", so the expected text is the row number plus one. It also proves that a
        // reused cell does not keep the text of another row.
        EXPECT_EQ(cell->latexLabel()->latex(), std::to_string(row + 1));
        EXPECT_EQ(cell->subviews().size(), 2U); // the content view and this row's accessory
        EXPECT_EQ(cell->accessoryView()->superview(), cell);
    }
}

// The colours are set once, under the light appearance, and never set again. The dark values must
// therefore come from resolving them when the snapshot is written.
TEST_F(ScreenToolkit, SystemColoursAreWrittenAsTheCurrentAppearanceShowsThem) {
    auto label = std::make_shared<ui::Label>();
    label->setTextColor(ui::Color::systemColor(ui::SystemColor::Label));
    label->setBackgroundColor(
        ui::Color::systemColor(ui::SystemColor::SystemBackground).withAlpha(0.5));
    const auto light = ui::Color::systemColor(ui::SystemColor::Label, ui::InterfaceStyle::Light);
    const auto dark = ui::Color::systemColor(ui::SystemColor::Label, ui::InterfaceStyle::Dark);
    // If both appearances gave the same hex, the checks below would pass without proving anything.
    ASSERT_NE(light.hex(), dark.hex());

    EXPECT_EQ(quarvel::display::serializeTree(*label)["props"]["textColor"]["hex"], light.hex());
    ui::Screen::main().setUserInterfaceStyle(ui::UserInterfaceStyle::Dark);
    const auto props = quarvel::display::serializeTree(*label)["props"];
    EXPECT_EQ(props["textColor"]["hex"], dark.hex());
    // The name of the system colour is written beside the resolved hex.
    EXPECT_EQ(props["textColor"]["system"], "label");
    EXPECT_EQ(
        props["backgroundColor"]["hex"],
        ui::Color::systemColor(ui::SystemColor::SystemBackground, ui::InterfaceStyle::Dark).hex());
    // The alpha given to the system colour survives the change of appearance. An exact comparison
    // works since 0.5 has an exact binary form.
    EXPECT_EQ(props["backgroundColor"]["alpha"], 0.5);
}

// Drawn strokes and layer colours switch with the appearance too, not only view properties.
TEST_F(ScreenToolkit, DrawingsAndLayersWriteSystemColoursAsTheCurrentAppearanceShowsThem) {
    const auto label = ui::Color::systemColor(ui::SystemColor::Label);
    auto drawing = std::make_shared<ui::DrawingView>();
    drawing->setFrame(ui::Rect::make(0, 0, 40, 40));
    // The handler captures the system colour itself, not a resolved hex, so the stroke can follow
    // the appearance.
    drawing->setDrawHandler(
        [label](quarvel::graphics::DrawingContext& context, const quarvel::graphics::Rect& rect) {
            context.setStrokeColor(label);
            context.strokeEllipse(rect);
        });
    auto arrow = std::make_shared<quarvel::graphics::ShapeLayer>();
    arrow->setStrokeColor(label);
    drawing->setLayerTree(arrow);
    // Takes a new snapshot on each call and is true only if both the drawn SVG and the layer's
    // stroke colour contain the hex for the given style. The style only picks the expected colour;
    // the appearance has to be set on the screen beforehand.
    const auto shown = [&drawing](ui::InterfaceStyle style) {
        const auto hex = ui::Color::systemColor(ui::SystemColor::Label, style).hexText();
        const auto props = quarvel::display::serializeTree(*drawing)["props"];
        return props["svg"].get<std::string>().find(hex) != std::string::npos &&
               props["layers"]["strokeColor"].get<std::string>().find(hex) != std::string::npos;
    };

    EXPECT_TRUE(shown(ui::InterfaceStyle::Light));
    ui::Screen::main().setUserInterfaceStyle(ui::UserInterfaceStyle::Dark);
    EXPECT_TRUE(shown(ui::InterfaceStyle::Dark));
    // Switching back shows that the dark drawing is not kept once the appearance changes again.
    ui::Screen::main().setUserInterfaceStyle(ui::UserInterfaceStyle::Light);
    EXPECT_TRUE(shown(ui::InterfaceStyle::Light));
}

} // namespace
