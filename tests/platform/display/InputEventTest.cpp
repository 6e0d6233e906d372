/*
 * Feeds JSON texts to parseInputEvent and parseEventBatch and checks the typed event, the batch or
 * the error that comes back. Both return a variant that can hold an InputEventError instead, so
 * good input is unpacked with std::get, while for bad input the tests first ask which alternative
 * is there. A batch carries events of the same form as a single one, under a page name and the
 * number of its first event.
 */
#include "platform/display/InputEvent.h"

#include <gtest/gtest.h>

namespace quarvel::display {
namespace {

// The message is only a part of the expected text: the tests search for it, so the rest of the
// wording may change without breaking a case.
struct BadEvent {
    const char* body;
    const char* message;
};

TEST(InputEvent, RejectsMalformedEventsWithAClearMessage) {
    // Where the last bodies leave png empty, the expected message is about the ratio or the
    // regions, so an empty png is not what gets reported. For toRow 1e12, a whole number too large
    // for 32 bits, only the event name is expected, which leaves the exact reason open.
    const BadEvent cases[] = {
        {"", "not valid JSON"},
        {"{\"type\":", "not valid JSON"},
        {"[1,2]", "must be a JSON object"},
        {"{}", "needs a \"type\" text"},
        {"{\"type\":7}", "needs a \"type\" text"},
        {"{\"type\":\"explode\"}", "unknown event type \"explode\""},
        {"{\"type\":\"tap\"}", "tap event: missing \"id\""},
        {"{\"type\":\"tap\",\"id\":-3}", "tap event: \"id\" must be a view id"},
        {"{\"type\":\"tap\",\"id\":\"7\"}", "tap event: \"id\" must be a view id"},
        {"{\"type\":\"selection\",\"id\":1,\"location\":-1,\"length\":0}", "out of range"},
        {"{\"type\":\"selection\",\"id\":1,\"location\":1.5,\"length\":0}", "whole number"},
        {"{\"type\":\"slider\",\"id\":1,\"value\":\"x\"}", "must be a number"},
        {"{\"type\":\"viewport\",\"width\":0,\"height\":10}", "out of range"},
        {"{\"type\":\"appearance\",\"dark\":1}", "true or false"},
        {"{\"type\":\"notificationPermission\"}", "missing \"granted\""},
        {"{\"type\":\"text\",\"id\":1,\"text\":null}", "must be a text"},
        {"{\"type\":\"rowDelete\",\"id\":1,\"section\":0}", "rowDelete event: missing \"row\""},
        {"{\"type\":\"rowDelete\",\"id\":1,\"section\":0,\"row\":-1}", "out of range"},
        {"{\"type\":\"rowDelete\",\"id\":1,\"section\":\"0\",\"row\":2}", "whole number"},
        {"{\"type\":\"rowDelete\",\"section\":0,\"row\":2}", "missing \"id\""},
        {"{\"type\":\"rowMove\",\"id\":1,\"fromSection\":0,\"fromRow\":1,\"toSection\":0}",
         "rowMove event: missing \"toRow\""},
        {"{\"type\":\"rowMove\",\"id\":1,\"fromSection\":0,\"fromRow\":1.5,\"toSection\":0,"
         "\"toRow\":0}",
         "whole number"},
        {"{\"type\":\"rowMove\",\"id\":1,\"fromSection\":0,\"fromRow\":1,\"toSection\":0,"
         "\"toRow\":1e12}",
         "rowMove event:"},
        {"{\"type\":\"imageCaptured\",\"request\":1,\"png\":\"bm90IGEgcG5n\"}", "base64 PNG"},
        {"{\"type\":\"imageCaptured\",\"request\":1,\"png\":\"*&^\"}", "base64 PNG"},
        {"{\"type\":\"imageCaptured\",\"request\":1,\"png\":\"\",\"ratio\":0}", "out of range"},
        {"{\"type\":\"imageCaptured\",\"request\":1,\"png\":\"\",\"regions\":[]}",
         "\"regions\" must be an object"},
        {"{\"type\":\"imageCaptured\",\"request\":1,\"png\":\"\",\"regions\":{\"4\":[0,0,1]}}",
         "[x, y, width, height]"},
        {"{\"type\":\"imageCaptured\",\"request\":1,\"png\":\"\",\"regions\":{\"4\":[0,0,-1,2]}}",
         "[x, y, width, height]"},
    };
    for (const auto& c : cases) {
        const auto result = parseInputEvent(c.body);
        // std::get throws on the wrong alternative, so a body that was accepted must stop the test
        // here, before the message is read.
        ASSERT_TRUE(std::holds_alternative<InputEventError>(result)) << c.body;
        EXPECT_NE(std::get<InputEventError>(result).message.find(c.message), std::string::npos)
            << c.body << " gave: " << std::get<InputEventError>(result).message;
    }
}

TEST(InputEvent, ReadsEveryKind) {
    // Throws std::bad_variant_access if the body is refused, and the outer std::get does the same
    // for the wrong kind of event, so either one fails the test without a check of its own.
    auto event = [](const char* body) { return std::get<InputEvent>(parseInputEvent(body)); };

    EXPECT_EQ(std::get<TapEvent>(event(R"({"type":"tap","id":42})")).view, 42u);
    const auto selection =
        std::get<SelectionEvent>(event(R"({"type":"selection","id":3,"location":2,"length":1})"));
    EXPECT_EQ(selection.location, 2);
    EXPECT_EQ(selection.length, 1);
    EXPECT_EQ(std::get<TextEvent>(event(R"({"type":"text","id":4,"text":"Kegel"})")).text, "Kegel");
    EXPECT_EQ(std::get<SearchEvent>(event(R"({"type":"search","id":4})")).view, 4u);
    // An index of -1 is accepted here, while a selection refuses -1 as its location.
    EXPECT_EQ(std::get<SegmentEvent>(event(R"({"type":"segment","id":3,"index":-1})")).index, -1);
    EXPECT_DOUBLE_EQ(std::get<SliderEvent>(event(R"({"type":"slider","id":3,"value":2.5})")).value,
                     2.5);
    EXPECT_EQ(
        std::get<RowSelectEvent>(event(R"({"type":"rowSelect","id":3,"section":1,"row":4})")).row,
        4);
    const auto remove =
        std::get<RowDeleteEvent>(event(R"({"type":"rowDelete","id":3,"section":1,"row":4})"));
    EXPECT_EQ(remove.view, 3U);
    EXPECT_EQ(remove.section, 1);
    EXPECT_EQ(remove.row, 4);
    // The five numbers all differ, so two fields read in the wrong order would show.
    const auto move = std::get<RowMoveEvent>(
        event(R"({"type":"rowMove","id":3,"fromSection":0,"fromRow":5,"toSection":1,"toRow":2})"));
    EXPECT_EQ(move.view, 3U);
    EXPECT_EQ(move.fromSection, 0);
    EXPECT_EQ(move.fromRow, 5);
    EXPECT_EQ(move.toSection, 1);
    EXPECT_EQ(move.toRow, 2);
    EXPECT_EQ(std::get<AlertActionEvent>(event(R"({"type":"alertAction","id":9,"index":1})")).index,
              1);
    EXPECT_DOUBLE_EQ(std::get<ScrollEvent>(event(R"({"type":"scroll","id":3,"x":0,"y":120})")).y,
                     120);
    EXPECT_TRUE(std::get<AppearanceEvent>(event(R"({"type":"appearance","dark":true})")).dark);
    EXPECT_EQ(std::get<LanguageEvent>(event(R"({"type":"language","code":"de-DE"})")).code,
              "de-DE");
    EXPECT_DOUBLE_EQ(
        std::get<ViewportEvent>(event(R"({"type":"viewport","width":390,"height":844})")).width,
        390);
    EXPECT_TRUE(std::holds_alternative<ActiveEvent>(event(R"({"type":"active"})")));
    EXPECT_TRUE(std::holds_alternative<TapOutsideEvent>(event(R"({"type":"tapOutside"})")));
    EXPECT_EQ(std::get<PlayerReadyEvent>(event(R"({"type":"playerReady","id":12})")).view, 12U);
    EXPECT_TRUE(std::get<NotificationPermissionEvent>(
                    event(R"({"type":"notificationPermission","granted":true})"))
                    .granted);
    // "\x89PNG\r\n\x1a\n" + "x" in base64
    const auto image = std::get<ImageCapturedEvent>(
        event(R"({"type":"imageCaptured","request":5,"png":"iVBORw0KGgp4"})"));
    EXPECT_EQ(image.request, 5u);
    EXPECT_EQ(image.png, std::string("\x89PNG\r\n\x1a\nx"));
    // A missing ratio reads as 0. A ratio of 0 in the message itself is refused in the table
    // above, so 0 can only mean that none was sent.
    EXPECT_EQ(image.ratio, 0);
    EXPECT_TRUE(image.regions.empty());
    // Each key of regions becomes an id, kept as text, and its array is read as x, y, width,
    // height: [0,40.5,390,60] gives y 40.5 and height 60.
    const auto content = std::get<ImageCapturedEvent>(event(
        R"({"type":"imageCaptured","request":6,"png":"iVBORw0KGgp4","ratio":2,"regions":{"17":[0,40.5,390,60]}})"));
    EXPECT_EQ(content.ratio, 2);
    ASSERT_EQ(content.regions.size(), 1U);
    EXPECT_EQ(content.regions[0].id, "17");
    EXPECT_EQ(content.regions[0].y, 40.5);
    EXPECT_EQ(content.regions[0].height, 60);
}

TEST(InputEvent, ReadsABatchOfOnePageInOrderOrRefusesItWhole) {
    const auto batch = std::get<EventBatch>(parseEventBatch(
        R"({"page":"p-1","first":7,"events":[{"type":"tap","id":1},{"type":"tap","id":2}]})"));
    EXPECT_EQ(batch.page, "p-1");
    EXPECT_EQ(batch.first, 7u);
    // Event numbers run on from first: 7 with two events ends at 7 + 2 - 1 = 8.
    EXPECT_EQ(batch.last(), 8u);
    ASSERT_EQ(batch.events.size(), 2u);
    EXPECT_EQ(std::get<TapEvent>(batch.events[1]).view, 2u);

    // An event without the batch wrapper is taken as a batch of one. Its page is empty, whereas a
    // wrapped batch without a page is refused below.
    const auto lone = std::get<EventBatch>(parseEventBatch(R"({"type":"tap","id":5})"));
    EXPECT_TRUE(lone.page.empty());
    ASSERT_EQ(lone.events.size(), 1u);

    // In the last case the second event is the bad one; events count from first, so 3 + 1 gives
    // the 4 in the message. The good event before it is not returned, since the result holds only
    // the error.
    const BadEvent cases[] = {
        {R"({"first":1,"events":[{"type":"tap","id":1}]})", "needs a \"page\""},
        {R"({"page":"a b","first":1,"events":[{"type":"tap","id":1}]})", "needs a \"page\""},
        {R"({"page":"p","events":[{"type":"tap","id":1}]})", "needs \"first\""},
        {R"({"page":"p","first":0,"events":[{"type":"tap","id":1}]})", "needs \"first\""},
        {R"({"page":"p","first":1,"events":[]})", "non-empty \"events\""},
        {R"({"page":"p","first":1,"events":{}})", "non-empty \"events\""},
        {R"({"page":"p","first":3,"events":[{"type":"tap","id":1},{"type":"tap"}]})",
         "event 4: tap event: missing \"id\""},
    };
    for (const auto& c : cases) {
        const auto result = parseEventBatch(c.body);
        ASSERT_TRUE(std::holds_alternative<InputEventError>(result)) << c.body;
        EXPECT_NE(std::get<InputEventError>(result).message.find(c.message), std::string::npos)
            << c.body << " gave: " << std::get<InputEventError>(result).message;
    }
}

} // namespace
} // namespace quarvel::display
