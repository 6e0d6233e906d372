/*
 * Drives a window through its bridge and display server, and checks what goes out to a page and
 * what comes back from it. Input arrives either over HTTP, where it waits until the test runs the
 * main loop, or by a direct call to the bridge's handle, which acts at once. A turn of the loop
 * that changed the window or answered page events publishes a new version, and a connected stream
 * receives it as an update against the version before. The later tests rebuild a page from those
 * updates and compare it with the real window.
 */
#include "platform/display/WindowBridge.h"

#include "../VirtualClockFixture.h"
#include "PageDefaults.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/WindowUpdate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserNotificationCenter.h"
#include "platform/graphics/ImageRendering.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace quarvel::display {
namespace {

// The JSON of each whole Server-Sent Event in a stream's text.
std::vector<nlohmann::json> streamedUpdates(const std::string& stream) {
    // Parses the text gathered so far from the start. For "data: {}\n" the prefix is 6 long and
    // the newline is at 8, so the 2 characters between them are parsed. This relies on each update
    // being written on a single line.
    std::vector<nlohmann::json> updates;
    std::size_t at = 0;
    while ((at = stream.find("data: ", at)) != std::string::npos) {
        const auto end = stream.find('\n', at);
        if (end == std::string::npos) {
            break; // the rest of this event is still on its way
        }
        updates.push_back(nlohmann::json::parse(stream.substr(at + 6, end - at - 6)));
        at = end;
    }
    return updates;
}

// A window with one button that renames a label, behind a real server and bridge.
class WindowBridgeTest : public testsupport::VirtualClockFixture {
protected:
    // The order matters: the server must have started before its port is known, and the bridge
    // needs the server. Port 0 in the config lets the system choose a free one. If start reports
    // anything but a port, std::get throws and the test ends here.
    void SetUp() override {
        VirtualClockFixture::SetUp();
        ui::Screen::main().reset();
        server = std::make_unique<DisplayServer>(DisplayConfig{0, {}, {}, {}, 2, 1u << 20, {}});
        port = std::get<std::uint16_t>(server->start());
        bridge = std::make_unique<WindowBridge>(*server, WindowBridge::Options{});

        auto controller = std::make_shared<ui::ViewController>();
        label = std::make_shared<ui::Label>();
        button = std::make_shared<ui::Button>();
        button->addAction(ui::ControlEvent::TouchUpInside,
                          [this](ui::Control&) { label->setText("tapped"); });
        controller->view()->addSubview(label);
        controller->view()->addSubview(button);
        window = std::make_shared<ui::Window>();
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
    }
    // The bridge was built on a reference to the server, so it is destroyed first, while the
    // server is still there. The screen is shared by the whole process and is reset so that no
    // size or appearance reaches the next test.
    void TearDown() override {
        bridge.reset();
        server->stop();
        window.reset();
        ui::Screen::main().reset();
        VirtualClockFixture::TearDown();
    }

    // Posts like the page does; the server only queues the event for the main loop.
    int post(const std::string& body) {
        // Blocks until the server has replied, and gives -1 when no reply came at all, so a
        // connection failure cannot be mistaken for an HTTP status.
        httplib::Client client("127.0.0.1", port);
        const auto result = client.Post("/event",
                                        {{"X-Quarvel-Token", server->token()},
                                         {"Origin", "http://127.0.0.1:" + std::to_string(port)}},
                                        body, "application/json");
        return result ? result->status : -1;
    }
    std::string tap(ui::ViewId id) { return R"({"type":"tap","id":)" + std::to_string(id) + "}"; }
    // Opens a stream like the page does and reads `count` updates; `onFirst` runs once the first
    // has come.
    std::vector<nlohmann::json> streamUpdates(std::size_t count,
                                              const std::function<void()>& onFirst) {
        // The receiver runs on the calling thread inside Get, so onFirst may run the main loop
        // while the stream stays open. The result can hold fewer than count updates if the stream
        // ends or stays silent for 5 seconds, so callers check its size before indexing.
        std::string received;
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(5);
        bool first = true;
        client.Get("/events", {{"X-Quarvel-Token", server->token()}},
                   [&](const char* data, std::size_t length) {
                       // A chunk may end in the middle of an event, so chunks are joined and the
                       // whole text is read again each time.
                       received.append(data, length);
                       const auto got = streamedUpdates(received).size();
                       if (got >= 1 && first && onFirst) {
                           // Cleared before the call so that later chunks do not run onFirst
                           // again.
                           first = false;
                           onFirst();
                       }
                       // Returning false makes the client drop the connection, which is what ends
                       // an otherwise endless stream.
                       return got < count;
                   });
        return streamedUpdates(received);
    }

