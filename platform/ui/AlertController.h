#pragma once

#include "platform/ui/RoleView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::ui {

enum class AlertControllerStyle { Alert, ActionSheet };
enum class AlertActionStyle { Default, Cancel, Destructive };

struct AlertAction {
    std::string title;
    AlertActionStyle style = AlertActionStyle::Default;
    std::function<void()> handler; // may be empty
    bool enabled = true;
};

const char* alertControllerStyleName(AlertControllerStyle);
const char* alertActionStyleName(AlertActionStyle);

class AlertController;

// The alert's own view: title and message labels and one button per action.
class AlertView : public RoleView {
public:
    explicit AlertView(std::weak_ptr<AlertController> controller)
        : RoleView("alert"), controller_(std::move(controller)) {}
    std::shared_ptr<AlertController> controller() const { return controller_.lock(); }
    void serializeProperties(PropertyWriter& writer) const override;

private:
    std::weak_ptr<AlertController> controller_;
};

// An alert or action sheet. Choosing an action dismisses the alert and then runs the action's
// handler (on the main run loop), as the platform does; only the first choice counts.
class AlertController : public ViewController {
public:
    AlertController(std::optional<std::string> title, std::optional<std::string> message,
                    AlertControllerStyle style = AlertControllerStyle::Alert);

    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message);
    AlertControllerStyle preferredStyle() const { return style_; }
    const std::vector<AlertAction>& actions() const { return actions_; }
    // Refused (false, with a console line) for a second cancel action, which the platform
    // does not allow.
    bool addAction(AlertAction action);

    // A user's choice of the action at index (tests and the display). False for an index out
    // of range, a disabled action, or once an action was chosen.
    bool performAction(std::int64_t index);

    void loadView() override;

private:
    void rebuildContent();

    std::optional<std::string> message_;
    AlertControllerStyle style_;
    std::vector<AlertAction> actions_;
    bool chosen_ = false;
};

} // namespace quarvel::ui
