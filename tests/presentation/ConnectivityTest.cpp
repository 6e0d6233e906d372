/*
 * Exercises the internet check and the store rating page against a local HTTP server, an invalid
 * link and a recording link opener. The probe answers on another thread and its result is
 * delivered through the main queue, so the tests keep running that queue until the outcome shows.
 * The probe address, the rating source and the link handler are process-wide settings that each
 * test may replace and TearDown puts back.
 */
#include "presentation/Connectivity.h"

#include "PresentationTestSupport.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/AlertController.h"

#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

namespace quarvel {
namespace {

class ConnectivityTest : public testsupport::WindowPresentationFixture {
protected:
    // The settings are restored before the base fixture is taken down. The link handler in
    // particular captures a local vector of its test by reference and must not outlive it.
    void TearDown() override {
        setConnectivityProbeUrl(kDefaultConnectivityProbeUrl);
        setCurrentAppRatingSource({});
        platform::UrlOpener::shared().setHandler({});
        WindowPresentationFixture::TearDown();
    }

    // Runs the main queue until the condition holds (the probe answers on another thread).
    template <typename Condition>
    bool waitFor(Condition condition, int attempts = 500) {
        // With the default 500 attempts and 10 ms sleeps this gives up after about five seconds,
        // so a probe that never answers fails the test and does not hang it. The queue is run once
        // more after the loop, and the condition is then evaluated afresh for the result.
        for (int attempt = 0; attempt < attempts && !condition(); ++attempt) {
            loop().runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        loop().runUntilIdle();
        return condition();
    }

    std::shared_ptr<ui::AlertController> alert() const {
        return presentedAlert<ui::AlertController>();
    }
};

// Reaching a server is what counts, not its status: a 503 still goes to the success callback and
// no alert appears.
TEST_F(ConnectivityTest, AnyHttpAnswerIsSuccessEvenAnErrorStatus) {
    httplib::Server server;
    server.Get("/",
               [](const httplib::Request&, httplib::Response& response) { response.status = 503; });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // The jthread joins when it is destroyed, so server.stop() must run first or the join would
    // wait on a listener that never returns. That is why the checks after this point are EXPECTs:
    // a failing ASSERT would leave the test before the stop.
    std::jthread listener([&] { server.listen_after_bind(); });
    setConnectivityProbeUrl("http://127.0.0.1:" + std::to_string(port) + "/");

    std::optional<int> status;
    checkInternetConnection(
        *root, [&](const platform::HttpResponse& response) { status = response.status; });
    EXPECT_TRUE(waitFor([&] { return status.has_value(); }));
    EXPECT_EQ(status, 503);
    EXPECT_FALSE(alert());
    server.stop();
}

// The failure callback is tied to the OK button, not to the failed probe: the count is still 0
// while the alert is up and becomes 1 after the action.
TEST_F(ConnectivityTest, NoAnswerShowsTheNoInternetAlertWhoseOkReportsTheFailure) {
    setConnectivityProbeUrl("not a link");
    bool succeeded = false;
    int failures = 0;
    checkInternetConnection(
        *root, [&](const platform::HttpResponse&) { succeeded = true; }, [&] { ++failures; });
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    loop().advance(1);
    EXPECT_EQ(alert()->title(), "No internet connection");
    ASSERT_EQ(alert()->actions().size(), 1U);
    EXPECT_EQ(alert()->actions()[0].title, "OK");
    EXPECT_EQ(failures, 0); // only once the user closes the alert
    alert()->performAction(0);
    loop().advance(1);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(succeeded);
}

TEST_F(ConnectivityTest, AScreenThatIsGoneGetsNoAlert) {
    setConnectivityProbeUrl("not a link");
    auto screen = std::make_shared<ui::ViewController>();
    bool called = false;
    checkInternetConnection(
        *screen, [&](const platform::HttpResponse&) { called = true; }, [&] { called = true; });
    // Drops the test's reference while the check is still pending. Neither callback may run
    // afterwards, which is why both set the same flag.
    screen.reset();
    // The condition is never true, so this runs the queue for the full 30 attempts, about 300 ms,
    // leaving a late callback time to show itself.
    waitFor([] { return false; }, 30); // the invalid link fails at once
    EXPECT_FALSE(called);
    EXPECT_FALSE(alert());
}

// Three cases in turn: without a rating source the no-internet alert appears, an http link is
// dropped silently with neither alert nor opening, and an https link is opened and logged.
TEST_F(ConnectivityTest, RatingOpensOnlyHttpsLinksOfTheCurrentApp) {
    std::vector<std::string> opened;
    platform::UrlOpener::shared().setHandler(
        [&](const std::string& url) { opened.push_back(url); });

    openStoreRatingPage(*root);
    loop().advance(1);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "No internet connection");
    alert()->performAction(0);
    loop().advance(1);

    setCurrentAppRatingSource([] {
        return StoreRatingRecord{"http://store.example/rate", std::string("Quarvel")};
    });
    openStoreRatingPage(*root);
    loop().advance(1);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(alert());

    // Cleared so that the count below covers only the https tap.
    analyticsLines.clear();
    setCurrentAppRatingSource([] {
        return StoreRatingRecord{"https://store.example/rate", std::string("Quarvel")};
    });
    openStoreRatingPage(*root);
    loop().advance(1);
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/rate"});
    ASSERT_EQ(analyticsLines.size(), 1U);
    EXPECT_NE(analyticsLines[0].find(
                  R"("name":"Tapped Rating in Menu","parameters":{"kivoApp":"Quarvel"})"),
              std::string::npos);
}

} // namespace
} // namespace quarvel