    std::unique_ptr<DisplayServer> server;
    std::uint16_t port = 0;
    std::unique_ptr<WindowBridge> bridge;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::Button> button;
};

TEST_F(WindowBridgeTest, AnInputEventLeadsToOneNewSnapshot) {
    // An empty turn is enough to get the window built in SetUp published, which gives the test a
    // version to count from.
    loop().async([] {});
    loop().runUntilIdle();
    const auto first = bridge->publishedVersion();
    EXPECT_EQ(server->snapshotVersion(), first);

    loop().async([] {}); // a turn that changes nothing publishes nothing
    loop().runUntilIdle();
    EXPECT_EQ(bridge->publishedVersion(), first);

    // The 204 says only that the event was accepted into the queue; the label changes when the
    // loop next runs.
    EXPECT_EQ(post(tap(button->id())), 204);
    EXPECT_EQ(label->text(), ""); // nothing happens off the main thread
    loop().runUntilIdle();
    EXPECT_EQ(label->text(), "tapped");
    EXPECT_EQ(bridge->publishedVersion(), first + 1);
    EXPECT_EQ(server->snapshotVersion(), first + 1);
}

TEST_F(WindowBridgeTest, ABatchIsAppliedInOrderAndAnsweredInTheNextSnapshot) {
    int taps = 0;
    // This action is added beside the one from SetUp, and counts taps because renaming the label
    // twice to the same text would look like a single tap.
    button->addAction(ui::ControlEvent::TouchUpInside, [&taps](ui::Control&) { ++taps; });
    const auto b = std::to_string(button->id());
    EXPECT_EQ(post(R"({"page":"pa","first":1,"events":[{"type":"tap","id":)" + b +
                   R"(},{"type":"tap","id":)" + b + "}]}"),
              204);
    // A batch numbers its events upwards from "first": the two taps above are 1 and 2, so this one
    // starts at 3. Both batches are handled in the same run of the loop, and the answer names the
    // last number reached.
    EXPECT_EQ(post(R"({"page":"pa","first":3,"events":[{"type":"tap","id":987654}]})"), 204);
    loop().runUntilIdle();
    EXPECT_EQ(taps, 2);
    // The refused third event counts as answered too, so the page knows it is current.
    EXPECT_NE(server->snapshot().find(R"("answered":{"pa":3})"), std::string::npos)
        << server->snapshot();

    // An event that changes nothing on screen is still answered by a new snapshot.
    const auto version = bridge->publishedVersion();
    EXPECT_EQ(post(R"({"page":"pa","first":4,"events":[{"type":"tap","id":987654}]})"), 204);
    loop().runUntilIdle();
    EXPECT_EQ(bridge->publishedVersion(), version + 1);
    EXPECT_NE(server->snapshot().find(R"("answered":{"pa":4})"), std::string::npos);
}

TEST_F(WindowBridgeTest, EventsForUnknownOrHiddenViewsChangeNothing) {
    button->setHidden(true);
    // Calling handle directly skips the server and the queue, so the refusal shows in the return
    // value. The cases are a hidden view, an id that belongs to no view, and a visible view that
    // is a label and takes no selection.
    EXPECT_FALSE(bridge->handle(TapEvent{button->id()}));
    EXPECT_FALSE(bridge->handle(TapEvent{987654321}));
    EXPECT_FALSE(bridge->handle(SelectionEvent{label->id(), 0, 0}));
    EXPECT_EQ(label->text(), "");
}

TEST_F(WindowBridgeTest, ViewportAndAppearanceBecomeScreenTraits) {
    EXPECT_TRUE(bridge->handle(ViewportEvent{1024, 768}));
    EXPECT_TRUE(bridge->handle(AppearanceEvent{true}));
    EXPECT_TRUE(ui::Screen::main().traitCollection().isPad());
    EXPECT_TRUE(ui::Screen::main().traitCollection().isDark());
}

TEST_F(WindowBridgeTest, ACaptureIsAnsweredByTheBrowserOrTimesOut) {
    std::vector<std::optional<graphics::Image>> answers;
    // Answers are appended in the order they come, so the size of the list shows whether a request
    // has been answered and that it was answered only once.
    const auto request = [&] {
        graphics::ImageRendering::shared().request(
            {std::to_string(label->id()), {}, 2, false, {}},
            [&answers](std::optional<graphics::Image> image) {
                answers.push_back(std::move(image));
            });
    };

    // Requests are numbered from 1 in the order they are made, and the captured event names the
    // number it answers.
    request();
    // A 4 x 2 pixel PNG header is enough for the size.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x02", 24);
    EXPECT_TRUE(bridge->handle(ImageCapturedEvent{1, png, 0, {}}));
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    // The picture is 4 by 2 pixels and was asked for at scale 2, so its size in points is 2 by 1.
    EXPECT_DOUBLE_EQ(answers[0]->size.width, 2);
    EXPECT_DOUBLE_EQ(answers[0]->size.height, 1);
    EXPECT_EQ(answers[0]->bytes.size(), png.size());

    request(); // never answered
    // Moving the virtual clock on by 30 passes the time limit without waiting, and the request is
    // answered with no image.
    loop().advance(30);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1]);
    // The event is still accepted, so true here does not mean that a callback ran; the unchanged
    // count below shows that none did.
    EXPECT_TRUE(bridge->handle(ImageCapturedEvent{2, png, 0, {}})); // too late: ignored
    EXPECT_EQ(answers.size(), 2u);

    // A content drawing: the picture's ratio stands for its scale, and the places come along.
    const graphics::ImageRequest content{std::to_string(label->id()),
                                         graphics::Rect::make(0, 0, 4, 4),
                                         2,
                                         true,
                                         {std::to_string(label->id())}};
    graphics::ImageRendering::shared().request(
        content,
        [&answers](std::optional<graphics::Image> image) { answers.push_back(std::move(image)); });
    // This event carries 1 where the earlier ones carried 0, and that becomes the image's scale in
    // place of the 2 requested: 4 pixels are then 4 points wide. Regions keep the keys the event
    // gives them.
    EXPECT_TRUE(bridge->handle(ImageCapturedEvent{3, png, 1, {{"9", 0, 5, 4, 2}}}));
    ASSERT_EQ(answers.size(), 3u);
    ASSERT_TRUE(answers[2]);
    EXPECT_EQ(answers[2]->scale, 1);
    EXPECT_DOUBLE_EQ(answers[2]->size.width, 4);
    EXPECT_EQ(answers[2]->regions.at("9"), graphics::Rect::make(0, 5, 4, 2));
}

