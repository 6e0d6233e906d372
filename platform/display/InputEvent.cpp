/*
 * Turns the JSON text a client posts into typed input events, or into one message that says what
 * was wrong with it. The two parse functions at the end parse the text without exceptions, and
 * each event object then goes through readEvent, which looks up its "type" in a table of reader
 * functions. A reader pulls its fields through a Members object, which records the first problem
 * instead of stopping, so readEvent must ask for that error before it uses the event. A batch is
 * an envelope around the same per-event path, and its first bad event ends it.
 */
#include "platform/display/InputEvent.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace quarvel::display {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxImageBytes = 32u * 1024u * 1024u;
constexpr std::size_t kMaxRegions = 100'000;
// Also bounds a selection's location and length, so their sum stays at or below 2,000,000 and
// cannot overflow.
constexpr std::int64_t kMaxIndex = 1'000'000;
constexpr double kMaxCoordinate = 1e7;

// Reads members of one event object; the first problem is kept and reported.
class Members {
public:
    // Keeps a reference to the object, not a copy, so the JSON document must outlive this reader.
    explicit Members(const json& object) : object_(object) {}

    std::uint64_t viewId() {
        const json* member = find("id");
        // The parser stores a whole number without a minus sign as unsigned, so -1, 1.0 and "1"
        // all fail this test and are refused.
        if (member && member->is_number_unsigned()) {
            return member->get<std::uint64_t>();
        }
        if (member) {
            fail("\"id\" must be a view id (a whole number of 0 or more)");
        }
        return 0;
    }

    // Both bounds are inclusive. On a problem the returned value is a placeholder or the
    // out-of-range number itself, which is harmless only because the recorded error makes
    // readEvent drop the event.
    std::int64_t integer(const char* name, std::int64_t min, std::int64_t max) {
        const json* member = find(name);
        if (!member) {
            return 0;
        }
        // A number written with a fraction or exponent is held as floating point, so 3.0 is
        // refused although its value is whole.
        if (!member->is_number_integer()) {
            fail(std::string("\"") + name + "\" must be a whole number");
            return 0;
        }
        const auto value = member->get<std::int64_t>();
        if (value < min || value > max) {
            fail(std::string("\"") + name + "\" is out of range");
        }
        return value;
    }

    double number(const char* name, double min, double max) {
        const json* member = find(name);
        if (!member) {
            return 0;
        }
        // Whole numbers pass too: a slider value of 5 is read as 5.0.
        if (!member->is_number()) {
            fail(std::string("\"") + name + "\" must be a number");
            return 0;
        }
        const auto value = member->get<double>();
        if (!std::isfinite(value) || value < min || value > max) {
            fail(std::string("\"") + name + "\" is out of range");
        }
        return value;
    }

    bool boolean(const char* name) {
        const json* member = find(name);
        if (member && !member->is_boolean()) {
            fail(std::string("\"") + name + "\" must be true or false");
            return false;
        }
        return member && member->get<bool>();
    }

    // The limit counts UTF-8 bytes, not characters: a 1000-byte limit admits 500 letters of two
    // bytes each.
    std::string text(const char* name, std::size_t maxLength) {
        const json* member = find(name);
        if (!member) {
            return {};
        }
        if (!member->is_string()) {
            fail(std::string("\"") + name + "\" must be a text");
            return {};
        }
        auto value = member->get<std::string>();
        if (value.size() > maxLength) {
            fail(std::string("\"") + name + "\" is too long");
        }
        return value;
    }

    // Lets a reader ask for an optional member without recording an error, which find() does when
    // the member is absent.
    bool has(const char* name) const { return object_.contains(name); }

