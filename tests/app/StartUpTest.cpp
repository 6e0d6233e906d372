// The window at launch holds what the first screen shows: the side menu and the calculator screen
// are built when they are opened, and work once they are.

#include "../shell/ShellFixture.h"
#include "app/Scenes.h"
#include "calculators/frame/CalculatorScreen.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/TableView.h"
#include "shell/AppSelectionViewController.h"
#include "shell/HistoryTableViewController.h"
#include "shell/LeftViewController.h"

#include <functional>
#include <optional>

namespace quarvel::testsupport {
namespace {

// Reaches screens that the launch leaves unbuilt in four ways, and checks that each is absent at
// first, enters the window when opened and then works. The ways are rows of a table whose
// callbacks run in a fixed order: launch, checks for absence, open, check for presence, use. The
// fixture's helpers tap controls and search the view tree, and each step builds on the window
// state the one before it left.
constexpr const char* sideMenu = "sideMenu";
constexpr const char* calculatorScreen = frame::CalculatorScreen::kScreenId;
constexpr const char* solutionTable = "solutionTable";

class StartUpTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        app::registerScenes(ui::SceneRegistry::shared());
        // A later check compares a tab title with the English word "Selection".
        platform::Strings::shared().setLanguage("en");
        setReturningUser();
    }

    // Searches depth first, the view itself included, and stops at the first match. Only views
    // attached below `view` are found.
    static bool holds(const ui::View& view, std::string_view identifier) {
        if (view.accessibilityIdentifier() == identifier) {
            return true;
        }
        for (const auto& child : view.subviews()) {
            if (holds(*child, identifier)) {
                return true;
            }
        }
        return false;
    }
    bool windowHolds(std::string_view identifier) const { return holds(*window(), identifier); }

    // Page 0 is the selection grid and page 1 the calculator; at() throws for an index without a
    // page.
    std::shared_ptr<ui::ViewController> page(std::size_t index) const {
        return frame().tabs->viewControllers().at(index);
    }
    // A failed ASSERT in these helpers returns from the helper only, so the calling callback still
    // runs on.
    void openSideMenu() { ASSERT_TRUE(window()->tap(frame().toolbar->menuButton()->id())); }
    void tapMenuRow(int row) {
        ASSERT_TRUE(delegate->leftViewController()->tableView()->tapRow({0, row}));
        loop().runUntilIdle();
    }
    // The position in the filtered keys doubles as the tile's index path: the third key of the
    // second section is tapped as {1, 2}.
    void tapTile(AppKey key) {
        auto grid = std::dynamic_pointer_cast<shell::AppSelectionViewController>(page(0));
        ASSERT_TRUE(grid);
        const auto& sections = grid->filteredAppKeys();
        for (std::size_t section = 0; section < sections.size(); ++section) {
            const auto& keys = sections[section].keys;
            for (std::size_t item = 0; item < keys.size(); ++item) {
                if (keys[item] == key) {
                    // With the key cleared, an earlier choice cannot stand in for the tap.
                    setCurrentAppKey(std::nullopt);
                    ASSERT_TRUE(grid->collectionView()->tapItem(
                        {static_cast<int>(section), static_cast<int>(item)}));
                    loop().runUntilIdle();
                    return;
                }
            }
        }
        FAIL() << "no tile for " << rawValue(key);
    }
    // The calculator tab's screen, shown, takes a keypad key into its first field.
    void typeIntoCalculator() {
        auto screen = std::dynamic_pointer_cast<frame::CalculatorScreen>(page(1));
        ASSERT_TRUE(screen);
        EXPECT_EQ(frame().tabs->selectedIndex(), 1U);
        const auto field = screen->field(screen->allFields().front()->accessibilityIdentifier());
        ASSERT_TRUE(field);
        // The field is tapped first so that the keypad key goes into it.
        ASSERT_TRUE(window()->tap(field->id()));
        // The field may already hold a restored value, so the key must extend it: "12" becomes
        // "127".
        const auto before = field->text();
        auto key = screen->keyButton("7");
        ASSERT_TRUE(key);
        ASSERT_TRUE(window()->tap(key->id()));
        EXPECT_EQ(field->text(), before + "7");
    }
};

