/*
 * Puts a label, a button, a text field and a slider on a test window's root screen and checks both
 * directions of traffic: what the window's JSON snapshot holds, and which inputs, addressed by
 * view id, the window delivers. An input call returns whether it was delivered, so refusals are
 * checked through that result and through the state left behind. After presenting or closing
 * something, the tests run the loop until it is idle before they look at the outcome.
 */
#include "ControllerTestSupport.h"
#include "ListSource.h"
#include "platform/display/WindowSnapshot.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ui = quarvel::ui;

namespace {

// The order of the addSubview calls matters: label, button, field and slider become children 0 to
// 3 of the root view, and the tests read the snapshot by these indices. A table added later is
// child 4. The base SetUp must run first, because showRoot needs the window it prepares.
class WindowContent : public quarvel::testsupport::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        root = showRoot();
        label->setText("Input");
        button->setTitle("Calculate");
        button->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { ++taps; });
        field->setText("1/2");
        root->view()->addSubview(label);
        root->view()->addSubview(button);
        root->view()->addSubview(field);
        root->view()->addSubview(slider);
    }

    std::shared_ptr<quarvel::testsupport::RecordingController> root;
    std::shared_ptr<ui::Label> label = std::make_shared<ui::Label>();
    std::shared_ptr<ui::Button> button = std::make_shared<ui::Button>();
    std::shared_ptr<ui::FloatingLabelTextField> field =
        std::make_shared<ui::FloatingLabelTextField>();
    std::shared_ptr<ui::Slider> slider = std::make_shared<ui::Slider>();
    int taps = 0;
};

TEST_F(WindowContent, SnapshotHoldsTraitsTheTreePresentedScreensAndAlerts) {
    auto sheet = make("sheet");
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    sheet->setPreferredContentSize(ui::Size{200, 200});
    sheet->popoverPresentation().sourceView = root->view();
    sheet->popoverPresentation().permittedArrowDirections = ui::kPopoverArrowNone;
    ASSERT_TRUE(window->present(sheet, true));
    // The sheet's presentation must be finished before the alert is presented on top of it.
    loop().runUntilIdle();
    auto alert = std::make_shared<ui::AlertController>("Error", "Contradicting inputs");
    alert->addAction({"OK", ui::AlertActionStyle::Default, {}});
    ASSERT_TRUE(window->present(alert, true));
    loop().runUntilIdle();

    const auto snapshot = nlohmann::json::parse(quarvel::display::windowSnapshotJson(*window, 7));
    // The version is the number the caller passed in, handed back unchanged.
    EXPECT_EQ(snapshot["version"], 7);
    EXPECT_EQ(snapshot["traits"]["dark"], false);
    EXPECT_EQ(snapshot["traits"]["idiom"], "phone");
    EXPECT_EQ(snapshot["traits"]["width"], 390);
    // The page's own texts come in the window's language.
    EXPECT_EQ(snapshot["traits"]["language"], "en");
    EXPECT_EQ(snapshot["traits"]["texts"]["reconnecting"], "Reconnecting…");

    const auto& windowNode = snapshot["root"];
    EXPECT_EQ(windowNode["kind"], "window");
    // On a missing index at() throws, while operator[] on a const JSON array would be undefined
    // behaviour.
    const auto& rootNode = windowNode["children"].at(0);
    EXPECT_EQ(rootNode["id"], root->view()->id());
    ASSERT_EQ(rootNode["children"].size(), 4U);
    EXPECT_EQ(rootNode["children"][1]["kind"], "button");
    EXPECT_EQ(rootNode["children"][1]["id"], button->id());

    // Only the sheet counts here; the alert was presented too but is listed separately under
    // "alerts".
    ASSERT_EQ(snapshot["presented"].size(), 1U);
    const auto& presented = snapshot["presented"][0];
    EXPECT_EQ(presented["id"], sheet->view()->id());
    EXPECT_EQ(presented["presentation"], "popover");
    EXPECT_EQ(presented["preferredContentSize"]["width"], 200);
    // The source view is written as its id, which matches the id of its node in the tree above.
    EXPECT_EQ(presented["popover"]["sourceView"], root->view()->id());
    // kPopoverArrowNone comes out as an empty list, not as a missing key.
    EXPECT_TRUE(presented["popover"]["arrowDirections"].empty());

    ASSERT_EQ(snapshot["alerts"].size(), 1U);
    const auto& alertNode = snapshot["alerts"][0];
    EXPECT_EQ(alertNode["kind"], "alert");
    EXPECT_EQ(alertNode["props"]["title"], "Error");
    EXPECT_EQ(alertNode["props"]["actions"][0]["title"], "OK");
    // The lookup by id covers presented alerts as well as the root's own tree.
    EXPECT_EQ(window->findView(alert->view()->id()), alert->view());
    EXPECT_EQ(window->findView(button->id()), button);
    // Id 0 belongs to no view, so looking it up gives null.
    EXPECT_EQ(window->findView(0), nullptr);
}

