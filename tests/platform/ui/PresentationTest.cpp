/*
 * Checks how view controllers are shown, presented and dismissed: the order of life-cycle calls,
 * the frames of sheets, the refusals, and the alert and share flows. Presenting and dismissing
 * start inside the call and finish on the event loop, so the tests check the state right after a
 * call, run the loop until idle, then check again. The recording controllers of a test share one
 * log, and takeLog empties it, so each expectation covers just the steps since the previous one.
 */
#include "ControllerTestSupport.h"
#include "platform/ui/ActivityController.h"
#include "platform/ui/AlertController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ui = quarvel::ui;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Starts each test with a recording root controller already on screen.
class Presentation : public quarvel::testsupport::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        root = showRoot();
        // Discards the root's own appearance entries, so the first expectation of a test begins
        // with an empty log.
        takeLog();
    }
    std::shared_ptr<quarvel::testsupport::RecordingController> root;
};

TEST_F(Presentation, RootAppearsOnceTheWindowIsVisibleAndChangesInOrder) {
    auto other = std::make_shared<ui::Window>();
    auto first = make("first");
    // Setting the root loads its view at once, but the appearance calls wait until the window is
    // made visible.
    other->setRootViewController(first);
    EXPECT_THAT(takeLog(), ElementsAre("first.didLoad")); // not visible yet
    other->makeKeyAndVisible();
    EXPECT_THAT(takeLog(), ElementsAre("first.willAppear", "first.willLayout", "first.didAppear"));
    EXPECT_EQ(ui::Window::key(), other);

    auto second = make("second");
    other->setRootViewController(second);
    // In a visible window the swap completes without running the loop. The two controllers
    // interleave: the old one is told it will go before the new one is told it will come, and
    // layout happens only after the old one is gone.
    EXPECT_THAT(takeLog(),
                ElementsAre("second.didLoad", "first.willDisappear", "second.willAppear",
                            "first.didDisappear", "second.willLayout", "second.didAppear"));
    EXPECT_EQ(first->window(), nullptr);
    EXPECT_EQ(second->window(), other);
}

// Follows one full-screen sheet through both transitions, with the links between presenter and
// sheet checked at each stage.
TEST_F(Presentation, PresentAndDismissRunCallbacksThenCompletionsOnTheLoop) {
    auto sheet = make("sheet");
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    bool presented = false;
    ASSERT_TRUE(root->present(sheet, true, [&] { presented = true; }));
    EXPECT_TRUE(sheet->isBeingPresented());
    EXPECT_EQ(root->presentedViewController(), sheet);
    EXPECT_EQ(sheet->presentingViewController(), root);
    EXPECT_TRUE(window->isPresenting());
    // Only the "will" half has run here; layout, the "did" calls and the completion need the loop.
    EXPECT_THAT(takeLog(), ElementsAre("sheet.didLoad", "sheet.willAppear", "root.willDisappear"));
    EXPECT_FALSE(presented);

    loop().runUntilIdle();
    EXPECT_TRUE(presented);
    EXPECT_FALSE(sheet->isBeingPresented());
    EXPECT_THAT(takeLog(), ElementsAre("sheet.willLayout", "sheet.didAppear", "root.didDisappear"));

    bool dismissed = false;
    // The sheet is asked to dismiss itself, which ends its own presentation just as asking its
    // presenter would.
    ASSERT_TRUE(sheet->dismiss(true, [&] { dismissed = true; }));
    EXPECT_TRUE(sheet->isBeingDismissed());
    EXPECT_EQ(root->presentedViewController(), sheet); // until the dismissal is over
    loop().runUntilIdle();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(sheet->presentingViewController(), nullptr);
    EXPECT_FALSE(window->isPresenting());
    // The root gets appearance calls again because the full-screen style had taken it off screen.
    EXPECT_THAT(takeLog(), ElementsAre("sheet.willDisappear", "root.willAppear",
                                       "sheet.didDisappear", "root.willLayout", "root.didAppear"));
}

// The matcher needs an exact list, so a single root entry would fail it. That is how the test
// shows that the presenter neither disappears nor reappears under these styles.
TEST_F(Presentation, SheetsAndPopoversLeaveThePresenterOnScreen) {
    for (auto style :
         {ui::ModalPresentationStyle::PageSheet, ui::ModalPresentationStyle::FormSheet,
          ui::ModalPresentationStyle::OverCurrentContext, ui::ModalPresentationStyle::Popover}) {
        auto sheet = make("sheet");
        sheet->setModalPresentationStyle(style);
        ASSERT_TRUE(window->present(sheet, false));
        loop().runUntilIdle();
        ASSERT_TRUE(window->dismiss(false));
        loop().runUntilIdle();
        // Taking the log here also clears it for the next style in the loop.
        EXPECT_THAT(takeLog(),
                    ElementsAre("sheet.didLoad", "sheet.willAppear", "sheet.willLayout",
                                "sheet.didAppear", "sheet.willDisappear", "sheet.didDisappear"))
            << ui::modalPresentationStyleName(style);
    }
}