    // An object of view ids to [x, y, width, height]; none when absent.
    std::vector<ImageRegion> regions(const char* name, std::size_t maxCount) {
        std::vector<ImageRegion> result;
        if (!has(name)) {
            return result;
        }
        const json& member = *find(name);
        // The size is checked before the loop, so an oversized object is refused without copying a
        // single rectangle.
        if (!member.is_object() || member.size() > maxCount) {
            fail(std::string("\"") + name + "\" must be an object of at most " +
                 std::to_string(maxCount) + " rectangles");
            return result;
        }
        for (const auto& [id, rect] : member.items()) {
            // The order of the tests matters: the array type and the length of 4 are settled
            // before the elements are visited, and each element must be a number before it is read
            // as a double.
            const bool valid = id.size() <= 32 && rect.is_array() && rect.size() == 4 &&
                               std::all_of(rect.begin(), rect.end(), [](const json& value) {
                                   return value.is_number() && std::isfinite(value.get<double>()) &&
                                          std::abs(value.get<double>()) <= kMaxCoordinate;
                               });
            // Indexing rect is reached only when valid is true, so elements 2 and 3 exist and are
            // numbers. A width or height of 0 is accepted, while x and y may be negative.
            if (!valid || rect[2].get<double>() < 0 || rect[3].get<double>() < 0) {
                fail(std::string("\"") + name + "\" must map view ids to [x, y, width, height]");
                return {};
            }
            result.push_back({id, rect[0].get<double>(), rect[1].get<double>(),
                              rect[2].get<double>(), rect[3].get<double>()});
        }
        return result;
    }

    const std::optional<std::string>& error() const { return error_; }

private:
    // Records an error when the member is missing, which makes each member read through a getter
    // required. The returned pointer points into the document and is null only in that case.
    const json* find(const char* name) {
        const auto it = object_.find(name);
        if (it == object_.end()) {
            fail(std::string("missing \"") + name + "\"");
            return nullptr;
        }
        return &*it;
    }
    void fail(std::string message) {
        // Getters carry on after a failure, so later problems must not replace the first. The
        // readers' braced initialisers run left to right, so the message names the first bad
        // member in the order listed there.
        if (!error_) {
            error_ = std::move(message);
        }
    }

    const json& object_;
    std::optional<std::string> error_;
};

// Collects 6 bits per character and emits a byte whenever 8 are ready. For "TWE=" the values are
// 19, 22 and 4: after W there are 12 bits, giving 77 ('M') with 4 left; after E there are 10,
// giving 97 ('a'), and the last 2 padding bits are dropped. Whitespace, or a '=' before the end,
// yields no result.
std::optional<std::string> decodeBase64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    while (!text.empty() && text.back() == '=') {
        text.remove_suffix(1);
    }
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const int v = value(c);
        if (v < 0) {
            return std::nullopt;
        }
        // Bytes already emitted stay in the upper bits and eventually shift out, which is well
        // defined for an unsigned type. At most 12 bits are pending at once, so the mask below
        // picks the right byte.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFFu));
        }
    }
    return out;
}

using Reader = std::function<InputEvent(Members&)>;

