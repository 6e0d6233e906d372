/*
 * Checks when the rating prompt appears and what follows from the stars given. A stored counter
 * falls with each appearance of a screen and brings up the prompt at zero; a sent rating then
 * either ends in thanks or first passes the connectivity check and opens the store page. The tests
 * read the outcome from two stored values, the counter and the done flag, and from the alert and
 * the links opened. The store record, link handler and probe address are process-wide and are
 * reset in teardown. Where the connection has to work, a small local HTTP server answers the
 * probe.
 */
#include "shell/RatingViewController.h"

#include "ShellFixture.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/AlertController.h"
#include "presentation/Connectivity.h"

#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

namespace quarvel::shell {
namespace {

class RatingViewControllerTest : public testsupport::ShellFixture {
protected:
    // The app itself is not launched here. The fixture shows a bare screen in a window of its own,
    // and the member named window hides the base's window(), which would need a launched delegate.
    void SetUp() override {
        ShellFixture::SetUp();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        platform::UrlOpener::shared().setHandler(
            [this](const std::string& url) { opened.push_back(url); });
        setCurrentAppRatingSource([] {
            return std::optional<StoreRatingRecord>{{"https://store.example/rate", "Quarvel"}};
        });
        loop().runUntilIdle();
    }
    void TearDown() override {
        platform::UrlOpener::shared().setHandler({});
        setCurrentAppRatingSource({});
        setConnectivityProbeUrl(kDefaultConnectivityProbeUrl);
        window.reset();
        ShellFixture::TearDown();
    }