TEST_F(WindowContent, InputReachesOnlyViewsThatCanTakeIt) {
    EXPECT_TRUE(window->tap(button->id()));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(window->setSelection(field->id(), 1, 1));
    // The two numbers are location and length, so this selects the "/" in "1/2".
    EXPECT_EQ(field->selectedRange(), (ui::TextRange{1, 1}));
    EXPECT_TRUE(window->setSliderValue(slider->id(), 0.5));
    EXPECT_FLOAT_EQ(slider->value(), 0.5F);

    const auto unknown = ui::ViewId{987654321};
    struct Case {
        const char* what;
        bool delivered;
    };
    // The calls run here, from top to bottom, while the array is being filled; the loop below only
    // reads their results. The controls are visible and enabled at this point, so each refusal
    // comes from the id, the kind of view or the value. NaN needs its own case because it compares
    // false with both limits, so comparing it with them does not show it to be out of range.
    const Case refused[] = {
        {"tap on an unknown id", window->tap(unknown)},
        {"tap on a label", window->tap(label->id())},
        {"selection on a button", window->setSelection(button->id(), 0, 0)},
        {"negative selection", window->setSelection(field->id(), -1, 0)},
        {"segment on a slider", window->selectSegment(slider->id(), 0)},
        {"NaN slider value", window->setSliderValue(slider->id(), std::nan(""))},
        {"row on a label", window->selectRow(label->id(), 0, 0)},
        {"alert action on a button", window->alertAction(button->id(), 0)},
        {"scroll on a label", window->scroll(label->id(), 0, 10)},
        {"search key on a button", window->clickSearchButton(button->id())},
        {"popover tap outside with nothing presented", window->tapOutsidePresented()},
    };
    for (const auto& row : refused) {
        EXPECT_FALSE(row.delivered) << row.what;
    }

    button->setEnabled(false);
    EXPECT_FALSE(window->tap(button->id()));
    button->setEnabled(true);
    // The button is enabled again, so only the switch on its parent can stop this tap.
    root->view()->setUserInteractionEnabled(false);
    EXPECT_FALSE(window->tap(button->id()));
    root->view()->setUserInteractionEnabled(true);
    label->setHidden(true);
    button->setHidden(true);
    EXPECT_FALSE(window->tap(button->id()));
    // Only the tap at the start got through; none of the refused ones reached the action.
    EXPECT_EQ(taps, 1);
}

// A list whose first row is pinned: it can be neither deleted nor moved.
struct PinnedList : quarvel::testsupport::ListSource {
    PinnedList() { items = {"pinned", "A", "B", "C"}; }
    bool canEditRow(ui::TableView&, ui::IndexPath path) override { return path.row > 0; }
    bool canMoveRow(ui::TableView&, ui::IndexPath path) override { return path.row > 0; }
};

