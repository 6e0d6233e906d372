/*
 * Connects the application's window on the main thread with the pages the display server talks to.
 * Inward, event batches from server threads are queued to the run loop and applied to the key
 * window one by one. Outward, each turn of the run loop ends up in publishIfChanged(), which
 * publishes a new version when the window's records or the answered batches changed, while
 * sharing, links, notifications and captures go out as JSON commands. A capture is a round trip:
 * requestCapture() keeps the completion under a number, and finishCapture() runs it on the answer
 * or the timeout.
 */
#include "platform/display/WindowBridge.h"

#include "platform/display/DisplayServer.h"
#include "platform/display/WindowUpdate.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Overloaded.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/foundation/UserNotificationCenter.h"
#include "platform/graphics/ImageRendering.h"
#include "platform/ui/ActivityController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <atomic>
#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>
#include <utility>

namespace quarvel::display {
namespace {

using platform::Overloaded;

std::optional<ui::ViewId> viewIdFromText(const std::string& text) {
    ui::ViewId id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be the number: "12" gives 12, while "12a", an empty text and a number
    // too large for the type give nullopt.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return id;
}

// A PNG's pixel size stands in its header (IHDR) at bytes 16 to 23.
graphics::Size pngSize(const std::string& png, double scale) {
    // Too few bytes for the header, or a scale that cannot divide, gives an empty size.
    if (png.size() < 24 || scale <= 0) {
        return {};
    }
    const auto word = [&png](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // The bytes are big-endian: 00 00 02 58 gives 600, which at scale 2 is a size of 300.
            // Without the cast a byte from 0x80 up could turn negative and set the bits above it.
            value = (value << 8) | static_cast<unsigned char>(png[at + i]);
        }
        return static_cast<double>(value);
    };
    return {word(16) / scale, word(20) / scale};
}

platform::PropertyData bytesOf(const std::string& text) {
    return platform::PropertyData(text.begin(), text.end());
}

} // namespace

WindowBridge::WindowBridge(DisplayServer& server, Options options)
    : server_(server), options_(options), alive_(std::make_shared<bool>(true)) {
    // Tasks already queued can run after the bridge is gone; they hold this weak pointer and do
    // nothing once it has expired. The check is enough as long as the bridge is destroyed on the
    // thread that runs them.
    std::weak_ptr<bool> alive = alive_;
    // Server threads only queue the event; the window is touched on the main thread alone.
    // A whole batch is one task, and tasks run in the order they were queued.
    server_.setEventHandler([this, alive](EventBatch batch) {
        platform::RunLoop::main().async([this, alive, batch = std::move(batch)]() mutable {
            if (alive.lock()) {
                handle(std::move(batch));
            }
        });
    });
    platform::RunLoop::main().setTurnObserver([this] { publishIfChanged(); });
    graphics::ImageRendering::shared().setHandler(
        [this, alive](const graphics::ImageRequest& request, graphics::ImageCompletion done) {
            if (alive.lock()) {
                requestCapture(request, std::move(done));
            }
        });
    ui::ActivityController::setShareHandler([this](const std::vector<ui::ActivityItem>& items) {
        for (const auto& item : items) {
            nlohmann::json command = {{"command", "share"}};
            if (const auto* image = std::get_if<ui::ActivityImage>(&item)) {
                // The command is JSON text, which must be UTF-8; raw PNG bytes would make dump()
                // throw.
                command["png"] = platform::encodeBase64(bytesOf(image->png));
                command["fileName"] = "solution.png";
            } else {
                // An item that is no image must hold a string, or std::get throws.
                command["text"] = std::get<std::string>(item);
            }
            server_.sendCommand(command.dump());
        }
    });
    platform::UrlOpener::shared().setHandler([this](const std::string& url) {
        server_.sendCommand(nlohmann::json{{"command", "openUrl"}, {"url", url}}.dump());
    });
    auto& notifications = platform::UserNotificationCenter::current();
    notifications.setPermissionHandler([this] {
        server_.sendCommand(nlohmann::json{{"command", "requestNotificationPermission"}}.dump());
    });
    notifications.setDeliveryHandler([this](const platform::NotificationRequest& request) {
        server_.sendCommand(nlohmann::json{{"command", "showNotification"},
                                           {"title", request.title},
                                           {"body", request.body},
                                           {"sound", request.defaultSound}}
                                .dump());
    });
}

// The handlers sit in objects that outlive the bridge and capture this, so each one set in the
// constructor must be cleared here. A new handler there needs its counterpart here. The server is
// used too, so it must outlive the bridge.
WindowBridge::~WindowBridge() {
    server_.setEventHandler({});
    platform::RunLoop::main().setTurnObserver({});
    graphics::ImageRendering::shared().setHandler({});
    ui::ActivityController::setShareHandler({});
    platform::UrlOpener::shared().setHandler({});
    platform::UserNotificationCenter::current().setPermissionHandler({});
    platform::UserNotificationCenter::current().setDeliveryHandler({});
}