TEST_F(WindowBridgeTest, ThePageMakesTheAppActiveAndAnswersTheNotificationPermission) {
    int activations = 0;
    // The observer writes to a local through a reference and the center is shared, so it must be
    // removed before the test returns.
    platform::NotificationCenter::shared().addObserver(
        this, ui::Application::kDidBecomeActiveNotification, [&](auto&) { ++activations; });
    EXPECT_TRUE(bridge->handle(ActiveEvent{}));
    platform::NotificationCenter::shared().removeObserver(this);
    EXPECT_EQ(activations, 1);

    std::vector<bool> answers;
    platform::UserNotificationCenter::current().requestAuthorization(
        7, [&](bool granted, auto) { answers.push_back(granted); });
    EXPECT_TRUE(answers.empty()); // the page is asked
    EXPECT_TRUE(bridge->handle(NotificationPermissionEvent{true}));
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// Collecting into a set makes the comparisons independent of the order in which an update lists
// its views.
std::set<std::uint64_t> viewIds(const nlohmann::json& update) {
    std::set<std::uint64_t> ids;
    for (const auto& view : update["views"]) {
        ids.insert(view["id"].get<std::uint64_t>());
    }
    return ids;
}

TEST_F(WindowBridgeTest, APageGetsTheWholeWindowOnConnectAndThenOnlyTheViewsThatChanged) {
    loop().async([] {});
    loop().runUntilIdle();
    const auto first = bridge->publishedVersion();
    // The tap goes out on a second connection while the stream is still open, and the loop is run
    // inside the callback; without that turn no second update would be published and the read
    // would time out.
    const auto streamed = streamUpdates(2, [this] {
        EXPECT_EQ(post(tap(button->id())), 204);
        loop().runUntilIdle();
    });
    ASSERT_EQ(streamed.size(), 2u);
    const auto& whole = streamed[0];
    // Base 0 marks an update that stands alone, while any other base is the version the page must
    // already show.
    EXPECT_EQ(whole["base"], 0);
    EXPECT_EQ(whole["version"], first);
    EXPECT_EQ(whole["window"]["root"]["id"], window->id());
    EXPECT_EQ(viewIds(whole),
              (std::set<std::uint64_t>{window->id(), window->rootViewController()->view()->id(),
                                       label->id(), button->id()}));
    // The tap renamed the label: its record alone travels.
    const auto& patch = streamed[1];
    EXPECT_EQ(patch["base"], first);
    EXPECT_EQ(patch["version"], first + 1);
    EXPECT_EQ(viewIds(patch), std::set<std::uint64_t>{label->id()});
    EXPECT_EQ(patch["views"][0]["props"]["text"], "tapped");
    EXPECT_TRUE(patch["removed"].empty());

    // A page that connects again starts from the whole window.
    const auto again = streamUpdates(1, {});
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["base"], 0);
    EXPECT_EQ(again[0]["version"], first + 1);
    EXPECT_EQ(viewIds(again[0]), viewIds(whole));
}

