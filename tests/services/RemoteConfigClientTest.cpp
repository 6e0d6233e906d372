/*
 * Checks the configuration client against a local HTTP server: when it sends a request, which
 * status and error it reports, and when fetched values can be read. Fetching and activating are
 * separate steps, so a test fetches, activates and then reads. Time comes from a clock that the
 * tests move by hand, which lets them step over the expiration without waiting.
 */
#include "services/RemoteConfigClient.h"

#include "platform/foundation/KeyValueStore.h"
#include "tests/services/ConfigServer.h"

#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quarvel::services {
namespace {

using ::testing::HasSubstr;

struct FetchOutcome {
    RemoteConfigFetchStatus status;
    std::optional<platform::Error> error;
};

class RemoteConfigClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty store for each test, so a fetch time kept by one does not decide whether the
        // next one sends a request.
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        // The clock reads the member at each call, so changing it takes effect without setting the
        // clock again.
        client.setClock([this] { return now; });
        client.setConfigUrl(server.url("/config"));
    }

    FetchOutcome fetch(double expiration = 21'600) {
        std::promise<FetchOutcome> outcome;
        client.fetch(expiration, [&outcome](RemoteConfigFetchStatus status,
                                            std::optional<platform::Error> error) {
            outcome.set_value({status, std::move(error)});
        });
        // Turns the callback into a blocking call. The promise can live on the stack because get()
        // returns only after the callback has set it, and this works only while the completion
        // needs no loop run on this thread.
        return outcome.get_future().get();
    }

    bool activate() {
        bool changed = false;
        // The callback has to run before activate returns, since its local is read right after.
        client.activate([&changed](bool didChange, std::optional<platform::Error> error) {
            EXPECT_FALSE(error);
            changed = didChange;
        });
        return changed;
    }

    testing::ConfigServer server;
    platform::PropertyDate now{std::chrono::hours(24 * 365 * 50)};
    RemoteConfigClient client;
};

TEST_F(RemoteConfigClientTest, FetchedValuesBecomeActiveOnlyWhenActivated) {
    server.setBody(R"({"apps":{"apps":[]},"ads":"{\"x\":[]}","flag":true})");
    const auto outcome = fetch();
    EXPECT_EQ(outcome.status, RemoteConfigFetchStatus::Success);
    EXPECT_FALSE(outcome.error);
    // Fetched but not activated: the value still reads as empty.
    EXPECT_EQ(client.configValue("apps"), "");

    EXPECT_TRUE(activate());
    EXPECT_EQ(client.configValue("apps"), R"({"apps":[]})");
    // A value given as a text is its JSON text already.
    EXPECT_EQ(client.configValue("ads"), R"({"x":[]})");
    EXPECT_EQ(client.configValue("flag"), "true");
    EXPECT_EQ(client.configValue("absent"), "");
    EXPECT_FALSE(activate()); // nothing new

    // The active values outlive the client.
    RemoteConfigClient later;
    EXPECT_EQ(later.configValue("apps"), R"({"apps":[]})");
}

TEST_F(RemoteConfigClientTest, NewClientsTakeTheDefaultAddress) {
    RemoteConfigClient::setDefaultConfigUrl("http://127.0.0.1:9/config");
    const RemoteConfigClient configured;
    // Clearing the default leaves the first client's address alone, so it is taken when a client
    // is made.
    RemoteConfigClient::setDefaultConfigUrl(std::nullopt);
    const RemoteConfigClient plain;
    EXPECT_EQ(configured.configUrl(), "http://127.0.0.1:9/config");
    EXPECT_EQ(plain.configUrl(), std::nullopt);
}

TEST_F(RemoteConfigClientTest, AFetchWithinTheExpirationIsNotRepeated) {
    EXPECT_EQ(fetch().status, RemoteConfigFetchStatus::Success);
    EXPECT_EQ(server.requests(), 1);

    // One second short of the 21,600 allowed: success is reported without a request. One second
    // more makes the age equal to the limit, which already counts as expired.
    now += std::chrono::seconds(21'599);
    EXPECT_EQ(fetch().status, RemoteConfigFetchStatus::Success);
    EXPECT_EQ(server.requests(), 1);

    now += std::chrono::seconds(1);
    EXPECT_EQ(fetch().status, RemoteConfigFetchStatus::Success);
    EXPECT_EQ(server.requests(), 2);

    EXPECT_EQ(fetch(0).status, RemoteConfigFetchStatus::Success);
    EXPECT_EQ(server.requests(), 3);

    // Another address is fetched at once, and a clock turned back counts as expired.
    client.setConfigUrl(server.url("/config?v=2"));
    // The last fetch has an age of zero here, so only the changed address can cause this request.
    fetch();
    EXPECT_EQ(server.requests(), 4);
    now -= std::chrono::hours(1);
    fetch();
    EXPECT_EQ(server.requests(), 5);
}

TEST_F(RemoteConfigClientTest, FailuresKeepTheValuesFetchedBefore) {
    server.setBody(R"({"apps":"good"})");
    fetch();
    activate();

    // The errorPart is only a piece of the message, so the wording around it may change.
    struct Case {
        const char* name;
        std::optional<std::string> url;
        std::string body;
        const char* errorPart;
    };
    const Case cases[] = {
        {"no address", std::nullopt, "", "no address"},
        {"server error", server.url("/broken"), "", "status 500"},
        {"not JSON", server.url("/config"), "{\"apps\":", "not valid JSON"},
        {"not an object", server.url("/config"), "[1,2]", "not a JSON object"},
        {"too deep", server.url("/config"),
         "{\"a\":" + std::string(600, '[') + std::string(600, ']') + "}", "nested deeper"},
        {"nobody listening", "http://127.0.0.1:1/config", "", "could not connect"},
    };
    for (const auto& test : cases) {
        client.setConfigUrl(test.url);
        server.setBody(test.body);
        // An expiration of zero makes each case try again, however recent the last fetch was.
        const auto outcome = fetch(0);
        EXPECT_EQ(outcome.status, RemoteConfigFetchStatus::Failure) << test.name;
        ASSERT_TRUE(outcome.error) << test.name;
        EXPECT_THAT(outcome.error->message, HasSubstr(test.errorPart)) << test.name;
        // False shows that a failed fetch leaves nothing waiting to be activated.
        EXPECT_FALSE(activate()) << test.name;
        EXPECT_EQ(client.configValue("apps"), "good") << test.name;
    }
}

TEST_F(RemoteConfigClientTest, AFetchWhileOneIsUnderWayIsNotMade) {
    client.setConfigUrl(server.url("/slow"));
    std::promise<FetchOutcome> first;
    client.fetch(0, [&first](RemoteConfigFetchStatus status, std::optional<platform::Error> error) {
        first.set_value({status, std::move(error)});
    });
    // The server still holds the first request, so this one must be answered at once. If it waited
    // for the first, the test would hang, as the release comes only afterwards.
    const auto second = fetch(0);
    EXPECT_EQ(second.status, RemoteConfigFetchStatus::NoFetchYet);
    EXPECT_FALSE(second.error);

    server.releaseSlowRequests();
    EXPECT_EQ(first.get_future().get().status, RemoteConfigFetchStatus::Success);
    // The refused fetch never reached the server.
    EXPECT_EQ(server.requests(), 1);
}

} // namespace
} // namespace quarvel::services
