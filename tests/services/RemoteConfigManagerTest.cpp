/*
 * Checks the way from a fetched configuration to the loaded sections: the server gives a body, the
 * client fetches and activates it, and the manager decodes apps, ads, consent data and video links
 * and posts a notification for a section that loads. The fixture records the notifications and the
 * console lines, and the tests compare both lists. A fetch's outcome is handled on the main queue,
 * so the loop has to run before a test looks at the result. Bad and missing values are tried as
 * well, with what is kept or used in their place.
 */
#include "services/RemoteConfigManager.h"

#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/LocalizedStrings.h"
#include "tests/platform/PropertyTestSupport.h"
#include "tests/platform/VirtualClockFixture.h"
#include "tests/services/ConfigServer.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace quarvel::services {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Builds the JSON of one app. A null pointer for isMultiApp leaves the key out, while the text
// "null" writes a JSON null, so absent, null, false and true can each be tried. The identifier
// goes in without escaping and must hold no quotes or backslashes.
std::string app(const std::string& identifier, bool shouldShow = true,
                const char* isMultiApp = nullptr) {
    std::string json =
        R"({"appIdentifiers":[")" + identifier + R"("],"appName":{"en":")" + identifier +
        R"("},"appURL":"a://","appURLPro":"ap://","ratingURL":"https://r",)"
        R"("ratingURLPro":"https://rp","storeURL":"https://s","storeURLPro":"https://sp",)";
    if (isMultiApp != nullptr) {
        json += R"("isMultiApp":)" + std::string(isMultiApp) + ",";
    }
    return json + R"("shouldShow":)" + (shouldShow ? "true" : "false") +
           R"(,"calculationsUntilInterstitial":3})";
}

// Joins the entries with commas inside the nested form the section has: two entries a and b give
// {"apps":[a,b]}, and none give {"apps":[]}.
std::string appsValue(const std::vector<std::string>& apps) {
    std::string list;
    for (const auto& entry : apps) {
        list += (list.empty() ? "" : ",") + entry;
    }
    return R"({"apps":[)" + list + "]}";
}

std::vector<std::string> identifiers(const std::vector<AppMetaData>& apps) {
    std::vector<std::string> result;
    for (const auto& entry : apps) {
        // Calling front() requires that no app has an empty identifier list.
        result.push_back(entry.appIdentifiers.front());
    }
    return result;
}

// One valid value for each of the four sections. Ads are lists under a placement key, and video
// links are grouped by calculator and then by language. Only German and English links exist, which
// the language test relies on.
const std::string goodConfig =
    R"({"apps":)" + appsValue({app("com.kivo.pq")}) +
    R"(,"ads":{"main":[{"imageName":"pro","linkingString":"https://x","discountNumber":"20"}]},)"
    R"("umpReferenceData":{"isConsentOrPayActivated":true},)"
    R"("videoTutorials":{"LE":{"de":["https://v/de1"],"en":["https://v/en1","https://v/en2"]}}})";

class RemoteConfigManagerTest : public testsupport::VirtualClockFixture {
protected:
    void SetUp() override {
        VirtualClockFixture::SetUp();
        // The store is replaced before the first fetch, so neither active values nor a fetch time
        // come over from another test.
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        client.setConfigUrl(server.url("/config"));
        for (const auto* name : {"didLoadMenu", "didLoadKivoAds", "didLoadUmpReferenceData",
                                 "didLoadVideoTutorialsData"}) {
            center.addObserver(this, name, [this](const platform::Notification& note) {
                posted.push_back(note.name);
                // The loop runs on the thread that built the fixture, so a note from any other
                // thread fails here.
                EXPECT_EQ(std::this_thread::get_id(), mainThread) << note.name;
            });
        }
        manager.setConsole([this](std::string_view line) { console.emplace_back(line); });
    }
    void TearDown() override {
        // The language is shared by the process and one of the tests changes it, so it is put back
        // for those that follow.
        platform::Strings::shared().setLanguage("en");
        VirtualClockFixture::TearDown();
    }

