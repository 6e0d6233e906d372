/*
 * Checks a popover row picker, a help screen with a picture and the table cells used for keypad
 * input. The picker tests share one path: show() presents the popup from root at anchor, moves the
 * virtual clock on and returns the presented controller, while a chosen row comes back through the
 * completion into chosen. The returned pointer is null when no picker is on show, so the tests
 * assert on it before using it. The cell tests need no window, only the fixture that resets screen
 * and palette, because the cells take their colours from the theme in force.
 */
#include "PresentationTestSupport.h"
#include "platform/ui/TableView.h"
#include "presentation/Colors.h"
#include "presentation/InputCells.h"
#include "presentation/ManualViewController.h"
#include "presentation/SelectionPopupTableViewController.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

class PickerTest : public testsupport::WindowPresentationFixture {
protected:
    void SetUp() override {
        // The base step comes first: it resets the palette and makes root the root controller of a
        // visible key window, which the popup needs in order to be presented.
        WindowPresentationFixture::SetUp();
        // The popover reports this frame as its source rectangle, in the coordinates of the view
        // that anchor is added to.
        anchor->setFrame(ui::Rect{{10, 20}, {60, 30}});
        root->view()->addSubview(anchor);
    }

    std::shared_ptr<SelectionPopupTableViewController>
    show(std::size_t rows, std::optional<std::int64_t> selected, std::int64_t width = 200) {
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < rows; ++row) {
            texts.push_back("row " + std::to_string(row));
        }
        // Collecting the indexes in a list shows a missing call as well as a second one.
        presentSelectionPopup(*root, *anchor, texts, selected, width, ui::TextAlignment::Left,
                              [this](std::int64_t index) { chosen.push_back(index); });
        // The clock moves before presentedViewController() is read, so that the presentation can
        // take place first.
        loop().advance(1);
        return std::dynamic_pointer_cast<SelectionPopupTableViewController>(
            root->presentedViewController());
    }

    std::shared_ptr<ui::View> anchor = std::make_shared<ui::View>();
    std::vector<std::int64_t> chosen;
};

TEST_F(PickerTest, PopoverIsRowWidthByFortyPointsARowAtTheAnchor) {
    applyThemePalette(AppKey::PQ);
    const auto picker = show(5, std::nullopt);
    ASSERT_TRUE(picker);
    // The first 200 is the default width of show(); the second is 5 rows * 40 points.
    EXPECT_EQ(picker->preferredContentSize(), (ui::Size{200, 200}));
    EXPECT_EQ(picker->modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
    // The rectangle goes with root's view, the parent of anchor, and not with anchor itself; the
    // two must change together or the popover would point elsewhere.
    EXPECT_EQ(picker->popoverPresentation().sourceRect, anchor->frame());
    EXPECT_EQ(picker->popoverPresentation().sourceView.lock(), root->view());
    EXPECT_EQ(picker->popoverPresentation().permittedArrowDirections, ui::kPopoverArrowNone);

    const auto& table = *picker->tableView();
    ASSERT_EQ(table.numberOfRows(0), 5);
    EXPECT_EQ(table.backgroundColor(), palette::c2());
    EXPECT_EQ(table.separatorColor(), palette::c2());
    for (int row = 0; row < 5; ++row) {
        const auto cell = table.cellForRow({0, row});
        EXPECT_EQ(cell->backgroundColor(), palette::c1());
        EXPECT_EQ(cell->textLabel()->textAlignment(), ui::TextAlignment::Left);
        EXPECT_EQ(table.rectForRow({0, row}).size.height, 40);
    }
    EXPECT_EQ(table.contentOffset().y, 0);
}

TEST_F(PickerTest, AnAnchorWithoutFrameIsItselfTheSource) {
    // Takes away the frame given in SetUp(), which leaves no rectangle to hand over, so the source
    // view changes from the parent to anchor.
    anchor->setFrame(std::nullopt);
    const auto picker = show(2, std::nullopt);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->popoverPresentation().sourceView.lock(), anchor);
    EXPECT_FALSE(picker->popoverPresentation().sourceRect.has_value());
}

TEST_F(PickerTest, SelectedRowIsHighlightedAndScrolledToTheMiddle) {
    const auto picker = show(40, 30);
    ASSERT_TRUE(picker);
    const auto& table = *picker->tableView();
    EXPECT_EQ(table.cellForRow({0, 30})->backgroundColor(), picker->cellHighlightColor);
    // The neighbouring row keeps the plain colour, which shows that the highlight is limited to
    // the selected index.
    EXPECT_EQ(table.cellForRow({0, 29})->backgroundColor(), picker->cellBgColor);
    // Row 30 starts at 30 * 40 = 1200 points, so a table shorter than that has to scroll to bring
    // it into view.
    EXPECT_GT(table.contentOffset().y, 0);
    const auto visible = table.indexPathsForVisibleRows();
    EXPECT_NE(std::find(visible.begin(), visible.end(), ui::IndexPath{0, 30}), visible.end());
}

TEST_F(PickerTest, ATappedRowGoesToTheCompletionAndClosesThePicker) {
    // Row 1 is selected beforehand and row 2 is tapped, so the completion cannot pass by reporting
    // the old selection.
    const auto picker = show(4, 1, 80);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->tableView()->tapRow({0, 2}));
    loop().advance(1);
    EXPECT_EQ(chosen, std::vector<std::int64_t>{2});
    EXPECT_FALSE(root->presentedViewController());
    // The local pointer keeps the picker alive after it is dismissed, so its table can still be
    // asked whether the tapped row stayed selected.
    EXPECT_FALSE(picker->tableView()->indexPathForSelectedRow());
}