// An update names the views added or changed since the version before, and the ids of views gone.
TEST_F(WindowBridgeTest, AnUpdateNamesTheViewsAddedChangedAndRemoved) {
    // From here the records are compared directly, with no server or loop involved. The arguments
    // are the new version, the window's own JSON, the current records and the earlier ones, where
    // null asks for everything.
    const auto parse = [](const std::string& text) { return nlohmann::json::parse(text); };
    const auto& content = *window->rootViewController()->view();
    const auto before = windowRecords(*window);
    const auto whole = parse(windowUpdateJson(1, "{}", before, nullptr));
    EXPECT_EQ(whole["base"], 0);
    EXPECT_EQ(viewIds(whole),
              (std::set<std::uint64_t>{window->id(), content.id(), label->id(), button->id()}));

    auto panel = std::make_shared<ui::View>();
    auto inner = std::make_shared<ui::Label>();
    panel->addSubview(inner);
    window->rootViewController()->view()->addSubview(panel);
    label->setText("renamed");
    const auto after = windowRecords(*window);
    const auto added = parse(windowUpdateJson(2, "{}", after, &before));
    EXPECT_EQ(added["base"], 1);
    // The content view is listed because its record holds its children's ids, and the new panel
    // changed them. The window's record names only the content view, so it stays out.
    EXPECT_EQ(viewIds(added),
              (std::set<std::uint64_t>{content.id(), label->id(), panel->id(), inner->id()}));
    EXPECT_TRUE(added["removed"].empty());

    panel->removeFromSuperview();
    const auto removed = parse(windowUpdateJson(3, "{}", windowRecords(*window), &after));
    EXPECT_EQ(viewIds(removed), std::set<std::uint64_t>{content.id()});
    // Taking out the panel takes its subtree along, so the inner label is named too, although only
    // the panel was removed by hand.
    EXPECT_EQ(removed["removed"], nlohmann::json::array({panel->id(), inner->id()}));
    EXPECT_EQ(parse(windowUpdateJson(4, "{}", after, &after))["views"], nlohmann::json::array());
}

// The views of a page that applies each update to what it shows, by id, each record filled in
// with the defaults it leaves out, as the page does.
using testsupport::PageViews;
using testsupport::wholeTree;
// A record replaces the page's earlier one completely and is not merged into it. That is how a
// property that went back to its default, and is therefore missing from the new record, loses its
// old value.
void applyUpdate(PageViews& page, const nlohmann::json& update) {
    if (update["base"] == 0) {
        page.clear();
    }
    for (const auto& view : update["views"]) {
        page[view["id"].get<std::uint64_t>()] = testsupport::recordAsShown(view);
    }
    for (const auto& id : update["removed"]) {
        page.erase(id.get<std::uint64_t>());
    }
}