    // Fetches through the manager and waits until the outcome was handled on the main queue.
    void fetchAndWait() {
        // The request count is taken and both lists are emptied first, so whatever shows up
        // afterwards belongs to this fetch.
        const auto before = server.requests();
        posted.clear();
        console.clear();
        manager.fetchRemoteConfig();
        // The outcome is handled on the main queue, never inside fetchRemoteConfig.
        EXPECT_THAT(posted, IsEmpty());
        // Ends at the earliest sign of life: a note, a console line or a request seen by the
        // server. The request can be counted well before its outcome is handled, which is why a
        // second wait follows.
        ASSERT_TRUE(testing::runMainUntil(
            [&] { return !posted.empty() || !console.empty() || server.requests() > before; }));
        // Let the last hop of the outcome arrive.
        testing::runMainUntil([&] { return !posted.empty() || console.size() >= 2; });
    }

    void activateConfig(const std::string& body) {
        server.setBody(body);
        fetchAndWait();
    }

    std::thread::id mainThread = std::this_thread::get_id();
    testing::ConfigServer server;
    RemoteConfigClient client;
    // Reads the resources of the source tree, so the fallback tests see the property list that
    // really ships.
    platform::Resources shippedResources{QUARVEL_SOURCE_DIR "/resources"};
    platform::NotificationCenter center;
    // Built from the client, the resources and the center. Members are made in the order of their
    // declaration, so this one has to stay below those three.
    RemoteConfigManager manager{client, shippedResources, center};
    std::vector<std::string> posted;
    std::vector<std::string> console;
};

TEST_F(RemoteConfigManagerTest, ASuccessfulFetchActivatesAndReloadsEverySection) {
    activateConfig(goodConfig);
    // The matcher checks the order too: menu, ads, consent data, then videos.
    EXPECT_THAT(posted, ElementsAre("didLoadMenu", "didLoadKivoAds", "didLoadUmpReferenceData",
                                    "didLoadVideoTutorialsData"));
    EXPECT_THAT(identifiers(manager.apps()), ElementsAre("com.kivo.pq"));
    EXPECT_EQ(manager.ads().at("main").front().discountNumber, "20");
    ASSERT_TRUE(manager.umpReferenceData());
    EXPECT_TRUE(manager.umpReferenceData()->isConsentOrPayActivated);
    ASSERT_TRUE(manager.videoTutorials());

    // Unchanged values within the expiration: every section loads and posts again.
    posted.clear();
    // Handing in the outcome directly, on the main thread, loads the sections before the call
    // returns, so no loop run is needed before counting.
    manager.handleFetchCompletion(RemoteConfigFetchStatus::Success, std::nullopt);
    EXPECT_EQ(posted.size(), 4u);
}

TEST_F(RemoteConfigManagerTest, AFailedFetchReloadsTheActiveValues) {
    activateConfig(goodConfig);
    client.setConfigUrl(server.url("/broken"));
    client.setConfigSettings({});
    // Without the stored time of the last fetch, the next one cannot be answered as still fresh
    // and has to go to the server.
    platform::KeyValueStore::standard().remove(RemoteConfigClient::lastFetchKey);
    fetchAndWait();
    EXPECT_THAT(posted, ElementsAre("didLoadMenu", "didLoadKivoAds", "didLoadUmpReferenceData",
                                    "didLoadVideoTutorialsData"));
    EXPECT_THAT(identifiers(manager.apps()), ElementsAre("com.kivo.pq"));
}

TEST_F(RemoteConfigManagerTest, AFetchWithoutOutcomeOnlyWritesTwoLines) {
    activateConfig(goodConfig);
    posted.clear();
    console.clear();
    // With no error given, the second line still appears and says that none is available.
    manager.handleFetchCompletion(RemoteConfigFetchStatus::NoFetchYet, std::nullopt);
    EXPECT_THAT(console, ElementsAre("Config not fetched", "Error: No error available."));
    EXPECT_THAT(posted, IsEmpty());

    // The same through the client: a fetch asked for while one is under way.
    client.setConfigUrl(server.url("/slow"));
    platform::KeyValueStore::standard().remove(RemoteConfigClient::lastFetchKey);
    // This request stays open at the server, so the manager's own fetch below finds one under way.
    // Its result does not matter here, hence no completion.
    client.fetch(0, nullptr);
    console.clear();
    manager.fetchRemoteConfig();
    ASSERT_TRUE(testing::runMainUntil([&] { return console.size() >= 2; }));
    EXPECT_THAT(console, ElementsAre("Config not fetched", "Error: No error available."));
    // Released here because members are destroyed in reverse order: the client goes before the
    // server, whose destructor would let the request go only then.
    server.releaseSlowRequests();
}