TEST_F(PickerTest, ClosingByATapOutsideCallsNothing) {
    ASSERT_TRUE(show(3, std::nullopt));
    EXPECT_TRUE(window->tapOutsidePresented());
    loop().advance(1);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_TRUE(chosen.empty());
}

TEST_F(PickerTest, TheBorderIsAddedOnce) {
    const auto picker = show(3, 7); // an index beyond the rows highlights nothing
    ASSERT_TRUE(picker);
    // Presenting and two more layout requests give a border added on each layout the chance to
    // appear more than once.
    picker->layoutViewIfNeeded();
    picker->layoutViewIfNeeded();
    int borders = 0;
    for (const auto& sublayer : picker->view()->layer().sublayers) {
        borders += sublayer.name == "border" ? 1 : 0;
        // Colour and width are checked on every sublayer, so another kind of sublayer on this view
        // would fail here even though the count below stays at one.
        EXPECT_EQ(sublayer.strokeColor, picker->cellHighlightColor);
        EXPECT_EQ(sublayer.lineWidth, 4);
    }
    EXPECT_EQ(borders, 1);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(picker->tableView()->cellForRow({0, row})->backgroundColor(),
                  picker->cellBgColor);
    }
}

TEST_F(PickerTest, HelpScreenWithoutAPictureStillShowsItsTitleAndCloses) {
    // Each round has to end with the screen closed, because the next one presents from the same
    // root.
    for (const char* name : {"", "noSuchPicture", "../strings/en"}) {
        SCOPED_TRACE(name);
        ManualViewController::present(*root, name);
        loop().advance(1);
        const auto manual =
            std::dynamic_pointer_cast<ManualViewController>(root->presentedViewController());
        ASSERT_TRUE(manual);
        EXPECT_EQ(manual->modalPresentationStyle(), ui::ModalPresentationStyle::PageSheet);
        EXPECT_FALSE(manual->imageView()->image().has_value());
        EXPECT_EQ(manual->label()->text(), "Assistance");
        EXPECT_EQ(manual->viewForZooming(), manual->imageView());
        EXPECT_EQ(manual->closeButton()->accessibilityIdentifier(), "closeManualButton");
        // The tap goes through the window by the button's id, not by a direct call to a handler.
        EXPECT_TRUE(window->tap(manual->closeButton()->id()));
        loop().advance(1);
        EXPECT_FALSE(root->presentedViewController());
    }
}

TEST_F(PickerTest, HelpScreenShowsAShippedPicture) {
    ManualViewController::present(*root, "plus");
    loop().advance(1);
    const auto manual =
        std::dynamic_pointer_cast<ManualViewController>(root->presentedViewController());
    ASSERT_TRUE(manual);
    EXPECT_EQ(manual->imageView()->image(), ui::ImageName::resource("plus"));
}

class InputCellsTest : public testsupport::PresentationFixture {};

TEST_F(InputCellsTest, CellsStyleTheirFieldsForTheKeypad) {
    const auto value = ValueInputTableViewCell::fromDesign();
    EXPECT_EQ(value->inputTextField()->backgroundLayerColor(), primaryBackgroundColor());
    EXPECT_FALSE(value->inputTextField()->isAutocorrectionEnabled());
    EXPECT_FALSE(value->inputTextField()->showsSystemKeyboard());
    EXPECT_EQ(value->inputTextField()->textAlignment(), ui::TextAlignment::Natural);
    EXPECT_EQ(value->titleLabel()->textColor(), primaryTextColor());
    EXPECT_EQ(value->mathLabel()->textColor(), primaryTextColor());
    EXPECT_EQ(value->unitLabel()->textColor(), primaryTextColor());
    EXPECT_TRUE(value->inputTextField()->isDescendantOf(*value));

    const auto pair = EnumeratedInputTableViewCell::fromDesign();
    EXPECT_EQ(pair->enumeratingLabel()->textColor(), primaryTextColor());
    for (const auto& field : {pair->integerTextField(), pair->doubleTextField()}) {
        ASSERT_TRUE(field);
        EXPECT_EQ(field->textAlignment(), ui::TextAlignment::Center);
        EXPECT_EQ(field->backgroundLayerColor(), primaryBackgroundColor());
        EXPECT_FALSE(field->isAutocorrectionEnabled());
    }
}

TEST_F(InputCellsTest, ThePlusSignTakesTheAccentCurrentWhenTheRowIsMade) {
    applyThemePalette(AppKey::QS);
    ui::TableView table;
    // A new table has no cell to hand out again, so the first dequeue has to build one with this
    // factory.
    table.registerCell("addCell", [] { return AddCellTableViewCell::fromDesign(); });
    const auto first =
        std::dynamic_pointer_cast<AddCellTableViewCell>(table.dequeueReusableCell("addCell"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->plusImageview()->tintColor(), palette::c4());

    applyThemePalette(AppKey::CC);
    const auto second = AddCellTableViewCell::fromDesign();
    EXPECT_EQ(second->plusImageview()->tintColor(), palette::c4());
    // After the switch palette::c4() gives the accent of the second theme. The first cell differs
    // from it because a cell takes its tint once, when it is made, and is not recoloured later.
    EXPECT_NE(first->plusImageview()->tintColor(), palette::c4());
}

} // namespace
} // namespace quarvel