// Maps each accepted "type" to the function that builds its event. The table is built once, on
// first use, and is not changed afterwards. A new event type needs an entry here as well as a
// place in the InputEvent variant.
const std::map<std::string, Reader, std::less<>>& readers() {
    static const std::map<std::string, Reader, std::less<>> table = {
        {"tap", [](Members& m) -> InputEvent { return TapEvent{m.viewId()}; }},
        {"selection",
         [](Members& m) -> InputEvent {
             return SelectionEvent{m.viewId(), m.integer("location", 0, kMaxIndex),
                                   m.integer("length", 0, kMaxIndex)};
         }},
        {"text",
         [](Members& m) -> InputEvent {
             return TextEvent{m.viewId(), m.text("text", 1000)};
         }},
        {"search", [](Members& m) -> InputEvent { return SearchEvent{m.viewId()}; }},
        {"segment",
         [](Members& m) -> InputEvent {
             return SegmentEvent{m.viewId(), m.integer("index", -1, kMaxIndex)};
         }},
        {"slider",
         [](Members& m) -> InputEvent {
             return SliderEvent{m.viewId(), m.number("value", -kMaxCoordinate, kMaxCoordinate)};
         }},
        {"rowSelect",
         [](Members& m) -> InputEvent {
             return RowSelectEvent{m.viewId(), m.integer("section", 0, kMaxIndex),
                                   m.integer("row", 0, kMaxIndex)};
         }},
        {"rowDelete",
         [](Members& m) -> InputEvent {
             return RowDeleteEvent{m.viewId(), m.integer("section", 0, kMaxIndex),
                                   m.integer("row", 0, kMaxIndex)};
         }},
        {"rowMove",
         [](Members& m) -> InputEvent {
             return RowMoveEvent{m.viewId(), m.integer("fromSection", 0, kMaxIndex),
                                 m.integer("fromRow", 0, kMaxIndex),
                                 m.integer("toSection", 0, kMaxIndex),
                                 m.integer("toRow", 0, kMaxIndex)};
         }},
        {"alertAction",
         [](Members& m) -> InputEvent {
             return AlertActionEvent{m.viewId(), m.integer("index", 0, 64)};
         }},
        {"scroll",
         [](Members& m) -> InputEvent {
             return ScrollEvent{m.viewId(), m.number("x", -kMaxCoordinate, kMaxCoordinate),
                                m.number("y", -kMaxCoordinate, kMaxCoordinate)};
         }},
        {"appearance", [](Members& m) -> InputEvent { return AppearanceEvent{m.boolean("dark")}; }},
        {"language", [](Members& m) -> InputEvent { return LanguageEvent{m.text("code", 35)}; }},
        {"viewport",
         [](Members& m) -> InputEvent {
             return ViewportEvent{m.number("width", 1, 100000), m.number("height", 1, 100000)};
         }},
        {"active", [](Members&) -> InputEvent { return ActiveEvent{}; }},
        {"tapOutside", [](Members&) -> InputEvent { return TapOutsideEvent{}; }},
        {"playerReady", [](Members& m) -> InputEvent { return PlayerReadyEvent{m.viewId()}; }},
        {"notificationPermission",
         [](Members& m) -> InputEvent {
             return NotificationPermissionEvent{m.boolean("granted")};
         }},
        {"imageCaptured",
         [](Members& m) -> InputEvent {
             ImageCapturedEvent event;
             // The lower bound of 0 means an accepted value keeps its meaning in the cast to
             // unsigned.
             event.request = static_cast<std::uint64_t>(m.integer("request", 0, INT64_MAX));
             // The limit applies to the base64 text, which is 4/3 the size of the image.
             // 33,554,432 bytes encode to 44,739,244 characters; the formula gives 44,739,246, so
             // the added 4 covers the rounding and padding. The field holds this text until
             // readEvent replaces it with the decoded bytes.
             event.png = m.text("png", kMaxImageBytes * 4 / 3 + 4);
             // The ratio is optional: without it the field stays 0, a value outside the accepted
             // range of 0.1 to 16, so the two cases cannot be confused.
             if (m.has("ratio")) {
                 event.ratio = m.number("ratio", 0.1, 16);
             }
             event.regions = m.regions("regions", kMaxRegions);
             return event;
         }},
    };
    return table;
}

} // namespace

