#include "ShellFixture.h"
#include "platform/foundation/Resources.h"
#include "shell/AppSelectionViewController.h"

#include <gtest/gtest.h>

namespace quarvel::shell {
namespace {

std::vector<std::string> keysOf(const std::vector<AppKeySection>& sections) {
    std::vector<std::string> keys;
    for (const auto& section : sections) {
        for (auto key : section.keys) {
            keys.emplace_back(rawValue(key));
        }
    }
    return keys;
}

// Scrolls the grid down a half screen at a time until the item has a cell (or the end).
std::shared_ptr<ui::CollectionCell> scrolledTo(ui::CollectionView& grid, ui::IndexPath path) {
    for (double y = 0; y < 10000 && !grid.cellForItem(path); y += 350) {
        grid.setContentOffset({0, y});
    }
    return grid.cellForItem(path);
}

class AppSelectionTest : public testsupport::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ui::Screen::main().setSize({390, 844});
        screen = std::make_shared<AppSelectionViewController>();
        screen->view()->setFrame(ui::Rect::make(0, 0, 390, 700));
        screen->layoutViewIfNeeded();
    }
    std::vector<AppKeySection> all() const { return screen->allAppKeys(); }

    std::shared_ptr<AppSelectionViewController> screen;
};

// A tile for every calculator, and a second for circle and sphere.
TEST_F(AppSelectionTest, TheFullGridHasEightSectionsAndATileForEveryCalculator) {
    auto& grid = *screen->collectionView();
    ASSERT_EQ(grid.numberOfSections(), 8);
    int tiles = 0;
    for (int s = 0; s < grid.numberOfSections(); ++s) {
        tiles += grid.numberOfItems(s);
    }
    EXPECT_EQ(tiles, static_cast<int>(appKeyCount) + 1);
    const auto keys = keysOf(screen->filteredAppKeys());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "SC"), 2);
    // A tile: title, icon and the key as identifier.
    auto tile = std::dynamic_pointer_cast<AppSelectionCollectionViewCell>(scrolledTo(grid, {4, 1}));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->accessibilityIdentifier(), "SCT");
    EXPECT_EQ(tile->appNameLabel()->text(), "Sine Cosine Tangent");
    EXPECT_EQ(tile->appImageView()->image()->name, "sct_appIcon");
    EXPECT_TRUE(platform::Resources::shared().image("sct_appIcon"));
    auto header = std::dynamic_pointer_cast<AppSelectionCollectionViewSectionHeaderView>(
        grid.supplementaryView(ui::SupplementaryKind::Header, 0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->titleLabel()->text(), "Fractional Arithmetic");
}

// A phone shows about eight tiles: the grid makes the tiles within a screen of them, and the
// others as the pupil scrolls.
TEST_F(AppSelectionTest, OnAPhoneOnlyTheTilesNearSightAreMadeTheOthersAsThePupilScrolls) {
    auto& grid = *screen->collectionView();
    const auto tiles = [&grid] {
        std::vector<std::string> keys;
        for (const auto& view : grid.subviews()) {
            if (view->kind() == ui::ViewKind::CollectionCell) {
                keys.push_back(view->accessibilityIdentifier());
            }
        }
        return keys;
    };
    const auto atTop = tiles();
    EXPECT_GE(atTop.size(), 8U);
    EXPECT_LT(atTop.size(), 20U);
    EXPECT_EQ(atTop.front(), rawValue(screen->filteredAppKeys().front().keys.front()));
    const int last = grid.numberOfSections() - 1;
    const ui::IndexPath lastTile{last, grid.numberOfItems(last) - 1};
    EXPECT_FALSE(grid.cellForItem(lastTile));
    ASSERT_TRUE(scrolledTo(grid, lastTile));
    EXPECT_EQ(grid.cellForItem(lastTile)->accessibilityIdentifier(),
              rawValue(screen->filteredAppKeys().back().keys.back()));
    EXPECT_FALSE(grid.cellForItem({0, 0})); // far above by now
    // A window as tall as the whole grid shows every tile.
    screen->view()->setFrame(ui::Rect::make(0, 0, 390, 4000));
    screen->layoutViewIfNeeded();
    EXPECT_EQ(tiles().size(), appKeyCount + 1);
    // A search with few hits shows them all, whatever the offset was.
    screen->filterAppKeys("kegel");
    EXPECT_EQ(tiles(), (std::vector<std::string>{"CC", "FOAC"}));
}

TEST_F(AppSelectionTest, EveryCalculatorHasAnIcon) {
    for (auto key : allAppKeys()) {
        std::string name(rawValue(key));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_TRUE(platform::Resources::shared().image(name + "_appIcon")) << name;
    }
}