// Applies one event and tells whether it was taken. The key window is looked up for each event, so
// when one event of a batch changes it, the next goes to the new window. Events for a window give
// false when there is none; those for the screen, the application, captures or notifications work
// without one.
bool WindowBridge::handle(InputEvent event) {
    const auto window = ui::Window::key();
    const auto withWindow = [&window](auto&& action) { return window && action(*window); };
    return std::visit(
        Overloaded{
            [&](const TapEvent& e) {
                return withWindow([&](ui::Window& w) { return w.tap(e.view); });
            },
            [&](const SelectionEvent& e) {
                return withWindow(
                    [&](ui::Window& w) { return w.setSelection(e.view, e.location, e.length); });
            },
            [&](TextEvent& e) {
                // The event was passed by value, so its text can be moved out instead of copied.
                return withWindow(
                    [&](ui::Window& w) { return w.setText(e.view, std::move(e.text)); });
            },
            [&](const SearchEvent& e) {
                return withWindow([&](ui::Window& w) { return w.clickSearchButton(e.view); });
            },
            [&](const SegmentEvent& e) {
                return withWindow([&](ui::Window& w) { return w.selectSegment(e.view, e.index); });
            },
            [&](const SliderEvent& e) {
                return withWindow([&](ui::Window& w) { return w.setSliderValue(e.view, e.value); });
            },
            [&](const RowSelectEvent& e) {
                return withWindow(
                    [&](ui::Window& w) { return w.selectRow(e.view, e.section, e.row); });
            },
            [&](const RowDeleteEvent& e) {
                return withWindow(
                    [&](ui::Window& w) { return w.deleteRow(e.view, e.section, e.row); });
            },
            [&](const RowMoveEvent& e) {
                return withWindow([&](ui::Window& w) {
                    return w.moveRow(e.view, e.fromSection, e.fromRow, e.toSection, e.toRow);
                });
            },
            [&](const AlertActionEvent& e) {
                return withWindow([&](ui::Window& w) { return w.alertAction(e.view, e.index); });
            },
            [&](const ScrollEvent& e) {
                return withWindow([&](ui::Window& w) { return w.scroll(e.view, e.x, e.y); });
            },
            [&](const AppearanceEvent& e) {
                ui::Screen::main().setUserInterfaceStyle(e.dark ? ui::UserInterfaceStyle::Dark
                                                                : ui::UserInterfaceStyle::Light);
                return true;
            },
            [&](const LanguageEvent& e) {
                // With the option off, the language is left alone and the event counts as not
                // taken.
                return options_.followBrowserLanguage &&
                       platform::Strings::shared().setLanguage(e.code);
            },
            [&](const ViewportEvent& e) {
                ui::Screen::main().setSize({e.width, e.height});
                return true;
            },
            [&](ImageCapturedEvent& e) {
                // An answer nobody waits for any more still counts as taken; finishCapture()
                // ignores it.
                finishCapture(e.request, std::move(e));
                return true;
            },
            [&](const ActiveEvent&) {
                ui::Application::shared().didBecomeActive();
                return true;
            },
            [&](const TapOutsideEvent&) {
                return withWindow([](ui::Window& w) { return w.tapOutsidePresented(); });
            },
            [&](const PlayerReadyEvent& e) {
                return withWindow([&](ui::Window& w) { return w.playerReady(e.view); });
            },
            [&](const NotificationPermissionEvent& e) {
                platform::UserNotificationCenter::current().authorizationAnswered(e.granted);
                return true;
            },
        },
        event);
}

void WindowBridge::handle(EventBatch batch) {
    // The results are dropped: an event the window refused counts as answered like the others.
    for (auto& event : batch.events) {
        handle(std::move(event));
    }
    if (batch.page.empty()) {
        return;
    }
    // Removing the page's entry and adding it at the back keeps the list ordered by latest batch.
    // When a ninth page comes, the front one, silent for longest, is dropped.
    std::erase_if(answered_, [&batch](const auto& entry) { return entry.first == batch.page; });
    // last() is evaluated before the page name moves, since emplace_back gets only a reference to
    // it.
    answered_.emplace_back(std::move(batch.page), batch.last());
    constexpr std::size_t kKeptPages = 8;
    if (answered_.size() > kKeptPages) {
        answered_.erase(answered_.begin());
    }
    // Forces a publication even when the window looks the same, so the page learns that its batch
    // was handled.
    answeredChanged_ = true;
}