// How a pupil comes to a screen that the launch did not build, and what it then does.
struct Opening {
    const char* name;
    std::optional<AppKey> chosenBeforeLaunch;
    const char* builds; // the identifier of a view that enters the window
    // Must have the screen in the window by the time it returns, as the check for `builds` follows
    // at once; `use` then starts from that state.
    std::function<void()> open;
    std::function<void()> use;
};

TEST_F(StartUpTest, TheMenuAndTheCalculatorAreBuiltWhenOpenedAndThenWork) {
    // The callbacks capture the fixture and look up window and pages when they run, so they still
    // work after TearDown and SetUp between rows.
    const Opening openings[] = {
        {"the side menu by its button", std::nullopt, sideMenu,
         [this] {
             openSideMenu();
             EXPECT_FALSE(page(1)->isViewLoaded());
         },
         [this] {
             tapMenuRow(1);
             EXPECT_TRUE(std::dynamic_pointer_cast<shell::HistoryTableViewController>(
                 frame().toolbar->rootViewController()));
         }},
        {"a calculator by its tile", std::nullopt, calculatorScreen,
         [this] { tapTile(AppKey::PQ); }, [this] { typeIntoCalculator(); }},
        {"the chosen calculator by its tab", AppKey::PQ, calculatorScreen,
         [this] { ASSERT_TRUE(window()->tap(page(1)->tabItem().id())); },
         [this] { typeIntoCalculator(); }},
        {"a calculation of the history, in its calculator", std::nullopt, calculatorScreen,
         [this] {
             openSideMenu();
             tapMenuRow(1);
             // Looked up after the menu tap, which makes the history the toolbar's root
             // controller.
             auto history = std::dynamic_pointer_cast<shell::HistoryTableViewController>(
                 frame().toolbar->rootViewController());
             ASSERT_TRUE(history);
             ASSERT_TRUE(history->tableView()->tapRow({0, 0}));
             loop().runUntilIdle();
         },
         [this] {
             // Fresh tabs open on the calculator, which restores the calculation; the grid waits
             // until its tab is chosen, but its tab item is there.
             const auto& entry = shell::CalcManager::shared().calculations.front();
             auto screen = std::dynamic_pointer_cast<frame::CalculatorScreen>(page(1));
             ASSERT_TRUE(screen);
             // Saved inputs that are empty or have no field on this screen are passed over.
             for (const auto& [id, text] : entry.inputParameters) {
                 if (const auto field = screen->field(id); field && !text.empty()) {
                     EXPECT_EQ(field->text(), text) << id;
                 }
             }
             EXPECT_FALSE(page(0)->isViewLoaded());
             EXPECT_EQ(page(0)->tabItem().title(), "Selection");
             typeIntoCalculator();
         }},
    };
    bool first = true;
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.name);
        // GoogleTest itself calls SetUp before the first row and TearDown after the last, so the
        // loop adds only the pairs in between: three for four rows.
        if (!first) { // a fresh store, history and window for each case
            TearDown();
            SetUp();
        }
        first = false;
        // Set after SetUp and before launch, so that the launch starts with this row's choice.
        setCurrentAppKey(opening.chosenBeforeLaunch);
        launch();
        // Only the selection grid and the frame around it exist.
        for (const char* notYet : {sideMenu, calculatorScreen, solutionTable}) {
            EXPECT_FALSE(windowHolds(notYet)) << notYet;
        }
        EXPECT_TRUE(windowHolds("appSelectionGrid"));
        // The controllers already exist here; what must not exist yet is their views.
        EXPECT_FALSE(delegate->leftViewController()->isViewLoaded());
        EXPECT_FALSE(page(1)->isViewLoaded());
        EXPECT_FALSE(page(2)->isViewLoaded());
        // Tabs need their titles from the start, even the two pages whose views are not loaded.
        for (std::size_t index = 0; index < 3; ++index) {
            EXPECT_FALSE(page(index)->tabItem().title().empty()) << index;
        }

        opening.open();
        EXPECT_TRUE(windowHolds(opening.builds));
        opening.use();
    }
}

} // namespace
} // namespace quarvel::testsupport
