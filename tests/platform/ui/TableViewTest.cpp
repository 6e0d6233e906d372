#include "platform/ui/TableView.h"

#include "ListSource.h"
#include "platform/display/ViewSerializer.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/StackView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ui = quarvel::ui;

namespace {

using quarvel::testsupport::ListSource;

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        source->items = {"A", "B", "C"};
        table->setDataSource(source);
        table->setDelegate(source);
        table->registerCell("row", [this] {
            ++source->cellsMade;
            return std::make_shared<ui::TableCell>();
        });
        table->reloadData();
    }

    std::vector<std::string> shownTexts() const {
        std::vector<std::string> texts;
        for (int r = 0; r < table->numberOfRows(0); ++r) {
            texts.push_back(table->cellForRow({0, r})->textLabel()->text());
        }
        return texts;
    }

    std::shared_ptr<ListSource> source = std::make_shared<ListSource>();
    std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>();
};

TEST_F(TableViewTest, ReloadKeepsEveryCellAsAChild) {
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(table->subviews().size(), 3U);
    EXPECT_EQ(table->viewWithTag(11), table->cellForRow({0, 1}));
    EXPECT_EQ(table->contentSize().height, 160);
    EXPECT_EQ(table->rectForRow({0, 2}).minY(), 120);
    EXPECT_EQ(source->displayedRows, (std::vector<int>{0, 1, 2}));

    // Reloading hands the same cells out again instead of making new ones.
    table->reloadData();
    EXPECT_EQ(source->cellsMade, 3);
}

// Rows flow in the display, so they follow their typeset content: a table inside a stack view
// has no width of its own, and rows placed by the table were 0 wide and one fixed height high.
TEST_F(TableViewTest, RowsAreLeftToTheDisplayWithTheirHeights) {
    auto stack = std::make_shared<ui::StackView>();
    stack->addArrangedSubview(table);
    auto header = std::make_shared<ui::View>();
    header->setFrame(ui::makeRect(0, 0, 0, 30));
    table->setTableHeaderView(header);
    table->reloadData();
    for (int r = 0; r < table->numberOfRows(0); ++r) {
        EXPECT_FALSE(table->cellForRow({0, r})->frame()) << "row " << r;
    }
    EXPECT_EQ(table->contentSize().height, 190);

    const auto props = quarvel::display::serializeTree(*table)["props"];
    EXPECT_EQ(props["fixedRowHeights"], false);
    const auto rows = props["sections"][0]["rows"];
    ASSERT_EQ(rows.size(), 3U);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r]["id"], table->cellForRow({0, static_cast<int>(r)})->id());
        EXPECT_EQ(rows[r]["height"], r == 0 ? 80.0 : 40.0);
    }
    table->setFixedRowHeights(true);
    EXPECT_EQ(quarvel::display::serializeTree(*table)["props"]["fixedRowHeights"], true);

    // A cell that sizes to its content says so; its row height is then only an estimate.
    const auto cell = table->cellForRow({0, 1});
    EXPECT_EQ(quarvel::display::serializeTree(*cell)["props"]["sizesToContent"], false);
    cell->setSizesToContent(true);
    EXPECT_EQ(quarvel::display::serializeTree(*cell)["props"]["sizesToContent"], true);
}

TEST_F(TableViewTest, DeleteAndMoveRoundTrip) {
    EXPECT_TRUE(table->commitDelete({0, 1}));
    EXPECT_EQ(source->items, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"A", "C"}));

    EXPECT_FALSE(table->dragRow({0, 0}, {0, 1})); // only in edit mode
    table->setEditing(true);
    source->items = {"A", "B", "C"};
    table->reloadData();
    EXPECT_TRUE(table->dragRow({0, 0}, {0, 2}));
    EXPECT_EQ(source->items, (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"B", "C", "A"}));

    EXPECT_FALSE(table->dragRow({0, 0}, {0, 3}));
    EXPECT_FALSE(table->commitDelete({0, 9}));
    EXPECT_FALSE(table->commitDelete({2, 0}));
}

TEST_F(TableViewTest, UnannouncedDataChangesReloadTheTable) {
    source->items.push_back("D");
    table->deleteRows({{0, 7}}); // nothing there: the table notices it disagrees
    EXPECT_EQ(table->numberOfRows(0), 4);
}

