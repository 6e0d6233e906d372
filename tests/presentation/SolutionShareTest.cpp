/*
 * Checks how pictures are stacked into one image and how the solution page is captured and shared.
 * The fixture replaces the display with a handler that records a request and answers it 0.1
 * seconds later on the test loop, and replaces the share sheet with a list. A tap on share thus
 * runs through chart settling, drawing, joining and the alert's OK before an entry lands in that
 * list. The answers come only as a test advances the loop, so the time passed decides which stage
 * its checks see.
 */
#include "SolutionTestSupport.h"
#include "platform/foundation/Analytics.h"
#include "platform/ui/ActivityController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/TabsController.h"
#include "platform/ui/Window.h"
#include "presentation/ShellServices.h"
#include "presentation/SolutionCapture.h"
#include "presentation/SolutionHandOver.h"
#include "presentation/SolutionViewController.h"
#include "presentation/ViewManager.h"
#include "presentation/charts/ChartData.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

// A small real PNG piece, as the display would send back.
graphics::Image piece(double width, double height, double scale = 2) {
    graphics::Image block;
    block.size = {width, height};
    block.scale = scale;
    // The block has a size and a scale but no bytes; stacking it alone yields the encoded image.
    // The result is dereferenced unchecked, so the size must be one that can be drawn.
    return *stackImagesVertically({block});
}

TEST(ImageStacking, JoinsPiecesTopToBottomAsWideAsTheWidest) {
    EXPECT_EQ(stackImagesVertically({}), std::nullopt);

    const auto single = stackImagesVertically({piece(10, 5)});
    ASSERT_TRUE(single);
    EXPECT_EQ(single->size.width, 10);
    EXPECT_EQ(single->size.height, 5);

    // Three step rows and one chart row.
    const auto joined =
        stackImagesVertically({piece(30, 10), piece(30, 12), piece(20, 8), piece(40, 20)});
    ASSERT_TRUE(joined);
    // The widest piece sets the width, max(30, 30, 20, 40) = 40, and the heights add up, 10 + 12 +
    // 8 + 20 = 50.
    EXPECT_EQ(joined->size.width, 40);
    EXPECT_EQ(joined->size.height, 50);
    EXPECT_EQ(joined->scale, 2);
    EXPECT_EQ(joined->mimeType, "image/png");

    // Bytes that are no picture are left out; nothing usable gives no image.
    graphics::Image broken = piece(5, 5);
    // The size still says 5 x 5 and just the bytes are cut short, so it is the bytes that decide
    // whether a piece counts. Joined with a good piece, the broken one adds no height: 4, not 9.
    broken.bytes.resize(10);
    EXPECT_EQ(stackImagesVertically({broken}), std::nullopt);
    EXPECT_EQ(stackImagesVertically({broken, piece(5, 4)})->size.height, 4);
}

TEST(ImageStacking, CutsPiecesOutOfSourcesAndLeavesOutWhatMisses) {
    const std::vector<graphics::Image> sources = {piece(10, 20), piece(8, 4)};
    const auto rect = [](double x, double y, double width, double height) {
        return std::optional<ui::Rect>(ui::Rect::make(x, y, width, height));
    };
    // An entry pairs a source index with the part to cut from it. No index means a blank strip of
    // the given size, and no rectangle means the whole source.
    const auto joined = stackImagePieces(sources,
                                         {{0, rect(0, 0, 10, 5)},
                                          {std::nullopt, rect(0, 0, 10, 3)}, // transparent
                                          {0, rect(0, 15, 10, 9)},           // cut at the bottom
                                          {1, std::nullopt},                 // whole
                                          {0, rect(0, 30, 10, 5)},           // misses
                                          {2, std::nullopt}},                // no such source
                                         1);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->scale, 2);
    EXPECT_EQ(joined->size.width, 10);
    // The third entry asks for 9 points from y = 15 of a source 20 high, so 5 remain. The entry at
    // y = 30 lies below that source and, like the one with index 2, adds nothing: 17 in all.
    EXPECT_EQ(joined->size.height, 5 + 3 + 5 + 4);
    EXPECT_EQ(stackImagePieces(sources, {{0, rect(0, 30, 10, 5)}}, 1), std::nullopt);
}