TEST_F(AppSelectionTest, SearchKeepsCalculatorsWhoseKeywordsHoldEveryWord) {
    const struct {
        const char* text;
        std::vector<std::string> keys;
    } cases[] = {
        {"", keysOf(all())},
        {"   ", keysOf(all())},
        {"pq", {"PQ"}},
        {"PQ", {"PQ"}},
        {"  pQ  ", {"PQ"}},
        {"kürzen", {"RF"}}, // German
        {"KÜRZEN", {"RF"}}, // case-insensitive beyond ASCII
        {"kurzen", {}},     // accents count
        {"约分", {"RF"}},   // Chinese
        {"kegel", {"CC", "FOAC"}},
        {"hypothesis", {"HTTIE"}},
        {"hypothesis kegel", {}},         // one word missing: not shown
        {"fractions, numerator", {"RF"}}, // a comma is plain text
        {"zzzz", {}},
    };
    // The label joins the page only once a search finds nothing.
    EXPECT_EQ(screen->noMatchLabel()->superview(), nullptr);
    for (const auto& c : cases) {
        screen->filterAppKeys(c.text);
        EXPECT_EQ(keysOf(screen->filteredAppKeys()), c.keys) << "\"" << c.text << "\"";
        // A search without a hit says so instead of leaving the page blank.
        EXPECT_EQ(screen->noMatchLabel()->isHidden(), !c.keys.empty()) << "\"" << c.text << "\"";
    }
    EXPECT_EQ(screen->noMatchLabel()->text(), "No calculator found");
    EXPECT_EQ(screen->noMatchLabel()->superview(), screen->view());
}

TEST_F(AppSelectionTest, SectionsWithoutMatchesDropOutAndTheOthersKeepTheirOrder) {
    screen->searchBar()->typeText("cosinus");
    const auto& sections = screen->filteredAppKeys();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].title, "Geometry");
    EXPECT_EQ(sections[1].title, "Trigonometry");
    EXPECT_EQ(keysOf(sections), (std::vector<std::string>{"AT", "UC", "SCT"}));
    EXPECT_EQ(screen->collectionView()->numberOfSections(), 2);
}

// The search key hides the keyboard and keeps the grid; a search that found one calculator
// opens it, as a tap on its tile does.
TEST_F(AppSelectionTest, TheSearchButtonOpensTheOnlyMatch) {
    setReturningUser();
    launch();
    auto grid =
        std::dynamic_pointer_cast<AppSelectionViewController>(frame().tabs->viewControllers()[0]);
    const struct {
        const char* text;
        std::vector<std::string> shown;
        std::optional<AppKey> opened;
    } cases[] = {
        {"pq", {"PQ"}, AppKey::PQ},
        {"cosinus", {"AT", "UC", "SCT"}, std::nullopt},
        {"no such calculator", {}, std::nullopt},
    };
    for (const auto& search : cases) {
        setCurrentAppKey(std::nullopt);
        frame().tabs->select(0);
        auto& bar = *grid->searchBar();
        bar.becomeFirstResponder();
        bar.typeText(search.text);
        bar.clickSearchButton();
        EXPECT_FALSE(bar.isFirstResponder()) << search.text;
        EXPECT_EQ(keysOf(grid->filteredAppKeys()), search.shown) << search.text;
        EXPECT_EQ(currentAppKey(), search.opened) << search.text;
        EXPECT_EQ(frame().tabs->selectedIndex(), search.opened ? 1u : 0u) << search.text;
    }
}

TEST_F(AppSelectionTest, OnlyADarkTileCarriesItsDarkeningCover) {
    for (const bool dark : {false, true}) {
        ui::Screen::main().setUserInterfaceStyle(dark ? ui::UserInterfaceStyle::Dark
                                                      : ui::UserInterfaceStyle::Light);
        const auto tile = std::make_shared<AppSelectionCollectionViewCell>();
        EXPECT_EQ(tile->darkeningView()->superview() == tile->contentView(), dark) << dark;
        EXPECT_EQ(tile->darkeningView()->isHidden(), !dark) << dark;
    }
}

TEST_F(AppSelectionTest, TilesFitThreeInARowOnAPhoneAndFiveOnAPad) {
    const auto phone = AppSelectionViewController::tileSize(390, false);
    EXPECT_NEAR(phone.width, 113.33, 0.01);
    EXPECT_NEAR(phone.height, 163.33, 0.01);
    const auto pad = AppSelectionViewController::tileSize(1024, true);
    EXPECT_NEAR(pad.width, 194.8, 0.01);
    EXPECT_NEAR(pad.height, 244.8, 0.01);
}

TEST_F(AppSelectionTest, BothCircleAndSphereTilesOpenTheSameCalculator) {
    setReturningUser();
    launch();
    auto grid =
        std::dynamic_pointer_cast<AppSelectionViewController>(frame().tabs->viewControllers()[0]);
    for (const ui::IndexPath tile : {ui::IndexPath{3, 5}, ui::IndexPath{6, 0}}) {
        setCurrentAppKey(std::nullopt);
        frame().tabs->select(0);
        ASSERT_TRUE(grid->collectionView()->tapItem(tile));
        EXPECT_EQ(currentAppKey(), AppKey::SC);
        EXPECT_EQ(frame().tabs->selectedIndex(), 1u);
    }
}

} // namespace
} // namespace quarvel::shell
