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

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// A small real PNG piece, as the display would send back.
graphics::Image piece(double width, double height) {
    graphics::Image block;
    block.size = {width, height};
    block.scale = 2;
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
    EXPECT_EQ(joined->size.width, 40);
    EXPECT_EQ(joined->size.height, 50);
    EXPECT_EQ(joined->scale, 2);
    EXPECT_EQ(joined->mimeType, "image/png");

    // Bytes that are no picture are left out; nothing usable gives no image.
    graphics::Image broken = piece(5, 5);
    broken.bytes.resize(10);
    EXPECT_EQ(stackImagesVertically({broken}), std::nullopt);
    EXPECT_EQ(stackImagesVertically({broken, piece(5, 4)})->size.height, 4);
}

class SolutionShareTest : public testsupport::SolutionFrameFixture {
protected:
    void SetUp() override {
        SolutionFrameFixture::SetUp();
        // The display answers each capture a tenth of a second later.
        graphics::ImageRendering::shared().setHandler(
            [this](const graphics::ImageRequest& request, graphics::ImageCompletion done) {
                requests.push_back({loop().now(), request.targetId});
                loop().asyncAfter(0.1, [done = std::move(done)] { done(piece(390, 60)); });
            });
        ui::ActivityController::setShareHandler(
            [this](const std::vector<ui::ActivityItem>& items) { shared.push_back(items); });

        hand(3, 1);
    }
    void TearDown() override {
        graphics::ImageRendering::shared().setHandler({});
        ui::ActivityController::setShareHandler({});
        SolutionFrameFixture::TearDown();
    }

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
    };
    std::vector<Request> requests;
    std::vector<std::vector<ui::ActivityItem>> shared;
};

TEST_F(SolutionShareTest, CapturesRowByRowWithAPauseBeforeChartsAndSharesOnceAfterOk) {
    std::vector<std::string> console;
    platform::Analytics::shared().setConsole(
        [&console](std::string_view line) { console.emplace_back(line); });
    solution->tappedShareButton();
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

    loop().advance(10);
    const auto& table = *solution->tableView();
    ASSERT_EQ(requests.size(), 4U);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(requests[static_cast<std::size_t>(row)].target, idOf(table.cellForRow({0, row})));
    }
    EXPECT_EQ(requests[3].target, idOf(table.cellForRow({1, 0})));
    EXPECT_GE(requests[3].time - requests[2].time, 2.0); // the chart settles first
    EXPECT_LT(requests[2].time - requests[0].time, 1.0);

    EXPECT_FALSE(isCapturingSolution());
    EXPECT_FALSE(overlayShown());
    ASSERT_EQ(shared.size(), 1U);
    ASSERT_EQ(shared.front().size(), 1U);
    EXPECT_TRUE(std::holds_alternative<ui::ActivityImage>(shared.front().front()));
}

TEST_F(SolutionShareTest, ACaptureThatEndsFirstWaitsForOk) {
    solution->tappedShareButton();
    loop().advance(10);
    EXPECT_EQ(requests.size(), 4U);
    EXPECT_TRUE(shared.empty()); // the alert is still up
    ASSERT_TRUE(alert());
    alert()->performAction(0);
    loop().advance(1);
    EXPECT_EQ(shared.size(), 1U);
}

TEST_F(SolutionShareTest, ASecondTapDuringTheCaptureIsIgnored) {
    solution->tappedShareButton();
    loop().advance(1);
    solution->tappedShareButton();
    loop().advance(10);
    EXPECT_EQ(requests.size(), 4U);
    ASSERT_TRUE(alert());
    alert()->performAction(0);
    loop().advance(1);
    EXPECT_EQ(shared.size(), 1U);
}

TEST_F(SolutionShareTest, NothingIsSharedWhenNothingWasCaptured) {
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
    EXPECT_TRUE(done);
    EXPECT_EQ(table.contentOffset().y, 40);
}

} // namespace
} // namespace quarvel