class SolutionShareTest : public testsupport::SolutionFrameFixture {
protected:
    void SetUp() override {
        SolutionFrameFixture::SetUp();
        // The display answers each capture a tenth of a second later: it draws the measured
        // views one below the other, each `pieceHeight` high, at one pixel per point.
        graphics::ImageRendering::shared().setHandler([this](const graphics::ImageRequest& request,
                                                             graphics::ImageCompletion done) {
            requests.push_back({loop().now(), request.targetId, request.content,
                                request.rect.minY(), request.measuredIds});
            // A later part of a tall table asks for no measurements, so the ids of the first
            // request are kept to work out the full height again.
            if (request.content && !request.measuredIds.empty()) {
                measured = request.measuredIds;
            }
            const double total = pieceHeight * static_cast<double>(measured.size());
            // A part ends at the requested rectangle or at the end of the content, whichever comes
            // first. With four views of 60 the content is 240 high, so a request from y = 180 gets
            // at most 60.
            const double height = std::min(request.rect.height(), total - request.rect.minY());
            graphics::Image image = piece(390, height, 1);
            double y = 0;
            for (const auto& id : request.measuredIds) {
                // Regions keep their full height even when the image ends earlier, which is how
                // the caller can tell that a piece was cut off.
                image.regions[id] = ui::Rect::make(0, y, 390, pieceHeight);
                y += pieceHeight;
            }
            // The answer is queued on the test loop and not given inside the call, so a test can
            // act between a request and its image.
            loop().asyncAfter(0.1,
                              [done = std::move(done), image = std::move(image)] { done(image); });
        });
        ui::ActivityController::setShareHandler(
            [this](const std::vector<ui::ActivityItem>& items) { shared.push_back(items); });

        // Three steps and one chart give the rows {0, 0} to {0, 2} and {1, 0} that the tests look
        // up.
        hand(3, 1);
    }
    void TearDown() override {
        // Both handlers capture this fixture but live in shared objects, so they must be cleared
        // before the fixture is gone.
        graphics::ImageRendering::shared().setHandler({});
        ui::ActivityController::setShareHandler({});
        SolutionFrameFixture::TearDown();
    }

    // Null when nothing is presented or when it is not an alert, so tests assert it before use.
    std::shared_ptr<ui::AlertController> alert() const {
        return std::dynamic_pointer_cast<ui::AlertController>(solution->presentedViewController());
    }
    bool overlayShown() const {
        return window->viewWithTag(ViewManager::kLoadingOverlayTag) != nullptr;
    }
    std::string idOf(const std::shared_ptr<ui::View>& view) const {
        return std::to_string(view->id());
    }

    struct Request {
        double time;
        std::string target;
        bool content;
        // Upper edge of the requested part within the table's content; 0 for the first part.
        double top;
        std::vector<std::string> measured;
    };
    std::vector<Request> requests;
    std::vector<std::string> measured;
    // Height of one measured view in points; set it before the capture starts, as the handler
    // reads it on each request.
    double pieceHeight = 60;
    // One entry for each opening of the share sheet, so its size counts the sheets.
    std::vector<std::vector<ui::ActivityItem>> shared;
};

TEST_F(SolutionShareTest, CapturesTheWholeTableAtOnceAfterChartsSettleAndSharesOnceAfterOk) {
    std::vector<std::string> console;
    platform::Analytics::shared().setConsole(
        [&console](std::string_view line) { console.emplace_back(line); });
    const double tapped = loop().now();
    solution->tappedShareButton();
    // The sink writes to a local vector by reference, so it is removed at once; this also limits
    // the collected lines to those of the tap itself.
    platform::Analytics::shared().setConsole({});
    EXPECT_TRUE(requests.empty()); // the handler returned at once
    ASSERT_FALSE(console.empty());
    EXPECT_NE(console.front().find(SolutionViewController::shareEvent), std::string::npos);

    loop().runUntilIdle();
    ASSERT_TRUE(alert());
    EXPECT_TRUE(isCapturingSolution());
    EXPECT_TRUE(overlayShown());

    // "OK" before the capture ends: no image yet, so no sheet.
    alert()->performAction(0);
    loop().advance(1);
    EXPECT_TRUE(shared.empty());

    // Long enough for the charts to settle and for the delayed answer to arrive, after which the
    // OK given earlier takes effect.
    loop().advance(10);
    const auto& table = *solution->tableView();
    // One drawing of the table's content, which places the three steps and the chart.
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].target, idOf(solution->tableView()));
    EXPECT_TRUE(requests[0].content);
    EXPECT_EQ(requests[0].top, 0);
    const std::vector<std::string> rows = {
        idOf(table.cellForRow({0, 0})), idOf(table.cellForRow({0, 1})),
        idOf(table.cellForRow({0, 2})), idOf(table.cellForRow({1, 0}))};
    for (const auto& row : rows) {
        // Looks the rows up one by one because the request may measure further views as well.
        EXPECT_NE(std::find(requests[0].measured.begin(), requests[0].measured.end(), row),
                  requests[0].measured.end());
    }
    EXPECT_GE(requests[0].time - tapped, 2.0); // the chart settles first

    EXPECT_FALSE(isCapturingSolution());
    EXPECT_FALSE(overlayShown());
    ASSERT_EQ(shared.size(), 1U);
    ASSERT_EQ(shared.front().size(), 1U);
    EXPECT_TRUE(std::holds_alternative<ui::ActivityImage>(shared.front().front()));
}