// Turn after turn, the page that follows the updates shows the window as it is, whatever kind
// of change the turn made, including one back to an earlier look and turns that change nothing.
TEST_F(WindowBridgeTest, APageThatFollowsTheUpdatesShowsTheWindowOfEveryTurn) {
    auto& content = *window->rootViewController()->view();
    auto panel = std::make_shared<ui::View>();
    auto inner = std::make_shared<ui::Label>();
    panel->addSubview(inner);
    // Exactly two of these turns change nothing, and the number of updates awaited below depends
    // on that. A turn added here must alter the window, or that number has to be adjusted.
    const std::vector<std::pair<const char*, std::function<void()>>> turns = {
        {"a label's text", [&] { label->setText("one"); }},
        {"nothing", [] {}},
        {"views added", [&] { content.addSubview(panel); }},
        {"the text back as before", [&] { label->setText(""); }},
        {"a view hidden", [&] { button->setHidden(true); }},
        {"nothing again", [] {}},
        {"a frame", [&] { inner->setFrame(ui::Rect::make(1, 2, 3, 4)); }},
        // Properties back at their defaults, which records leave out.
        {"the view shown again", [&] { button->setHidden(false); }},
        {"the frame cleared", [&] { inner->setFrame(std::nullopt); }},
        {"a corner radius and a colour",
         [&] {
             // The radius is assigned straight to a field of the layer's style, while the colour
             // goes through a setter on the view; both have to show up in the update.
             label->layer().style.cornerRadius = 4;
             label->setBackgroundColor(ui::Color::rgba(1, 0, 0));
         }},
        {"both back as before",
         [&] {
             label->layer().style.cornerRadius = 0;
             label->setBackgroundColor(std::nullopt);
         }},
        {"views removed", [&] { panel->removeFromSuperview(); }},
        {"the appearance",
         [] { ui::Screen::main().setUserInterfaceStyle(ui::UserInterfaceStyle::Dark); }},
        {"the text back again", [&] { label->setText("one"); }},
    };
    loop().async([] {});
    loop().runUntilIdle();
    // The whole window after each turn, as a page that connects then would get it; that is
    // every view with all its properties.
    std::map<std::uint64_t, PageViews> expected;
    // Builds the page from a full update and also checks it against the tree form, so the expected
    // states do not rest on the record code alone.
    const auto wholeNow = [this] {
        PageViews whole;
        applyUpdate(whole, nlohmann::json::parse(
                               windowUpdateJson(0, "{}", windowRecords(*window), nullptr)));
        EXPECT_EQ(whole, wholeTree(*window));
        return whole;
    };
    // Keyed by version, so a turn that publishes nothing overwrites the entry before it with an
    // equal one, and the map ends with one entry per published version.
    expected[bridge->publishedVersion()] = wholeNow();
    // One update for the connection and one for each of the 14 turns except the two without a
    // change makes 13. The turns all run inside the first callback, so the later updates wait
    // unread and must still arrive one by one, not merged.
    const auto streamed = streamUpdates(1 + turns.size() - 2, [&] {
        for (const auto& [name, change] : turns) {
            loop().async(change);
            loop().runUntilIdle();
            expected[bridge->publishedVersion()] = wholeNow();
        }
    });
    ASSERT_EQ(streamed.size(), expected.size());
    PageViews page;
    for (const auto& update : streamed) {
        applyUpdate(page, update);
        const auto version = update["version"].get<std::uint64_t>();
        // Looking up a version that was never recorded yields an empty page, so an unexpected
        // version fails here as well.
        EXPECT_EQ(page, expected[version]) << "version " << version;
        // Each update after the first must build on the version directly before it; a gap would
        // leave the page without some change.
        EXPECT_EQ(update["base"], version == streamed.front()["version"] ? 0 : version - 1);
    }
}

} // namespace
} // namespace quarvel::display