// The window alone decides where a sheet sits (the display draws the frame as given), and
// places it again when the screen changes.
TEST_F(Presentation, SheetFramesFollowTheScreen) {
    using Style = ui::ModalPresentationStyle;
    // One sheet placement: the final screen size, the style, an optional preferred size, and the
    // frame expected in window coordinates.
    struct Case {
        const char* name;
        ui::Size screen;
        Style style;
        std::optional<ui::Size> preferred;
        ui::Rect frame;
    };
    // On the phone size a sheet fills the width and leaves 10 at the top: 844 - 10 = 834. On the
    // larger screen the page sheet is centred across, (1000 - 704) / 2 = 148, and runs to the
    // bottom, 800 - 10 = 790. The form sheet is centred both ways: (1000 - 540) / 2 = 230 and (800
    // - 620) / 2 = 90. A preferred 400 by 300 replaces the 540 by 620 and is centred in the same
    // way, at 300, 250.
    const Case cases[] = {
        {"phone page sheet", {390, 844}, Style::PageSheet, {}, ui::makeRect(0, 10, 390, 834)},
        {"phone form sheet", {390, 844}, Style::FormSheet, {}, ui::makeRect(0, 10, 390, 834)},
        {"phone full screen", {390, 844}, Style::FullScreen, {}, ui::makeRect(0, 0, 390, 844)},
        {"pad page sheet", {1000, 800}, Style::PageSheet, {}, ui::makeRect(148, 10, 704, 790)},
        {"pad form sheet", {1000, 800}, Style::FormSheet, {}, ui::makeRect(230, 90, 540, 620)},
        {"pad form sheet of a preferred size",
         {1000, 800},
         Style::FormSheet,
         ui::Size{400, 300},
         ui::makeRect(300, 250, 400, 300)},
    };
    for (const auto& c : cases) {
        // Each case presents on the phone size first, so the larger cases go through a real change
        // of screen size.
        ui::Screen::main().setSize({390, 844});
        auto sheet = make("sheet");
        sheet->setModalPresentationStyle(c.style);
        sheet->setPreferredContentSize(c.preferred);
        ASSERT_TRUE(window->present(sheet, false));
        loop().runUntilIdle();
        ui::Screen::main().setSize(c.screen); // placed again on the new screen
        // The loop is not run after the size change, so the new frame must be in place as soon as
        // setSize returns.
        EXPECT_EQ(sheet->view()->frame(), c.frame) << c.name;
        ASSERT_TRUE(window->dismiss(false));
        loop().runUntilIdle();
    }
}

// A refusal must leave no trace: no link to a presenter, no loaded view and no completion, either
// at once or later.
TEST_F(Presentation, SecondPresentationIsRefusedWhileOneIsUnderWayOrShown) {
    auto first = make("first");
    auto second = make("second");
    bool secondCompleted = false;
    ASSERT_TRUE(root->present(first, true));
    // Under way: refused, nothing changes, no completion.
    EXPECT_FALSE(window->present(second, true, [&] { secondCompleted = true; }));
    // Finishes the first presentation, so the next attempts meet a controller that is shown rather
    // than one in transition.
    loop().runUntilIdle();
    // Shown: the same presenter cannot present twice.
    EXPECT_FALSE(root->present(second, true, [&] { secondCompleted = true; }));
    // Nor can a controller be presented twice.
    EXPECT_FALSE(first->present(first, true));
    // Gives a completion queued by mistake the chance to run before the flag is checked.
    loop().runUntilIdle();
    EXPECT_FALSE(secondCompleted);
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_EQ(second->presentingViewController(), nullptr);
    // The refusal comes before the view is loaded, so the same controller could still be presented
    // later from a clean start.
    EXPECT_FALSE(second->isViewLoaded());
}

