/*
 * Probes the network for a screen and opens the store rating link, both driven by settings that
 * other code may replace at run time. One mutex guards these settings, and readers take a copy
 * under the lock and work on that copy after releasing it. A probe answer is passed to the main
 * run loop before it touches the screen or a callback.
 */
#include "presentation/Connectivity.h"

#include "platform/foundation/Analytics.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "presentation/ScreenUtilities.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <variant>

namespace quarvel {
namespace {

struct Settings {
    std::mutex mutex;
    std::string probeUrl = kDefaultConnectivityProbeUrl;
    CurrentAppRatingSource ratingSource;
};

Settings& settings() {
    static Settings instance;
    return instance;
}

// Being static, the client outlives the call that starts a request, which returns before the
// answer arrives.
platform::HttpClient& probeClient() {
    static platform::HttpClient client(
        platform::HttpOptions{std::chrono::milliseconds(10'000), 64 * 1024});
    return client;
}

std::string noInternetTitle() {
    return platform::Strings::shared().localized("noInternet");
}

} // namespace

std::string connectivityProbeUrl() {
    // The returned string is copied before the lock is released, so a concurrent setter cannot
    // change it under the caller.
    std::scoped_lock lock(settings().mutex);
    return settings().probeUrl;
}

void setConnectivityProbeUrl(std::string url) {
    std::scoped_lock lock(settings().mutex);
    settings().probeUrl = std::move(url);
}

void checkInternetConnection(ui::ViewController& screen,
                             std::function<void(const platform::HttpResponse&)> onSuccess,
                             std::function<void()> onFailure) {
    // The pending request must not keep the screen alive. The screen has to be owned by a
    // shared_ptr: otherwise this pointer is empty and neither callback ever runs.
    std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
    // The lambda is mutable so that its captures can be moved into the inner one; in a const
    // lambda std::move would copy them.
    probeClient().getAsync(connectivityProbeUrl(), [weakScreen, onSuccess = std::move(onSuccess),
                                                    onFailure = std::move(onFailure)](
                                                       platform::HttpResult result) mutable {
        platform::RunLoop::main().async([weakScreen, result = std::move(result),
                                         onSuccess = std::move(onSuccess),
                                         onFailure = std::move(onFailure)] {
            // Holding the locked pointer keeps the screen alive while the callback or the alert
            // uses it.
            const auto presenter = weakScreen.lock();
            if (!presenter) {
                return;
            }
            if (const auto* response = std::get_if<platform::HttpResponse>(&result)) {
                if (onSuccess) {
                    onSuccess(*response);
                }
                return;
            }
            std::vector<ui::AlertAction> actions;
            if (onFailure) {
                actions.push_back(
                    ui::AlertAction{"OK", ui::AlertActionStyle::Default, onFailure, true});
            }
            showAlert(*presenter, noInternetTitle(), std::nullopt, std::move(actions));
        });
    });
}

void setCurrentAppRatingSource(CurrentAppRatingSource source) {
    std::scoped_lock lock(settings().mutex);
    settings().ratingSource = std::move(source);
}

bool openStoreRatingPage(ui::ViewController& screen) {
    CurrentAppRatingSource source;
    {
        // Only the copy is made under the lock. The source is foreign code, and if it called one
        // of the setters here while the lock was held, the non-recursive mutex would deadlock.
        std::scoped_lock lock(settings().mutex);
        source = settings().ratingSource;
    }
    // An uninstalled source counts as a missing record and leads to the same alert.
    const auto record = source ? source() : std::nullopt;
    if (!record) {
        showAlert(screen, noInternetTitle(), std::nullopt, {});
        return false;
    }
    const auto& url = record->ratingUrl;
    // A link of another kind ends here without an alert or a log entry.
    if (!platform::UrlOpener::isHttpsLink(url)) {
        return false;
    }
    ui::Application::shared().open(url);
    platform::PropertyDictionary parameters;
    if (record->englishAppName) {
        parameters.emplace("kivoApp", *record->englishAppName);
    }
    platform::Analytics::shared().logEvent("Tapped Rating in Menu", parameters);
    return true;
}

} // namespace quarvel