void WindowBridge::publishIfChanged() {
    const auto window = ui::Window::key();
    // Writes into the buffers of an earlier version when they are free; moving from spare_ leaves
    // it null until they are handed back.
    auto records = spare_ ? std::move(spare_) : std::make_shared<WindowRecords>();
    if (window) {
        writeWindowRecords(*window, *records);
    } else {
        records->clear();
    }
    // The version check lets the first call publish even if there is no window. When nothing
    // changed, the buffers go straight back to spare_.
    if (version_ > 0 && records_ && *records == *records_ && !answeredChanged_) {
        spare_ = std::move(records);
        return;
    }
    answeredChanged_ = false;
    ++version_;
    nlohmann::json answered = nlohmann::json::object();
    for (const auto& [page, sequence] : answered_) {
        answered[page] = sequence;
    }
    auto answeredText = answered.dump();
    // A page that shows the version before gets only the views that changed; the whole window
    // is written only for a page that connects or fell behind.
    auto patch = version_ > 1 && records_
                     ? windowUpdateJson(version_, answeredText, *records, records_.get())
                     : std::string();
    // From here records_ and the snapshot share the same records, which must not be written again
    // until the server's share is gone.
    auto previous = std::exchange(records_, records);
    // The snapshot function captures the version, the text and a share of the records but nothing
    // of the bridge, so it can run later while the main thread goes on.
    server_.publishSnapshot(
        [version = version_, answeredText = std::move(answeredText),
         records = std::shared_ptr<const WindowRecords>(std::move(records))] {
            return windowUpdateJson(version, answeredText, *records, nullptr);
        },
        std::move(patch));
    // The server let go of the window before unless a page is being sent it right now; then
    // its buffers serve the next turn. The fence orders that page's reads before our writes.
    if (previous && previous.use_count() == 1) {
        std::atomic_thread_fence(std::memory_order_acquire);
        spare_ = std::move(previous);
    }
}

void WindowBridge::requestCapture(const graphics::ImageRequest& target,
                                  graphics::ImageCompletion completion) {
    const auto view = viewIdFromText(target.targetId);
    if (!view) {
        // The failure is queued rather than reported at once, so the caller does not get its
        // completion before this call has returned.
        platform::RunLoop::main().async([completion = std::move(completion)] { completion({}); });
        return;
    }
    const std::uint64_t request = nextRequest_++;
    // Copied because the stored lambda runs after the target reference may be gone.
    const double scale = target.scale;
    // Stored before the command is sent, so that an answer finds its completion.
    captures_.emplace(request, [scale, completion = std::move(completion)](
                                   std::optional<ImageCapturedEvent> captured) {
        if (!captured) {
            completion(std::nullopt);
            return;
        }
        // The client says at which ratio it drew; an older one drew at the asked scale.
        const double ratio = captured->ratio > 0 ? captured->ratio : scale;
        graphics::Image image;
        // The size is in points, not pixels: an image 600 pixels wide drawn at ratio 2 is 300
        // wide.
        image.size = pngSize(captured->png, ratio);
        image.scale = ratio;
        image.mimeType = "image/png";
        image.bytes.assign(captured->png.begin(), captured->png.end());
        for (const auto& region : captured->regions) {
            image.regions.emplace(
                region.id, graphics::Rect::make(region.x, region.y, region.width, region.height));
        }
        completion(std::move(image));
    });
    nlohmann::json command = {
        {"command", "capture"}, {"request", request}, {"view", *view}, {"scale", scale}};
    // A content capture sends only the vertical stretch of the rectangle; its x and width are not
    // passed on. Ids to measure that are not plain numbers are left out, the others go as the text
    // they came in.
    if (target.content) {
        command["content"] = {{"top", target.rect.origin.y}, {"height", target.rect.size.height}};
        nlohmann::json measured = nlohmann::json::array();
        for (const auto& id : target.measuredIds) {
            if (viewIdFromText(id)) {
                measured.push_back(id);
            }
        }
        command["measure"] = std::move(measured);
    }
    server_.sendCommand(command.dump());
    // A browser that never answers (closed, or the view gone) must not leave the capture hanging.
    std::weak_ptr<bool> alive = alive_;
    // Runs for answered captures as well; by then the number is no longer in captures_ and
    // finishCapture() returns.
    platform::RunLoop::main().asyncAfter(options_.captureTimeoutSeconds, [this, alive, request] {
        if (alive.lock()) {
            finishCapture(request, std::nullopt);
        }
    });
}

void WindowBridge::finishCapture(std::uint64_t request,
                                 std::optional<ImageCapturedEvent> captured) {
    const auto found = captures_.find(request);
    if (found == captures_.end()) {
        return; // answered already, or timed out
    }
    // Taken out of the map before it is called, so it runs at most once, and a completion that
    // requests another capture can change captures_ without harm.
    auto completion = std::move(found->second);
    captures_.erase(found);
    completion(std::move(captured));
}

} // namespace quarvel::display