namespace {

constexpr std::size_t kMaxBatchEvents = 10'000;
constexpr std::size_t kMaxPageIdLength = 64;

// Shared by lone events and batch items. Members that the chosen reader does not ask for are
// ignored, not reported.
std::variant<InputEvent, InputEventError> readEvent(const json& document) {
    if (!document.is_object()) {
        return InputEventError{"the event must be a JSON object"};
    }
    const auto type = document.find("type");
    if (type == document.end() || !type->is_string()) {
        return InputEventError{"the event needs a \"type\" text"};
    }
    const auto& table = readers();
    const auto reader = table.find(type->get_ref<const std::string&>());
    if (reader == table.end()) {
        return InputEventError{"unknown event type \"" + type->get<std::string>() + "\""};
    }
    Members members(document);
    InputEvent event = reader->second(members);
    // Must come before any use of the event, since a failed read leaves placeholders in it. It
    // also lets a missing "png" be reported as missing and not as bad base64.
    if (members.error()) {
        return InputEventError{type->get<std::string>() + " event: " + *members.error()};
    }
    if (auto* image = std::get_if<ImageCapturedEvent>(&event)) {
        auto bytes = decodeBase64(image->png);
        static constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
        // Only the 8 signature bytes are compared; the rest of the image is not examined here.
        if (!bytes || !std::string_view(*bytes).starts_with(kPngSignature)) {
            return InputEventError{"imageCaptured event: \"png\" must be a base64 PNG image"};
        }
        image->png = std::move(*bytes);
    }
    return event;
}

// Accepts 1 to 64 characters. The explicit ASCII ranges keep the result independent of the locale.
bool isPageId(const json& page) {
    if (!page.is_string()) {
        return false;
    }
    const auto& text = page.get_ref<const std::string&>();
    if (text.empty() || text.size() > kMaxPageIdLength) {
        return false;
    }
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::variant<EventBatch, InputEventError> readBatch(const json& document) {
    const auto page = document.find("page");
    const auto first = document.find("first");
    const auto events = document.find("events");
    if (page == document.end() || !isPageId(*page)) {
        return InputEventError{"a batch needs a \"page\" id (letters, digits, - or _)"};
    }
    // 2^53 is the end of the range in which a JavaScript number holds each whole number exactly.
    // With at most 10,000 events per batch, it also keeps EventBatch::last() far from overflowing.
    if (first == document.end() || !first->is_number_unsigned() ||
        first->get<std::uint64_t>() == 0 ||
        first->get<std::uint64_t>() > (std::uint64_t{1} << 53)) {
        return InputEventError{
            "a batch needs \"first\", the number of its first event (1 or more)"};
    }
    if (events == document.end() || !events->is_array() || events->empty()) {
        return InputEventError{"a batch needs a non-empty \"events\" list"};
    }
    if (events->size() > kMaxBatchEvents) {
        return InputEventError{"a batch holds at most " + std::to_string(kMaxBatchEvents) +
                               " events"};
    }
    EventBatch batch{page->get<std::string>(), first->get<std::uint64_t>(), {}};
    batch.events.reserve(events->size());
    for (const auto& item : *events) {
        auto event = readEvent(item);
        if (auto* error = std::get_if<InputEventError>(&event)) {
            // The number of events read so far gives the position of the bad one: with "first" 41
            // and two events already read, the message starts with "event 43: ".
            error->message = "event " + std::to_string(batch.first + batch.events.size()) + ": " +
                             error->message;
            return *error;
        }
        // Moved, not copied, because a captured image can carry many megabytes.
        batch.events.push_back(std::move(std::get<InputEvent>(event)));
    }
    return batch;
}

} // namespace

std::variant<InputEvent, InputEventError> parseInputEvent(std::string_view body) {
    // With exceptions off, malformed text, including an empty body, gives a discarded value, which
    // has to be tested before anything else is read from it.
    const json document = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        return InputEventError{"the event is not valid JSON"};
    }
    return readEvent(document);
}

std::variant<EventBatch, InputEventError> parseEventBatch(std::string_view body) {
    const json document = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        return InputEventError{"the event is not valid JSON"};
    }
    // The presence of "events" alone selects the batch form, even if the object has a "type" too.
    // Other valid JSON, such as a top-level array, goes to readEvent, which refuses what is not an
    // object.
    if (document.is_object() && document.contains("events")) {
        return readBatch(document);
    }
    auto event = readEvent(document);
    if (auto* error = std::get_if<InputEventError>(&event)) {
        return *error;
    }
    // The page stays empty and first stays 0. readBatch refuses both values, so a caller can tell
    // a lone event from a numbered batch; last() is then 0 + 1 - 1 = 0.
    EventBatch lone;
    lone.events.push_back(std::move(std::get<InputEvent>(event)));
    return lone;
}

} // namespace quarvel::display
