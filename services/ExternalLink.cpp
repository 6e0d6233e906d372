/*
 * Checks a link with UrlOpener before queueing it for the application to open; the task holds its
 * own string because the view's characters may be gone when it runs.
 */
#include "services/ExternalLink.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/Application.h"

#include <string>

namespace quarvel::services {

bool isOpenableConfigLink(std::string_view text) {
    return platform::UrlOpener::isHttpsLink(text);
}

void openExternalLink(std::string_view text) {
    if (!isOpenableConfigLink(text)) {
        return;
    }
    platform::RunLoop::main().async(
        [link = std::string(text)] { ui::Application::shared().open(link); });
}

} // namespace quarvel::services