TEST_F(TableViewTest, SelectionScrollingAndVisibleRows) {
    EXPECT_TRUE(table->tapRow({0, 2}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (ui::IndexPath{0, 2}));
    EXPECT_EQ(source->selected, (std::vector<ui::IndexPath>{{0, 2}}));
    EXPECT_FALSE(table->tapRow({1, 0}));

    table->setFrame(ui::makeRect(0, 0, 300, 50));
    source->displayedRows.clear();
    table->reloadData();
    EXPECT_EQ(source->displayedRows, (std::vector<int>{0}));
    source->displayedRows.clear();
    EXPECT_TRUE(table->scrollToRow({0, 2}, ui::ScrollPosition::Top));
    // Row 2 starts at 120 but the content ends at 160, so the offset stops at 110.
    EXPECT_EQ(table->contentOffset().y, 110);
    EXPECT_EQ(table->indexPathsForVisibleRows(), (std::vector<ui::IndexPath>{{0, 1}, {0, 2}}));
    EXPECT_EQ(source->displayedRows, (std::vector<int>{1, 2}));
    EXPECT_FALSE(table->scrollToRow({0, 3}, ui::ScrollPosition::Top));
}

// The display brings a requested row into view once, by its drawn height; anything else that
// moves the offset, such as the user scrolling, supersedes the request.
TEST_F(TableViewTest, ScrollingToARowIsAskedOfTheDisplayOnce) {
    auto request = [this] {
        return quarvel::display::serializeTree(*table)["props"]["scrollRequest"];
    };
    EXPECT_TRUE(request().is_null());
    ASSERT_TRUE(table->scrollToRow({0, 2}, ui::ScrollPosition::Middle));
    const auto first = request();
    EXPECT_EQ(first["section"], 0);
    EXPECT_EQ(first["row"], 2);
    EXPECT_EQ(first["position"], "middle");
    ASSERT_TRUE(table->scrollToRow({0, 2}, ui::ScrollPosition::Middle));
    EXPECT_GT(request()["number"], first["number"]); // asked again, done again

    table->setContentOffset(ui::Point{0, 33}); // the offset the display reached
    EXPECT_TRUE(request().is_null());
    EXPECT_FALSE(table->scrollToRow({0, 5}, ui::ScrollPosition::Top));
    EXPECT_TRUE(request().is_null());
}

struct GridSource : ui::CollectionViewDataSource, ui::CollectionViewDelegate {
    int items = 3;
    std::vector<ui::IndexPath> tapped;
    int numberOfItems(ui::CollectionView&, int) override { return items; }
    std::shared_ptr<ui::CollectionCell> cellForItem(ui::CollectionView& view,
                                                    ui::IndexPath) override {
        return view.dequeueReusableCell("tile");
    }
    std::optional<ui::Size> sizeForItem(ui::CollectionView&, ui::IndexPath) override {
        return ui::Size{95, 95};
    }
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override { tapped.push_back(path); }
};

TEST(CollectionView, ItemsSizesAndTaps) {
    auto source = std::make_shared<GridSource>();
    auto grid = std::make_shared<ui::CollectionView>();
    grid->setDataSource(source);
    grid->setDelegate(source);
    grid->reloadData(); // nothing registered: the null cells become empty ones
    EXPECT_EQ(grid->numberOfItems(0), 3);
    grid->registerCell("tile", [] { return std::make_shared<ui::CollectionCell>(); });
    source->items = 2;
    grid->reloadData();
    EXPECT_EQ(grid->subviews().size(), 2U);
    EXPECT_EQ(grid->sizeForItem({0, 1}), (ui::Size{95, 95}));
    // The display wraps the items by their sizes; a frame would pin them all to one point.
    EXPECT_FALSE(grid->cellForItem({0, 1})->frame());
    const auto items = quarvel::display::serializeTree(*grid)["props"]["sections"][0]["items"];
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[1]["id"], grid->cellForItem({0, 1})->id());
    EXPECT_EQ(items[1]["width"], 95.0);
    EXPECT_EQ(grid->cellForItem({0, 1})->reuseIdentifier(), "tile");
    EXPECT_TRUE(grid->tapItem({0, 1}));
    EXPECT_FALSE(grid->tapItem({0, 2}));
    EXPECT_EQ(source->tapped, (std::vector<ui::IndexPath>{{0, 1}}));
}

// Ten lines of three 100 px tiles in a 320 x 200 window: each line starts 110 px below the last.
// The items on lines within a screen above or below the visible part have cells, the others not.
TEST(CollectionView, HoldsCellsOnlyForItemsNearSightAndMakesTheOthersAsTheyComeNear) {
    auto source = std::make_shared<GridSource>();
    source->items = 30;
    auto grid = std::make_shared<ui::CollectionView>();
    int made = 0;
    grid->registerCell("tile", [&made] {
        ++made;
        return std::make_shared<ui::CollectionCell>();
    });
    grid->setDataSource(source);
    grid->setDelegate(source);
    auto& layout = grid->layout();
    layout.minimumLineSpacing = 10;
    layout.minimumInteritemSpacing = 10;
    grid->reloadData();
    EXPECT_EQ(grid->subviews().size(), 30U); // no frame: the display sizes it, all are shown
    grid->setFrame(ui::makeRect(0, 0, 320, 200));
    grid->layoutIfNeeded();

    const struct {
        double offset;
        int first;
        int last;
    } cases[] = {
        {0, 0, 11},     // lines 0-3: up to 400 px
        {500, 6, 26},   // lines 2-8: from 300 to 900 px
        {2000, 18, 29}, // past the end: as far as the content goes (890), lines 6-9
        {-50, 0, 11},   // pulled down at the top
        {0, 0, 11},
    };
    for (const auto& c : cases) {
        grid->setContentOffset(ui::Point{0, c.offset});
        const auto items = quarvel::display::serializeTree(*grid)["props"]["sections"][0]["items"];
        ASSERT_EQ(items.size(), 30U);
        for (int i = 0; i < 30; ++i) {
            const bool near = i >= c.first && i <= c.last;
            EXPECT_EQ(grid->cellForItem({0, i}) != nullptr, near) << c.offset << ": item " << i;
            EXPECT_EQ(items[static_cast<std::size_t>(i)]["id"].is_null(), !near)
                << c.offset << ": item " << i;
        }
        EXPECT_EQ(grid->subviews().size(), static_cast<std::size_t>(c.last - c.first + 1));
    }
    // Cells that went out of sight came back for the items that came near.
    EXPECT_EQ(made, 30);
    EXPECT_TRUE(grid->tapItem({0, 29})); // an item far from sight can still be chosen
}

} // namespace
