/*
 * Checks how tabs, toolbar and navigation drawer hold child controllers and pass on appearance,
 * taps and trait changes. The controllers write their callbacks to a log, and takeLog returns the
 * entries and empties it, so each comparison covers only the steps since the last call. Most tests
 * build one nested frame in a window and then act on a single container. The last test covers the
 * scene registry on its own.
 */
#include "ControllerTestSupport.h"
#include "platform/ui/NavigationDrawerController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TabsController.h"
#include "platform/ui/ToolbarController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ui = quarvel::ui;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Containers : public quarvel::testsupport::WindowFixture {
protected:
    // The app's frame: drawer(toolbar(tabs(a, b, c)), menu).
    void buildFrame() {
        // The containers are built from the inside out, since each takes its content in its
        // constructor. The tabs start at index 1, so b is the page shown first. The window gets
        // its root before it becomes visible, and the tests empty the log after this to leave out
        // the first appearance.
        a = make("a");
        b = make("b");
        c = make("c");
        menu = make("menu");
        tabs = std::make_shared<ui::TabsController>(
            std::vector<std::shared_ptr<ui::ViewController>>{a, b, c}, 1);
        toolbar = std::make_shared<ui::ToolbarController>(tabs);
        drawer = std::make_shared<ui::NavigationDrawerController>(toolbar, menu);
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
    }

    std::shared_ptr<quarvel::testsupport::RecordingController> a, b, c, menu;
    std::shared_ptr<ui::TabsController> tabs;
    std::shared_ptr<ui::ToolbarController> toolbar;
    std::shared_ptr<ui::NavigationDrawerController> drawer;
};

TEST_F(Containers, OnlyTheSelectedPageIsBuiltAndAppearsAndEnclosingContainersAreFound) {
    buildFrame();
    // A view is built when it is first needed, so the other pages and the menu must not have
    // loaded or appeared yet.
    const auto calls = takeLog();
    EXPECT_THAT(calls, ::testing::Contains("b.willAppear"));
    for (const char* entry : {"a.didLoad", "c.didLoad", "menu.didLoad", "menu.willAppear"}) {
        EXPECT_THAT(calls, ::testing::Not(::testing::Contains(entry)));
    }
    // The lookups pass through every level of nesting: b finds the tabs directly around it as well
    // as the drawer two levels further out.
    EXPECT_EQ(b->tabsController(), tabs);
    EXPECT_EQ(b->toolbarController(), toolbar);
    EXPECT_EQ(b->navigationDrawerController(), drawer);
    EXPECT_EQ(a->tabsController(), tabs); // a child before its view exists
    EXPECT_EQ(menu->navigationDrawerController(), drawer);
    // The menu hangs on the drawer beside the toolbar, so there are no tabs above it.
    EXPECT_EQ(menu->tabsController(), nullptr);
    EXPECT_EQ(b->window(), window);
    EXPECT_FALSE(a->isViewLoaded());
    EXPECT_FALSE(menu->isViewLoaded());
    // The first subview of the tabs holds the pages, and so far only the shown one is in it.
    EXPECT_EQ(tabs->view()->subviews().front()->subviews(),
              std::vector<std::shared_ptr<ui::View>>{b->view()});
    // The closed drawer holds its root's content only: no scrim, no left view.
    EXPECT_EQ(drawer->view()->subviews().size(), 1U);
}

TEST_F(Containers, APageIsBuiltWhenFirstShownAndKeptHiddenAfterwards) {
    buildFrame();
    takeLog();
    EXPECT_TRUE(tabs->select(2));
    // The new page is loaded before the old one hears anything. Then the two overlap: both "will"
    // calls come before the old page's didDisappear, and the new page is laid out before its
    // didAppear.
    EXPECT_THAT(takeLog(), ElementsAre("c.didLoad", "b.willDisappear", "c.willAppear",
                                       "b.didDisappear", "c.willLayout", "c.didAppear"));
    EXPECT_EQ(tabs->selectedViewController(), c);
    EXPECT_EQ(tabs->tabBar().selectedIndex(), 2U);
    EXPECT_EQ(tabs->view()->subviews().front()->subviews().back(), c->view()); // in front
    EXPECT_EQ(c->view()->frame(), b->view()->frame());
    // The old page is hidden but stays among the subviews, which is why going back needs no second
    // load and the container still counts two views further down.
    EXPECT_TRUE(b->view()->isHidden());
    EXPECT_TRUE(tabs->select(2)); // the shown page: nothing happens
    // With three pages the last valid index is 2. An index out of range is refused and leaves the
    // selection alone, whereas choosing the shown page again succeeds silently.
    EXPECT_FALSE(tabs->select(3));
    EXPECT_THAT(takeLog(), IsEmpty());
    EXPECT_EQ(tabs->selectedIndex(), 2U);

    EXPECT_TRUE(tabs->select(1)); // built already: shown again, not loaded again
    EXPECT_THAT(takeLog(), ElementsAre("c.willDisappear", "b.willAppear", "c.didDisappear",
                                       "b.willLayout", "b.didAppear"));
    EXPECT_TRUE(c->view()->isHidden());
    EXPECT_EQ(tabs->view()->subviews().front()->subviews().size(), 2U);

    // A page whose view someone asked for is built, but enters the tabs when it is shown.
    EXPECT_FALSE(a->view()->isHidden());
    // Asking for the view has built it, but it has no parent view until its page is selected.
    EXPECT_EQ(a->view()->superview(), nullptr);
    EXPECT_TRUE(tabs->select(0));
    EXPECT_EQ(a->view()->superview(), tabs->view()->subviews().front());
    EXPECT_FALSE(a->view()->isHidden());
    EXPECT_THAT(takeLog(), ::testing::Contains("a.didAppear"));
}