TEST_F(RemoteConfigManagerTest, ABadValueKeepsTheLastGoodOne) {
    activateConfig(goodConfig);
    platform::KeyValueStore::standard().remove(RemoteConfigClient::lastFetchKey);
    // Each section is wrong in its own way: an app without identifiers, an ad without fields, a
    // number where a boolean belongs, and a list where an object belongs.
    activateConfig(R"({"apps":{"apps":[{"appIdentifiers":[]}]},"ads":{"main":[{}]},)"
                   R"("umpReferenceData":{"isConsentOrPayActivated":1},"videoTutorials":[]})");
    // Apps fall back to the shipped list; the other sections keep what they had.
    EXPECT_THAT(posted, ElementsAre("didLoadMenu"));
    EXPECT_THAT(identifiers(manager.apps()),
                ElementsAre(std::string(RemoteConfigManager::defaultApplicationIdentifier)));
    EXPECT_EQ(manager.ads().at("main").size(), 1u);
    EXPECT_TRUE(manager.umpReferenceData()->isConsentOrPayActivated);
    EXPECT_EQ(manager.videoTutorials()->count("LE"), 1u);
    // One line for each section that kept its old value, in loading order. The apps write none,
    // because the shipped list takes their place.
    ASSERT_EQ(console.size(), 3u);
    EXPECT_THAT(console[0], HasSubstr("ads"));
    EXPECT_THAT(console[1], HasSubstr("umpReferenceData"));
    EXPECT_THAT(console[2], HasSubstr("videoTutorials"));
}

TEST_F(RemoteConfigManagerTest, AppsFallBackToTheShippedPropertyList) {
    // Nothing fetched yet: every remote value is empty.
    manager.loadApps(client);
    EXPECT_THAT(posted, ElementsAre("didLoadMenu"));
    ASSERT_EQ(manager.apps().size(), 1u);
    const auto& own = manager.apps().front();
    EXPECT_EQ(own.appName.at("en"), "Quarvel");
    // The entry is marked as a multi app, so it is its identifier that keeps it out of the list
    // checked below.
    EXPECT_EQ(own.isMultiApp, true);
    EXPECT_EQ(manager.findCurrentApp(), own);
    // This app is never listed in its own menu.
    EXPECT_THAT(manager.multiApps(), IsEmpty());
}

TEST_F(RemoteConfigManagerTest, BrokenOrMissingPropertyListsLeaveTheAppsAlone) {
    platform::ScratchFolder folder;
    platform::Resources resources(folder.path());
    // A second manager with the scratch folder as its resources, so each case decides what the
    // fallback finds.
    RemoteConfigManager local(client, resources, center);
    local.setConsole([this](std::string_view line) { console.emplace_back(line); });
    const auto plist = folder.path() / "RemoteConfigDefaults.plist";
    const auto write = [&](const std::string& body) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before loadApps reads it.
        std::ofstream(plist) << R"(<?xml version="1.0"?><plist version="1.0">)" << body
                             << "</plist>";
    };
    struct Case {
        const char* name;
        // No value means that the file does not exist at all, which differs from an empty body.
        std::optional<std::string> plistBody;
        const char* consolePart; // empty: silent
    };
    // The malformed body never closes its dict, a date has no counterpart in JSON, and an app
    // without fields does not decode. A missing file and apps that do not decode are silent; the
    // other three write one line each.
    const Case cases[] = {
        {"missing", std::nullopt, ""},
        {"malformed", "<dict><key>apps</key>", "RemoteConfigDefaults.plist"},
        {"root not a dictionary", "<array/>", "not a dictionary"},
        {"no JSON form", "<dict><key>when</key><date>2024-01-01T00:00:00Z</date></dict>",
         "RemoteConfigDefaults.plist"},
        {"apps do not decode", "<dict><key>apps</key><array><dict/></array></dict>", ""},
    };
    for (const auto& test : cases) {
        // Clears away the previous case's file. In the first round there is none, and remove then
        // returns false instead of throwing.
        std::filesystem::remove(plist);
        if (test.plistBody) {
            write(*test.plistBody);
        }
        posted.clear();
        console.clear();
        local.loadApps(client);
        EXPECT_THAT(posted, IsEmpty()) << test.name;
        EXPECT_THAT(local.apps(), IsEmpty()) << test.name;
        if (*test.consolePart == '\0') {
            EXPECT_THAT(console, IsEmpty()) << test.name;
        } else {
            ASSERT_EQ(console.size(), 1u) << test.name;
            EXPECT_THAT(console.front(), HasSubstr(test.consolePart)) << test.name;
        }
    }
    // An empty list that decodes counts as loaded and is announced, and the key beside it does no
    // harm. The last case posted nothing, so the one note comes from this call.
    write("<dict><key>apps</key><array/><key>other</key><integer>1</integer></dict>");
    local.loadApps(client);
    EXPECT_THAT(posted, ElementsAre("didLoadMenu"));
}

