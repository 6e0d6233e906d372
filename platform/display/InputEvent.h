#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quarvel::display {

// Input events the browser posts. View ids are the ids of the window snapshot.
struct TapEvent {
    std::uint64_t view;
};
struct SelectionEvent { // a text field's selection, in UTF-16 offsets
    std::uint64_t view;
    std::int64_t location;
    std::int64_t length;
};
struct TextEvent { // a search bar's text, typed on the physical keyboard
    std::uint64_t view;
    std::string text;
};
struct SearchEvent { // a search bar's search (return) key, pressed on the physical keyboard
    std::uint64_t view;
};
struct SegmentEvent {
    std::uint64_t view;
    std::int64_t index;
};
struct SliderEvent {
    std::uint64_t view;
    double value;
};
struct RowSelectEvent {
    std::uint64_t view;
    std::int64_t section;
    std::int64_t row;
};
// A row deleted with its delete button while its table is editing.
struct RowDeleteEvent {
    std::uint64_t view;
    std::int64_t section;
    std::int64_t row;
};
// A row moved with its move buttons while its table is editing.
struct RowMoveEvent {
    std::uint64_t view;
    std::int64_t fromSection;
    std::int64_t fromRow;
    std::int64_t toSection;
    std::int64_t toRow;
};
struct AlertActionEvent {
    std::uint64_t view;
    std::int64_t index;
};
struct ScrollEvent {
    std::uint64_t view;
    double x;
    double y;
};
struct AppearanceEvent {
    bool dark;
};
struct LanguageEvent {
    std::string code;
};
struct ViewportEvent {
    double width;
    double height;
};
// The page became visible or took the focus: the app becomes active.
struct ActiveEvent {};
// A tap beside the top-most presented popover.
struct TapOutsideEvent {};
// The user's answer to the browser's notification permission prompt.
struct NotificationPermissionEvent {
    bool granted;
};
// The embedded video player of a view has loaded and can play.
struct PlayerReadyEvent {
    std::uint64_t view;
};
// Where a measured view lies in a captured content, in CSS pixels.
struct ImageRegion {
    std::string id;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
struct ImageCapturedEvent {
    std::uint64_t request = 0;
    std::string png;  // decoded bytes
    double ratio = 0; // image pixels per CSS pixel; 0 when the client did not say
    std::vector<ImageRegion> regions = {};
};

using InputEvent =
    std::variant<TapEvent, SelectionEvent, TextEvent, SegmentEvent, SliderEvent, RowSelectEvent,
                 AlertActionEvent, ScrollEvent, AppearanceEvent, LanguageEvent, ViewportEvent,
                 ImageCapturedEvent, ActiveEvent, NotificationPermissionEvent, PlayerReadyEvent,
                 TapOutsideEvent, RowDeleteEvent, RowMoveEvent, SearchEvent>;

struct InputEventError {
    std::string message;
};

// Parses one posted JSON event: {"type": "...", ...}. Anything malformed, unknown or out of range
// is an error with a message for the 400 answer, so it never reaches a screen.
std::variant<InputEvent, InputEventError> parseInputEvent(std::string_view body);

// Events of one page in the order the person made them. A page numbers its events from 1; a
// batch carries the number of its first event. A lone event (another client) has no page.
struct EventBatch {
    std::string page;
    std::uint64_t first = 0;
    std::vector<InputEvent> events;

    std::uint64_t last() const { return events.empty() ? first : first + events.size() - 1; }
};

// Parses a posted body: {"page": "...", "first": n, "events": [event, ...]} or one lone event.
// One bad event refuses the whole batch, so a batch is applied entirely or not at all.
std::variant<EventBatch, InputEventError> parseEventBatch(std::string_view body);

} // namespace quarvel::display