TEST_F(Containers, TabItemTapsSelectUnlessDisabledAndPagesCanBeReplaced) {
    buildFrame();
    a->tabItem().setTitle("Select");
    c->tabItem().setEnabled(false);
    // The tap reports whether something handled it, and a disabled item does not.
    EXPECT_FALSE(window->tap(c->tabItem().id()));
    EXPECT_TRUE(window->tap(a->tabItem().id()));
    EXPECT_EQ(tabs->selectedIndex(), 0U);

    auto replacement = make("new");
    takeLog();
    EXPECT_TRUE(tabs->setViewController(0, replacement)); // the shown page
    // Replacing the shown page runs the same sequence as switching tabs. Afterwards the old page
    // has no parent, so it could be placed elsewhere.
    EXPECT_THAT(takeLog(), ElementsAre("new.didLoad", "a.willDisappear", "new.willAppear",
                                       "a.didDisappear", "new.willLayout", "new.didAppear"));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(replacement->tabsController(), tabs);
    EXPECT_FALSE(tabs->setViewController(5, make("x")));
    // The replacement already sits at index 0, and one controller cannot fill two places.
    EXPECT_FALSE(tabs->setViewController(1, replacement)); // shown elsewhere already
}

TEST_F(Containers, ToolbarAndDrawerTransitionsReplaceTheRootAndCompleteOnTheLoop) {
    buildFrame();
    toolbar->toolbar().setTitle("Quarvel");
    auto history = make("history");
    takeLog();
    bool done = false;
    // The swap and all its appearance calls happen inside this call; only the completion waits for
    // the loop. Code that relies on done must therefore let the loop run first.
    EXPECT_TRUE(toolbar->transition(history, [&] { done = true; }));
    EXPECT_FALSE(done);
    EXPECT_EQ(toolbar->rootViewController(), history);
    EXPECT_EQ(history->toolbarController(), toolbar);
    // The old root is released from the toolbar, and its shown page b receives the disappearance
    // calls through it.
    EXPECT_EQ(tabs->parent(), nullptr);
    EXPECT_THAT(takeLog(),
                ElementsAre("history.didLoad", "b.willDisappear", "history.willAppear",
                            "b.didDisappear", "history.willLayout", "history.didAppear"));
    loop().runUntilIdle();
    EXPECT_TRUE(done);

    auto fresh = std::make_shared<ui::ToolbarController>(make("grid"));
    EXPECT_TRUE(drawer->transition(fresh));
    EXPECT_EQ(fresh->navigationDrawerController(), drawer);
    // A transition to the current root or to null is refused, and the result tells the caller that
    // nothing was replaced.
    EXPECT_FALSE(drawer->transition(fresh)); // already the root
    EXPECT_FALSE(drawer->transition(nullptr));
}

