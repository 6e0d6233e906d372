/*
 * Builds an alert's labels and buttons from its texts and actions, and lets one choice through.
 * loadView, setMessage and an accepted addAction end in rebuildContent, which recreates the
 * subviews once a view is loaded. A button's tap leads to performAction, which dismisses a
 * presented alert and runs the action's handler afterwards, or runs it at once if nothing presents
 * the alert. AlertView separately writes the same texts and actions as properties for the display.
 */
#include "platform/ui/AlertController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Console.h"
#include "platform/ui/Label.h"
#include "platform/ui/PropertyWriter.h"

#include <algorithm>

namespace quarvel::ui {

const char* alertControllerStyleName(AlertControllerStyle style) {
    return style == AlertControllerStyle::ActionSheet ? "actionSheet" : "alert";
}

const char* alertActionStyleName(AlertActionStyle style) {
    switch (style) {
    case AlertActionStyle::Default:
        return "default";
    case AlertActionStyle::Cancel:
        return "cancel";
    case AlertActionStyle::Destructive:
        return "destructive";
    }
    return "default";
}

void AlertView::serializeProperties(PropertyWriter& writer) const {
    RoleView::serializeProperties(writer);
    auto controller = controller_.lock();
    if (!controller) {
        return;
    }
    writer.optionalText("title", controller->title());
    writer.optionalText("message", controller->message());
    writer.text("preferredStyle", alertControllerStyleName(controller->preferredStyle()));
    writer.beginArray("actions");
    for (const auto& action : controller->actions()) {
        writer.beginObject("");
        writer.text("title", action.title);
        writer.text("style", alertActionStyleName(action.style));
        writer.flag("enabled", action.enabled);
        writer.endObject();
    }
    writer.endArray();
}

AlertController::AlertController(std::optional<std::string> title,
                                 std::optional<std::string> message, AlertControllerStyle style)
    : message_(std::move(message)), style_(style) {
    setTitle(std::move(title));
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

void AlertController::setMessage(std::optional<std::string> message) {
    message_ = std::move(message);
    rebuildContent();
}

bool AlertController::addAction(AlertAction action) {
    if (action.style == AlertActionStyle::Cancel &&
        std::any_of(actions_.begin(), actions_.end(), [](const AlertAction& existing) {
            return existing.style == AlertActionStyle::Cancel;
        })) {
        consoleWarning("An alert can only have one action of the cancel style; ignoring \"" +
                       action.title + "\"");
        return false;
    }
    actions_.push_back(std::move(action));
    rebuildContent();
    return true;
}

void AlertController::loadView() {
    setView(std::make_shared<AlertView>(
        std::static_pointer_cast<AlertController>(weak_from_this().lock())));
    // Must follow setView: rebuildContent does nothing without a loaded view, so texts and actions
    // given earlier first appear here.
    rebuildContent();
}

void AlertController::rebuildContent() {
    auto view = viewIfLoaded();
    if (!view) {
        return;
    }
    // Emptied from the back until none is left, since each removal changes the list being walked.
    while (!view->subviews().empty()) {
        view->subviews().back()->removeFromSuperview();
    }
    // Pointers avoid copying the strings and fix the order: title before message, each left out
    // when absent.
    const std::optional<std::string>* texts[] = {&title(), &message_};
    for (const auto* text : texts) {
        if (*text) {
            auto label = std::make_shared<Label>();
            label->setText(**text);
            label->setNumberOfLines(0);
            label->setTextAlignment(TextAlignment::Center);
            view->addSubview(label);
        }
    }
    for (std::size_t index = 0; index < actions_.size(); ++index) {
        auto button = std::make_shared<Button>();
        button->setTitle(actions_[index].title);
        button->setEnabled(actions_[index].enabled);
        button->setAccessibilityIdentifier(alertActionStyleName(actions_[index].style));
        std::weak_ptr<ViewController> self = weak_from_this();
        // The index stays right because actions_ only ever grows at its end, and the weak pointer
        // keeps a button from holding its own alert alive.
        button->addAction(ControlEvent::TouchUpInside, [self, index](Control&) {
            if (auto alert = std::static_pointer_cast<AlertController>(self.lock())) {
                alert->performAction(static_cast<std::int64_t>(index));
            }
        });
        view->addSubview(button);
    }
}

bool AlertController::performAction(std::int64_t index) {
    if (chosen_ || index < 0 || index >= static_cast<std::int64_t>(actions_.size())) {
        return false;
    }
    const auto& action = actions_[static_cast<std::size_t>(index)];
    if (!action.enabled) {
        return false;
    }
    // Copied, because the handler may be needed after this call and the action reference would not
    // survive a change to actions_.
    auto handler = action.handler;
    if (!presentingViewController()) {
        // Set before the handler runs, so a handler that calls performAction again is refused.
        chosen_ = true;
        if (handler) {
            handler();
        }
        return true;
    }
    // If the dismissal is refused, chosen_ stays false and the action can be chosen again.
    if (!dismiss(true, [handler = std::move(handler)] {
            if (handler) {
                handler();
            }
        })) {
        return false;
    }
    chosen_ = true;
    return true;
}

} // namespace quarvel::ui
