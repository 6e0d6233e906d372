/*
 * Shares a list of images and texts through one process-wide handler, as soon as its sheet has
 * appeared. viewDidAppear queues a task on the main run loop; the task calls the handler,
 * dismisses the sheet and then reports the outcome to the completion. ActivitySheetView only
 * describes the items for the display, giving an image's byte count in place of its bytes.
 */
#include "platform/ui/ActivityController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Console.h"
#include "platform/ui/PropertyWriter.h"
#include "platform/ui/RoleView.h"

namespace quarvel::ui {

namespace {

// A single handler serves every controller; being a function-local static, it is built on first
// use and starts empty.
ActivityController::ShareHandler& shareHandler() {
    static ActivityController::ShareHandler handler;
    return handler;
}

class ActivitySheetView : public RoleView {
public:
    explicit ActivitySheetView(std::weak_ptr<ActivityController> controller)
        : RoleView("activitySheet"), controller_(std::move(controller)) {}

    void serializeProperties(PropertyWriter& writer) const override {
        RoleView::serializeProperties(writer);
        // Once the controller is gone, only the base properties are written.
        auto controller = controller_.lock();
        if (!controller) {
            return;
        }
        // The bytes travel with the share command, not with every snapshot.
        writer.beginArray("items");
        for (const auto& item : controller->items()) {
            writer.beginObject("");
            if (const auto* image = std::get_if<ActivityImage>(&item)) {
                writer.text("type", "image");
                writer.integer("bytes", static_cast<std::int64_t>(image->png.size()));
            } else {
                writer.text("type", "text");
                writer.text("text", std::get<std::string>(item));
            }
            writer.endObject();
        }
        writer.endArray();
    }

private:
    std::weak_ptr<ActivityController> controller_;
};

} // namespace

ActivityController::ActivityController(std::vector<ActivityItem> items) : items_(std::move(items)) {
    if (Screen::main().userInterfaceIdiom() == UserInterfaceIdiom::Pad) {
        setModalPresentationStyle(ModalPresentationStyle::Popover);
    }
}

void ActivityController::setShareHandler(ShareHandler handler) {
    shareHandler() = std::move(handler);
}

void ActivityController::loadView() {
    setView(std::make_shared<ActivitySheetView>(
        std::static_pointer_cast<ActivityController>(weak_from_this().lock())));
}

void ActivityController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (shared_) {
        return;
    }
    // Set before the task is queued, so a second appearance does not share the items again.
    shared_ = true;
    // The presentation finishes first; then the sheet can go.
    std::weak_ptr<ViewController> self = weak_from_this();
    platform::RunLoop::main().async([self, animated] {
        auto sheet = std::static_pointer_cast<ActivityController>(self.lock());
        if (!sheet) {
            return;
        }
        // Read once before the handler runs, so the completion reports this value even if the
        // handler is replaced meanwhile.
        const bool completed = static_cast<bool>(shareHandler());
        if (completed) {
            shareHandler()(sheet->items_);
        } else {
            consoleWarning("No share handler: nothing was shared");
        }
        // Holding sheet strongly keeps the controller and its completion_ alive until the
        // dismissal has reported.
        sheet->dismiss(animated, [sheet, completed] {
            if (sheet->completion_) {
                sheet->completion_(completed);
            }
        });
    });
}

} // namespace quarvel::ui