TEST_F(WindowContent, AnEditingTableDeletesAndMovesRowsItAllows) {
    auto list = std::make_shared<PinnedList>();
    auto table = std::make_shared<ui::TableView>();
    table->adoptDataSource(list);
    table->registerCell("row", [] { return std::make_shared<ui::TableCell>(); });
    table->reloadData();
    root->view()->addSubview(table);
    const auto id = table->id();

    // Takes a new snapshot on every call, so each check sees the table as it is at that moment.
    // The table is child 4, after the four views from SetUp.
    auto rowsOfSnapshot = [&] {
        const auto snapshot =
            nlohmann::json::parse(quarvel::display::windowSnapshotJson(*window, 1));
        return snapshot["root"]["children"].at(0)["children"].at(4)["props"]["sections"][0]["rows"];
    };
    EXPECT_FALSE(rowsOfSnapshot()[1].contains("canDelete")); // no controls outside edit mode
    // Row 1 is one the list allows to be edited, so only the missing edit mode refuses these two
    // calls.
    EXPECT_FALSE(window->deleteRow(id, 0, 1));
    EXPECT_FALSE(window->moveRow(id, 0, 1, 0, 2));

    table->setEditing(true);
    // The row buttons' words come in the app's language.
    const auto editTitles = [&] {
        const auto snapshot =
            nlohmann::json::parse(quarvel::display::windowSnapshotJson(*window, 1));
        return snapshot["root"]["children"].at(0)["children"].at(4)["props"]["editTitles"];
    };
    EXPECT_EQ(editTitles()["delete"], "Delete");
    ASSERT_TRUE(quarvel::platform::Strings::shared().setLanguage("de"));
    EXPECT_EQ(editTitles()["delete"], "Löschen");
    EXPECT_EQ(editTitles()["moveUp"], "Nach oben");
    // The language belongs to a shared object that outlives this test, so it is set back; other
    // tests here expect English texts.
    quarvel::platform::Strings::shared().setLanguage("en");
    const auto rows = rowsOfSnapshot();
    EXPECT_EQ(rows[0]["canDelete"], false);
    EXPECT_EQ(rows[0]["canMove"], false);
    EXPECT_EQ(rows[1]["canDelete"], true);
    EXPECT_EQ(rows[1]["canMove"], true);

    struct Case {
        const char* what;
        bool delivered;
    };
    // Edit mode is on, so these refusals come from the row, the section or the kind of view. The
    // list has four rows, which makes 3 the last valid index and 4 the first bad one, for a move's
    // target as well. The huge row, 2 to the power of 40, does not fit in 32 bits; cut down to
    // them it would become row 0.
    const Case refused[] = {
        {"delete of a pinned row", window->deleteRow(id, 0, 0)},
        {"delete past the last row", window->deleteRow(id, 0, 4)},
        {"delete in a missing section", window->deleteRow(id, 1, 0)},
        {"delete of a huge row", window->deleteRow(id, 0, std::int64_t{1} << 40)},
        {"delete on a label", window->deleteRow(label->id(), 0, 1)},
        {"move of a pinned row", window->moveRow(id, 0, 0, 0, 2)},
        {"move past the end", window->moveRow(id, 0, 1, 0, 4)},
        {"move into a missing section", window->moveRow(id, 0, 1, 1, 0)},
        {"move of a missing row", window->moveRow(id, 0, 7, 0, 0)},
        {"move on a label", window->moveRow(label->id(), 0, 1, 0, 2)},
    };
    for (const auto& row : refused) {
        EXPECT_FALSE(row.delivered) << row.what;
    }
    // A refused call must leave the data alone, not only return false.
    EXPECT_EQ(list->items, (std::vector<std::string>{"pinned", "A", "B", "C"}));

    // Row 2 is "B", counting the pinned row as 0.
    EXPECT_TRUE(window->deleteRow(id, 0, 2));
    EXPECT_EQ(list->items, (std::vector<std::string>{"pinned", "A", "C"}));
    // The arguments are source section and row, then target section and row: "C" goes from row 2
    // to row 1, ahead of "A".
    EXPECT_TRUE(window->moveRow(id, 0, 2, 0, 1));
    EXPECT_EQ(list->items, (std::vector<std::string>{"pinned", "C", "A"}));
    EXPECT_EQ(table->numberOfRows(0), 3);
    // The table and the snapshot must both follow the list from four rows down to three.
    EXPECT_EQ(rowsOfSnapshot().size(), 3U);

    table->setHidden(true); // what cannot be touched is not edited either
    EXPECT_FALSE(window->deleteRow(id, 0, 1));
}

TEST_F(WindowContent, APresentedAlertTakesTheInputAndCoversTheScreenBeneath) {
    // -1 means that no action has run, which tells it apart from both actions' own values.
    int chosen = -1;
    auto alert = std::make_shared<ui::AlertController>(std::nullopt, "Message");
    alert->addAction({"Clear", ui::AlertActionStyle::Destructive, [&] { chosen = 0; }});
    alert->addAction({"Cancel", ui::AlertActionStyle::Cancel, [&] { chosen = 1; }});
    ASSERT_TRUE(root->present(alert, true));
    loop().runUntilIdle();

    EXPECT_FALSE(window->tap(button->id())); // covered
    // The alert has two actions, so index 5 is refused, and the alert stays open for the next
    // call.
    EXPECT_FALSE(window->alertAction(alert->view()->id(), 5));
    // Actions are numbered in the order they were added, so 1 is "Cancel", whatever its style.
    EXPECT_TRUE(window->alertAction(alert->view()->id(), 1));
    // The loop runs before the result is read, so both the chosen action and the closing of the
    // alert have been carried out.
    loop().runUntilIdle();
    EXPECT_EQ(chosen, 1);
    // With the alert gone, the same tap that was refused above reaches the button again.
    EXPECT_TRUE(window->tap(button->id()));
}

TEST_F(WindowContent, ATapBesideAPopoverClosesIt) {
    auto popover = make("popover");
    popover->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    ASSERT_TRUE(window->present(popover, true));
    loop().runUntilIdle();
    // The same call is refused when nothing is presented; here the popover takes it as a request
    // to close.
    EXPECT_TRUE(window->tapOutsidePresented());
    // Closing is only checked after the loop has run, as with presenting.
    loop().runUntilIdle();
    EXPECT_FALSE(window->isPresenting());
}

} // namespace