TEST_F(Containers, DrawerOpensClosesTogglesAndTheScrimTapCloses) {
    buildFrame();
    // Only two of the delegate's calls are recorded, one for opening and one for closing.
    struct Recorder : ui::NavigationDrawerDelegate {
        std::vector<std::string> calls;
        void navigationDrawerWillOpen(ui::NavigationDrawerController&) override {
            calls.push_back("willOpen");
        }
        void navigationDrawerDidClose(ui::NavigationDrawerController&) override {
            calls.push_back("didClose");
        }
    };
    auto recorder = std::make_shared<Recorder>();
    drawer->setDelegate(recorder);
    // Closing a closed drawer returns false, as does opening an open one below; the result says
    // whether the state changed.
    EXPECT_FALSE(drawer->closeLeftView());
    takeLog();
    EXPECT_TRUE(drawer->toggleLeftView());
    EXPECT_TRUE(drawer->isOpened());
    EXPECT_FALSE(drawer->openLeftView());
    // The menu is built as the drawer first opens, and appears with it.
    EXPECT_THAT(takeLog(), ElementsAre("menu.didLoad", "menu.willAppear", "menu.willLayout",
                                       "menu.didAppear"));
    EXPECT_EQ(menu->view()->frame()->width(), drawer->leftViewWidth());
    // The dimmed root takes the tap that closes the drawer.
    const auto scrim = drawer->view()->subviews().at(1);
    EXPECT_TRUE(window->tap(scrim->id()));
    EXPECT_FALSE(drawer->isOpened());
    EXPECT_FALSE(window->tap(scrim->id())); // hidden now
    // The refused calls left no entry: one opening and one closing are all that was reported.
    EXPECT_THAT(recorder->calls, ElementsAre("willOpen", "didClose"));
    EXPECT_THAT(takeLog(), ElementsAre("menu.willDisappear", "menu.didDisappear"));
    EXPECT_TRUE(drawer->openLeftView()); // built once: opening again only shows it
    EXPECT_THAT(takeLog(), ElementsAre("menu.willAppear", "menu.willLayout", "menu.didAppear"));

    // Without a left controller there is nothing to slide in, so opening is refused.
    auto noMenu = std::make_shared<ui::NavigationDrawerController>(make("x"));
    EXPECT_FALSE(noMenu->openLeftView());
}

TEST_F(Containers, TraitChangesReachEveryControllerAndResizeTheWindow) {
    buildFrame();
    takeLog();
    ui::Screen::main().setUserInterfaceStyle(ui::UserInterfaceStyle::Dark);
    const auto calls = takeLog();
    // Pages and a menu whose views were never built must hear of the change too, as they would
    // otherwise build later with old traits.
    for (const char* entry : {"a.traits", "b.traits", "c.traits", "menu.traits"}) {
        EXPECT_THAT(calls, ::testing::Contains(entry));
    }
    EXPECT_TRUE(b->traitCollection().isDark());

    EXPECT_TRUE(ui::Screen::main().setSize({1024, 768}));
    EXPECT_EQ(ui::Screen::main().userInterfaceIdiom(), ui::UserInterfaceIdiom::Pad);
    EXPECT_EQ(window->frame()->width(), 1024);
    EXPECT_EQ(drawer->view()->frame()->width(), 1024);
    // A size with a zero side is refused. Below, 767 x 1000 counts as a phone although it is
    // taller than the pad size above, so height alone does not make a pad.
    EXPECT_FALSE(ui::Screen::main().setSize({0, 100}));
    EXPECT_TRUE(ui::Screen::main().setSize({767, 1000}));
    EXPECT_EQ(ui::Screen::main().userInterfaceIdiom(), ui::UserInterfaceIdiom::Phone);
}

TEST(SceneRegistry, BuildsRegisteredScenesAndAnswersNullForUnknownNames) {
    ui::SceneRegistry registry;
    struct Calculate : ui::ViewController {};
    EXPECT_TRUE(registry.registerScene("LEMain", "CalculateViewController",
                                       [] { return std::make_shared<Calculate>(); }));
    // An empty factory is turned away at registration, not when the scene is requested.
    EXPECT_FALSE(registry.registerScene("LEMain", "Empty", {}));
    registry.registerScene("LEMain", "Nothing", [] { return nullptr; });
    // The return type is spelled out because a body that only throws would be deduced as void and
    // would not fit the factory type.
    registry.registerScene("LEMain", "Throws", []() -> std::shared_ptr<ui::ViewController> {
        throw std::runtime_error("broken");
    });

    EXPECT_NE(registry.instantiate<Calculate>("LEMain", "CalculateViewController"), nullptr);
    // The first row shows that the storyboard name is part of the key. The rows "Nothing" and
    // "Throws" are registered, yet a null result and an exception both reach the caller as a null
    // pointer.
    const struct {
        const char* storyboard;
        const char* scene;
    } unknown[] = {{"PQMain", "CalculateViewController"},
                   {"LEMain", "LeftViewController"},
                   {"LEMain", "Nothing"},
                   {"LEMain", "Throws"},
                   {"", ""}};
    for (const auto& row : unknown) {
        EXPECT_EQ(registry.instantiate(row.storyboard, row.scene), nullptr)
            << row.storyboard << " / " << row.scene;
    }
    struct Other : ui::ViewController {};
    // The scene exists but builds another type; the typed request checks this and gives null, not
    // a wrongly cast pointer.
    EXPECT_EQ(registry.instantiate<Other>("LEMain", "CalculateViewController"), nullptr);
}

} // namespace