// A browser canvas holds about 8000 points at the screen's scale: a taller table is drawn in
// parts, each starting at the first piece the previous part cut off, and joined whole.
TEST_F(SolutionShareTest, ATableTallerThanACanvasIsDrawnInParts) {
    // Four rows of 2100 make 8400 points, more than one canvas holds. Three fit whole (6300), so
    // the second part starts at the fourth row.
    pieceHeight = 2100;
    std::optional<graphics::Image> joined;
    contentScreenshot(
        solution->tableView(), std::nullopt, std::nullopt,
        [&joined](std::optional<graphics::Image> image) { joined = std::move(image); });
    loop().advance(10);
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[1].top, 3 * pieceHeight);
    // The first request already reported where the rows lie, so the second asks for the drawing
    // alone.
    EXPECT_TRUE(requests[1].measured.empty());
    ASSERT_TRUE(joined);
    EXPECT_GE(joined->size.height, 4 * pieceHeight);
}

TEST_F(SolutionShareTest, ACaptureThatEndsFirstWaitsForOk) {
    solution->tappedShareButton();
    loop().advance(10);
    EXPECT_EQ(requests.size(), 1U);
    EXPECT_TRUE(shared.empty()); // the alert is still up
    ASSERT_TRUE(alert());
    alert()->performAction(0);
    loop().advance(1);
    EXPECT_EQ(shared.size(), 1U);
}

TEST_F(SolutionShareTest, ASecondTapDuringTheCaptureIsIgnored) {
    solution->tappedShareButton();
    // One second is less than the two seconds of settling, so the second tap falls while the first
    // capture is still waiting.
    loop().advance(1);
    solution->tappedShareButton();
    loop().advance(10);
    EXPECT_EQ(requests.size(), 1U);
    ASSERT_TRUE(alert());
    alert()->performAction(0);
    loop().advance(1);
    EXPECT_EQ(shared.size(), 1U);
}

TEST_F(SolutionShareTest, NothingIsSharedWhenNothingWasCaptured) {
    // Even without an image the capture flag and the overlay must be cleared, or the page would
    // stay blocked behind the overlay.
    graphics::ImageRendering::shared().setHandler({}); // every capture fails
    solution->tappedShareButton();
    loop().advance(10);
    ASSERT_TRUE(alert());
    alert()->performAction(0);
    loop().advance(1);
    EXPECT_TRUE(shared.empty());
    EXPECT_FALSE(isCapturingSolution());
    EXPECT_FALSE(overlayShown());
}

TEST_F(SolutionShareTest, ScrollPositionIsRestoredAfterTheCapture) {
    auto& table = *solution->tableView();
    table.setContentOffset({0, 40});
    bool done = false;
    contentScreenshot(solution->tableView(), std::nullopt, std::nullopt,
                      [&done](std::optional<graphics::Image> image) { done = image.has_value(); });
    loop().advance(10);
    // Proves that a capture really took place; otherwise an untouched offset would pass the next
    // check for no reason.
    EXPECT_TRUE(done);
    EXPECT_EQ(table.contentOffset().y, 40);
}

} // namespace
} // namespace quarvel