    void appear(int times) {
        // The loop runs after each call, so a prompt is fully presented before the next appearance
        // is counted.
        for (int i = 0; i < times; ++i) {
            rating->showRatingIfNeeded(*screen);
            loop().runUntilIdle();
        }
    }
    std::int64_t storedCounter() const {
        // -99 stands for a missing or non-integer value; it cannot be mistaken for the counts from
        // 0 to 5 that the tests expect.
        return platform::KeyValueStore::standard().integer("counterForRating").valueOr(-99);
    }
    bool done() const {
        return platform::KeyValueStore::standard().boolean("isRatingAlreadyDone").valueOr(false);
    }
    std::shared_ptr<ui::AlertController> alert() const {
        // Null when nothing is presented, and also while the rating prompt itself is presented.
        return std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
    }
    template <typename Condition>
    bool waitFor(Condition condition) {
        // Polls in real time for up to about five seconds, since the probe's answer does not
        // follow the virtual clock. The condition is tested once more after a further virtual
        // second, so the result describes the settled state.
        for (int attempt = 0; attempt < 500 && !condition(); ++attempt) {
            loop().runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        loop().advance(1);
        return condition();
    }
    // Takes the fresh counter down to the prompt and sends the given stars. A failed assertion
    // leaves only this helper, and the calling test goes on.
    void send(double stars) {
        appear(5);
        ASSERT_EQ(screen->presentedViewController(), rating);
        rating->starRatingView()->setRating(stars);
        rating->sendRatingButton()->tap();
        loop().advance(1);
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
    std::shared_ptr<RatingViewController> rating = std::make_shared<RatingViewController>();
    std::vector<std::string> opened;
};

TEST_F(RatingViewControllerTest, TheFifthAppearanceShowsThePromptOnceARun) {
    // An empty store starts the count at 5, so four appearances leave 1 and show nothing; the
    // fifth reaches 0 and presents the prompt.
    appear(4);
    EXPECT_EQ(storedCounter(), 1);
    EXPECT_FALSE(screen->presentedViewController());
    appear(1);
    EXPECT_EQ(storedCounter(), 0);
    ASSERT_EQ(screen->presentedViewController(), rating);
    EXPECT_EQ(rating->modalPresentationStyle(), ui::ModalPresentationStyle::OverCurrentContext);
    EXPECT_EQ(rating->modalTransitionStyle(), ui::ModalTransitionStyle::CrossDissolve);
    EXPECT_TRUE(rating->isShownInSession());
    EXPECT_EQ(rating->sendRatingButton()->title(), "Send");
    EXPECT_EQ(rating->starRatingView()->rating(), 0); // no star filled before a touch

    rating->cancelRatingButton()->tap();
    loop().advance(1);
    EXPECT_TRUE(logged("tapped_rated_app_cancel"));
    // Cancelling writes the full count back without setting the done flag, so the prompt can
    // return in a later run after five more appearances.
    EXPECT_EQ(storedCounter(), 5);
    EXPECT_FALSE(done());
    // Not again in this run, and no counting either.
    appear(6);
    EXPECT_EQ(storedCounter(), 5);
    EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(RatingViewControllerTest, ALowRatingThanksWithoutTheStore) {
    // 3.5 lies below the four stars that lead to the store. The done flag is read without
    // waitFor(), as this path does not depend on the probe's answer.
    send(3.5);
    EXPECT_TRUE(logged("tapped_rated_app"));
    EXPECT_TRUE(done());
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "Thanks");
    EXPECT_TRUE(opened.empty());
}

TEST_F(RatingViewControllerTest, FourStarsOpenTheStorePageAfterTheConnectivityCheck) {
    httplib::Server server;
    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    // The system picks a free port, which has to be known before the probe address can be built;
    // requests are served once the listener thread runs.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::jthread listener([&] { server.listen_after_bind(); });
    setConnectivityProbeUrl("http://127.0.0.1:" + std::to_string(port) + "/");

    send(4);
    EXPECT_TRUE(waitFor([&] { return done(); }));
    // Compares the whole list, so opening the page twice would fail too.
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/rate"});
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "Thanks");
    // Needed before the test ends: the jthread joins when it is destroyed, and its listening call
    // returns only after the server is stopped.
    server.stop();
}

TEST_F(RatingViewControllerTest, WithoutAConnectionTheRatingIsNotDoneAndTheCountdownRestarts) {
    setConnectivityProbeUrl("not a link");
    send(5);
    // The first controller presented is the prompt, for which alert() is null; the wait ends when
    // the no-connection alert has taken its place.
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    alert()->performAction(0);
    loop().advance(1);
    EXPECT_FALSE(done());
    // The prompt left the counter at 0, so a 5 here means that the countdown was written anew.
    EXPECT_EQ(storedCounter(), 5);
    EXPECT_TRUE(opened.empty());
}

// Only a store page that really opened ends the prompt for good.
TEST_F(RatingViewControllerTest, AStoreLinkThatIsNotHttpsIsNotOpenedAndNotCounted) {
    httplib::Server server;
    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::jthread listener([&] { server.listen_after_bind(); });
    setConnectivityProbeUrl("http://127.0.0.1:" + std::to_string(port) + "/");
    // Replaces the record from SetUp with one that differs only in its scheme; the probe succeeds,
    // so the link alone decides the outcome.
    setCurrentAppRatingSource([] {
        return std::optional<StoreRatingRecord>{{"http://store.example/rate", "Quarvel"}};
    });

    send(5);
    // Waits for the counter because the done flag is expected to stay false and could not signal
    // the end. The value goes from 0 to 5 once the attempt is over.
    EXPECT_TRUE(waitFor([&] { return storedCounter() == 5; }));
    EXPECT_FALSE(done());
    EXPECT_TRUE(opened.empty());
    server.stop();
}

TEST_F(RatingViewControllerTest, AnUnusableStoredCounterIsReset) {
    ASSERT_TRUE(
        platform::KeyValueStore::standard().set("counterForRating", platform::PropertyValue("x")));
    // The stored text is no integer, so the count starts again at 5 and this one appearance takes
    // it to 4.
    appear(1);
    EXPECT_EQ(storedCounter(), 4);
}

} // namespace
} // namespace quarvel::shell
