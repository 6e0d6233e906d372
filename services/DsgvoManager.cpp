/*
 * Builds the two consent alerts and reads back the flags their buttons store. Each show method
 * makes its buttons through answer, which ties a flag, a value and a callback together, then hands
 * the finished alert to presentOnMain, which queues the presentation on the main run loop. Buttons
 * and queries use the same keys, so a stored answer is what the two queries report afterwards.
 */
#include "services/DsgvoManager.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Console.h"
#include "services/ConsentFlags.h"

#include <string>
#include <utility>

namespace quarvel::services {

namespace {

std::string text(std::string_view key) {
    return platform::Strings::shared().localized(key);
}

// An action that stores the answer before it calls back, so the callback sees the new flag.
ui::AlertAction answer(std::string_view titleKey, std::string_view flag, bool value,
                       std::function<void()> callback) {
    return ui::AlertAction{text(titleKey), ui::AlertActionStyle::Default,
                           [flag, value, callback = std::move(callback)] {
                               writeFlag(flag, value);
                               // Both show methods default their callbacks to empty, and calling
                               // an empty std::function would throw.
                               if (callback) {
                                   callback();
                               }
                           }};
}

// Presents over whatever the presenter shows already: the platform refuses a second
// presentation from one controller, and a refused consent alert would never be answered.
void presentOnMain(std::shared_ptr<ui::ViewController> presenter,
                   std::shared_ptr<ui::AlertController> alert) {
    platform::RunLoop::main().async([presenter = std::move(presenter), alert = std::move(alert)] {
        if (!presenter) {
            ui::consoleWarning("No controller to present the consent alert from");
            return;
        }
        auto top = presenter;
        // Follows the chain of presented controllers to its end: if A shows B and B shows C, the
        // alert is presented from C. The walk runs inside the queued task, so it sees what is
        // presented then, not what was at the time of the call.
        while (auto next = top->presentedViewController()) {
            top = std::move(next);
        }
        top->present(alert, true);
    });
}

} // namespace

void DsgvoManager::showDsgvoAlert(std::shared_ptr<ui::ViewController> presenter,
                                  std::function<void()> completion) {
    auto alert = std::make_shared<ui::AlertController>(text("dsgvoTitlePro"), text("dsgvoTextPro"));
    alert->addAction(answer("dsgvoAccept", isDsgvoAcceptedKey, true, std::move(completion)));
    presentOnMain(std::move(presenter), std::move(alert));
}

void DsgvoManager::showYoutubeDsgvoAlert(std::shared_ptr<ui::ViewController> presenter,
                                         std::function<void()> onAccept,
                                         std::function<void()> onDecline) {
    auto alert =
        std::make_shared<ui::AlertController>(text("dsgvoYoutubeTitle"), text("dsgvoYoutubeText"));
    alert->addAction(answer("dsgvoAccept", isYoutubeDsgvoAcceptedKey, true, std::move(onAccept)));
    // Declining writes false instead of leaving the flag alone, so it also withdraws an earlier
    // acceptance.
    alert->addAction(
        answer("dsgvoDecline", isYoutubeDsgvoAcceptedKey, false, std::move(onDecline)));
    presentOnMain(std::move(presenter), std::move(alert));
}

bool DsgvoManager::isDsgvoAccepted() {
    return readFlag(isDsgvoAcceptedKey);
}

bool DsgvoManager::isYoutubeDsgvoAccepted() {
    return readFlag(isYoutubeDsgvoAcceptedKey);
}

} // namespace quarvel::services