TEST_F(RemoteConfigManagerTest, AppListsAndTheCurrentApp) {
    // Set before the apps are loaded, so that the entries naming this app can be told from the
    // others.
    manager.setApplicationIdentifier("com.kivo.self");
    activateConfig(
        R"({"apps":)" +
        appsValue({app("single.absent"), app("single.false", true, "false"),
                   app("multi", true, "true"), app("hidden.single", false),
                   app("hidden.multi", false, "true"), app("com.kivo.self", true, "true"),
                   app("com.kivo.self", true, "false"), app("single.null", true, "null")}) +
        "}");
    // An absent, false or null isMultiApp all make a single app. A false shouldShow, or this app's
    // own identifier, takes an entry out of either list, which leaves three of the eight here and
    // one in the multi list.
    EXPECT_THAT(identifiers(manager.singleApps()),
                ElementsAre("single.absent", "single.false", "single.null"));
    EXPECT_THAT(identifiers(manager.multiApps()), ElementsAre("multi"));
    // The first entry naming this app, cached from then on.
    const auto current = manager.findCurrentApp();
    ASSERT_TRUE(current);
    // Two entries name this app, the first with true and the second with false, so true shows that
    // the first one was taken.
    EXPECT_EQ(current->isMultiApp, true);
    manager.loadApps(client);
    EXPECT_EQ(manager.findCurrentApp(), current);

    // Without an identifier both lists are empty, although the apps themselves are still loaded.
    manager.setApplicationIdentifier(std::nullopt);
    EXPECT_THAT(manager.singleApps(), IsEmpty());
    EXPECT_THAT(manager.multiApps(), IsEmpty());

    RemoteConfigManager unknown(client, shippedResources, center);
    unknown.setApplicationIdentifier("com.kivo.other");
    // The client still has the list from above active, and no entry in it names com.kivo.other, so
    // the lookup finds nothing and leaves no current app.
    unknown.loadApps(client);
    EXPECT_FALSE(unknown.findCurrentApp());
    EXPECT_FALSE(unknown.currentApp());
}

TEST_F(RemoteConfigManagerTest, VideoLinksInThePreferredLanguageThenEnglish) {
    EXPECT_THAT(manager.videoTutorialUrls(AppKey::LE), IsEmpty()); // nothing loaded
    activateConfig(goodConfig);
    struct Case {
        const char* language;
        std::optional<AppKey> key;
        std::vector<std::string> links;
    };
    // German links come first and the English ones follow: de1, en1, en2. With English preferred,
    // its links are not given twice. Italian and French have none of their own and get the English
    // ones alone. Without a calculator, or with one that has no entry, the list is empty.
    const Case cases[] = {
        {"de", AppKey::LE, {"https://v/de1", "https://v/en1", "https://v/en2"}},
        {"en", AppKey::LE, {"https://v/en1", "https://v/en2"}},
        {"it", AppKey::LE, {"https://v/en1", "https://v/en2"}},
        {"fr", AppKey::LE, {"https://v/en1", "https://v/en2"}},
        {"de", std::nullopt, {}},
        {"de", AppKey::PQ, {}},
    };
    for (const auto& test : cases) {
        // A refused language would leave the previous one set and the links would be compared for
        // the wrong case, so the result is asserted.
        ASSERT_TRUE(platform::Strings::shared().setLanguage(test.language));
        EXPECT_EQ(manager.videoTutorialUrls(test.key), test.links) << test.language;
    }
}

} // namespace
} // namespace quarvel::services
