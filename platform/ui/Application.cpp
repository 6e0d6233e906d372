/*
 * Provides the one shared application object, which announces activation and opens links. Links
 * are opened on the main thread: directly when already there, otherwise through the main run loop.
 */
#include "platform/ui/Application.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlOpener.h"

namespace quarvel::ui {

Application& Application::shared() {
    static Application application;
    return application;
}

void Application::didBecomeActive() {
    platform::NotificationCenter::shared().post(kDidBecomeActiveNotification);
}

bool Application::canOpenUrl(std::string_view url) const {
    return platform::UrlOpener::canOpen(url);
}

void Application::open(std::string url) {
    auto& loop = platform::RunLoop::main();
    if (loop.isMainThread()) {
        platform::UrlOpener::shared().open(url);
        return;
    }
    // The task takes its own string, since it can run after this call has returned.
    loop.async([url = std::move(url)] { platform::UrlOpener::shared().open(url); });
}

} // namespace quarvel::ui