TEST_F(Presentation, NestedPresentationsStackAndDismissTogetherFromTheBottom) {
    auto first = make("first");
    auto second = make("second");
    ASSERT_TRUE(window->present(first, false));
    loop().runUntilIdle();
    ASSERT_TRUE(window->present(second, false)); // goes onto the top-most
    loop().runUntilIdle();
    EXPECT_EQ(first->presentedViewController(), second);
    EXPECT_EQ(window->topViewController(), second);
    EXPECT_EQ(second->window(), window);
    takeLog();

    std::vector<std::string> order;
    // Dismissing from the presenter at the bottom removes the whole stack in one transition. In
    // both phases the top-most controller is told first.
    ASSERT_TRUE(first->presentingViewController()->dismiss(true, [&] { order.push_back("done"); }));
    loop().runUntilIdle();
    // Two controllers go away, but the completion runs once.
    EXPECT_THAT(order, ElementsAre("done"));
    // The root has no entries, since it stayed on screen beneath the sheets.
    EXPECT_THAT(takeLog(), ElementsAre("second.willDisappear", "first.willDisappear",
                                       "second.didDisappear", "first.didDisappear"));
    EXPECT_THAT(window->presentedControllers(), IsEmpty());
}

TEST_F(Presentation, ControllersOutsideAWindowCannotPresentAndDismissWithNothingStillCompletes) {
    auto loose = make("loose");
    EXPECT_FALSE(loose->present(make("x"), false));
    bool completed = false;
    // Having nothing to dismiss counts as success, so a caller that continues in the completion is
    // not left waiting.
    EXPECT_TRUE(loose->dismiss(false, [&] { completed = true; }));
    loop().runUntilIdle();
    EXPECT_TRUE(completed);
}

TEST_F(Presentation, AlertActionDismissesThenRunsItsHandlerOnce) {
    std::vector<std::string> ran;
    auto alert = std::make_shared<ui::AlertController>("Clear History", "Sure?");
    alert->addAction({"Clear", ui::AlertActionStyle::Default, [&] { ran.push_back("clear"); }});
    alert->addAction({"Cancel", ui::AlertActionStyle::Cancel, {}});
    // An alert takes one cancel action; the second is refused and the list stays at two.
    EXPECT_FALSE(alert->addAction({"Second cancel", ui::AlertActionStyle::Cancel, {}}));
    ASSERT_EQ(alert->actions().size(), 2U);
    ASSERT_TRUE(root->present(alert, true));
    loop().runUntilIdle();

    // With two actions the valid indices are 0 and 1. A refused index does not use up the choice,
    // as the next call still succeeds.
    EXPECT_FALSE(alert->performAction(2));
    EXPECT_FALSE(alert->performAction(-1));
    EXPECT_TRUE(alert->performAction(0));
    EXPECT_FALSE(alert->performAction(1)); // only the first choice counts
    EXPECT_THAT(ran, IsEmpty());           // the handler waits for the dismissal
    loop().runUntilIdle();
    EXPECT_THAT(ran, ElementsAre("clear"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(Presentation, AnAlertHandlerMayPresentTheNextScreen) {
    // The share flow: "OK" presents the share sheet once the alert is gone.
    std::vector<ui::ActivityItem> shared;
    // The handler is set on the class, not on one controller, and stands in for the platform's
    // share step by storing the items it is given.
    ui::ActivityController::setShareHandler(
        [&](const std::vector<ui::ActivityItem>& items) { shared = items; });
    // Empty until the handler is called, so "never called" can be told apart from "called with
    // false".
    std::optional<bool> completed;
    auto alert = std::make_shared<ui::AlertController>("Quality", std::nullopt);
    alert->addAction({"OK", ui::AlertActionStyle::Default, [&] {
                          auto sheet = std::make_shared<ui::ActivityController>(
                              std::vector<ui::ActivityItem>{ui::ActivityImage{"png"}});
                          sheet->setCompletionWithItemsHandler(
                              [&](bool done) { completed = done; });
                          // This succeeds because the root has let go of the alert by the time the
                          // handler runs; a presenter that still shows something refuses.
                          EXPECT_TRUE(root->present(sheet, true));
                      }});
    ASSERT_TRUE(root->present(alert, true));
    loop().runUntilIdle();
    // A second request while the alert is shown is refused.
    EXPECT_FALSE(root->present(std::make_shared<ui::ActivityController>(
                                   std::vector<ui::ActivityItem>{std::string("text")}),
                               true));
    ASSERT_TRUE(alert->performAction(0));
    // One run of the loop carries the whole chain: the alert goes, its handler presents the share
    // sheet, the items are shared, and that sheet goes too.
    loop().runUntilIdle();
    // The handler outlives the controllers and refers to the local vector, so it is cleared before
    // that vector is destroyed.
    ui::ActivityController::setShareHandler({});
    ASSERT_EQ(shared.size(), 1U);
    EXPECT_EQ(std::get<ui::ActivityImage>(shared[0]).png, "png");
    EXPECT_EQ(completed, true);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

} // namespace
