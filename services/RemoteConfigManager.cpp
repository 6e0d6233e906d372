/*
 * Turns the client's active values into typed sections and posts a notification after each section
 * it replaces. A fetch ends on another thread, so its result is first passed to the main one;
 * success activates the fetched values and reloads the sections, while an error reloads them from
 * what is already active. Only the app list falls back to a property list among the resources; a
 * section that cannot be decoded keeps its previous content. The queries read these sections, and
 * those for apps need the application identifier set beforehand.
 */
#include "services/RemoteConfigManager.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace quarvel::services {

namespace {

bool names(const AppMetaData& app, const std::string& identifier) {
    return std::find(app.appIdentifiers.begin(), app.appIdentifiers.end(), identifier) !=
           app.appIdentifiers.end();
}

} // namespace

RemoteConfigManager& RemoteConfigManager::shared() {
    // Asking for the client here constructs it first, so it is destroyed after the manager that
    // refers to it.
    static RemoteConfigManager manager(RemoteConfigClient::shared());
    return manager;
}

// This changes the client that was passed in: its fetch without an expiration then always makes a
// request, for any caller, since no age is below 0.
RemoteConfigManager::RemoteConfigManager(RemoteConfigClient& client,
                                         const platform::Resources& resources,
                                         platform::NotificationCenter& center)
    : remoteConfig_(client), resources_(resources), center_(center) {
    // Every fetch decides by its own expiration.
    remoteConfig_.setConfigSettings(RemoteConfigSettings{0});
}

void RemoteConfigManager::setApplicationIdentifier(std::optional<std::string> identifier) {
    applicationId_ = std::move(identifier);
}

void RemoteConfigManager::setConsole(Console console) {
    console_ = std::move(console);
}

void RemoteConfigManager::log(std::string_view line) const {
    if (console_) {
        console_(line);
    } else {
        std::cout << line << std::endl;
    }
}

void RemoteConfigManager::loadApps(RemoteConfigClient& client) {
    // A value that is missing or cannot be decoded is not logged here; the shipped list takes its
    // place. If that fails too, the present list stays and no notification is posted.
    auto remote = platform::decodeJsonText<AllAppMetaData>(client.configValue("apps"));
    if (!remote) {
        auto shipped = shippedDefaults();
        if (!shipped) {
            return;
        }
        remote = std::move(*shipped);
    }
    // The list is replaced before the notification, so observers read the new one.
    apps_ = std::move(remote->apps);
    center_.post(didLoadMenu);
}

std::optional<AllAppMetaData> RemoteConfigManager::shippedDefaults() const {
    const auto path = resources_.path("RemoteConfigDefaults", "plist");
    if (!path) {
        return std::nullopt;
    }
    const auto plist = platform::readPropertyListFile(*path);
    if (!plist) {
        log("RemoteConfigDefaults.plist: " + plist.error().message);
        return std::nullopt;
    }
    if (plist->kind() != platform::PropertyValue::Kind::Dictionary) {
        log("RemoteConfigDefaults.plist: the root is not a dictionary");
        return std::nullopt;
    }
    // The property list is converted to JSON so that the shipped defaults are decoded into the
    // same type as the remote value.
    const auto json = platform::JsonDocument::fromProperty(*plist);
    if (!json) {
        log("RemoteConfigDefaults.plist: " + json.error().message);
        return std::nullopt;
    }
    auto decoded = platform::decodeJsonValue<AllAppMetaData>(json->root());
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(*decoded);
}

// Reads one section, returning nothing for an absent or undecodable value. The callers then leave
// their member untouched and post nothing, so a bad section does not wipe out a good one loaded
// earlier.
template <class T>
std::optional<T> RemoteConfigManager::decodeSection(RemoteConfigClient& client,
                                                    std::string_view key) const {
    const std::string value = client.configValue(key);
    if (value.empty()) {
        // Without a configuration address no section has a value: nothing to tell the user.
        return std::nullopt;
    }
    auto decoded = platform::decodeJsonText<T>(value);
    if (!decoded) {
        // The key is put in front because several sections share this code.
        log(std::string(key) + ": " + decoded.error().message);
        return std::nullopt;
    }
    return std::move(*decoded);
}

void RemoteConfigManager::loadAds(RemoteConfigClient& client) {
    if (auto decoded = decodeSection<KivoAdLists>(client, "ads")) {
        ads_ = std::move(*decoded);
        center_.post(didLoadKivoAds);
    }
}

void RemoteConfigManager::loadUmpReferenceData(RemoteConfigClient& client) {
    if (auto decoded = decodeSection<UmpReferenceData>(client, "umpReferenceData")) {
        umpReferenceData_ = *decoded;
        center_.post(didLoadUmpReferenceData);
    }
}

void RemoteConfigManager::loadVideoTutorials(RemoteConfigClient& client) {
    if (auto decoded = decodeSection<VideoTutorialLinks>(client, "videoTutorials")) {
        videoTutorials_ = std::move(*decoded);
        center_.post(didLoadVideoTutorialsData);
    }
}

void RemoteConfigManager::reloadAllSections() {
    // The sections are independent: one that fails does not stop the next. The app notification is
    // posted before the ads are decoded, so its observers must not expect the ads of the same
    // configuration.
    loadApps(remoteConfig_);
    loadAds(remoteConfig_);
    loadUmpReferenceData(remoteConfig_);
    loadVideoTutorials(remoteConfig_);
}

std::vector<AppMetaData> RemoteConfigManager::appList(bool multi) const {
    std::vector<AppMetaData> list;
    // Without an identifier the running app could not be left out, so the list stays empty.
    if (!applicationId_) {
        return list;
    }
    for (const auto& app : apps_) {
        // With the identifier "a", an entry naming "a" and "b" is skipped as the running app,
        // while one naming only "b" is listed if it is to be shown and is of the requested kind.
        if (app.shouldShow && app.multiApp() == multi && !names(app, *applicationId_)) {
            list.push_back(app);
        }
    }
    return list;
}

std::vector<AppMetaData> RemoteConfigManager::singleApps() const {
    return appList(false);
}

std::vector<AppMetaData> RemoteConfigManager::multiApps() const {
    return appList(true);
}

std::optional<AppMetaData> RemoteConfigManager::findCurrentApp() {
    // An app once found is kept as a copy and returned from then on, even after the list is
    // reloaded. A failed search is not remembered, so a call after a later load searches again.
    if (currentApp_ || !applicationId_) {
        return currentApp_;
    }
    const auto found = std::find_if(apps_.begin(), apps_.end(), [this](const AppMetaData& app) {
        return names(app, *applicationId_);
    });
    if (found != apps_.end()) {
        currentApp_ = *found;
    }
    return currentApp_;
}

std::vector<std::string> RemoteConfigManager::videoTutorialUrls(std::optional<AppKey> key) const {
    std::vector<std::string> links;
    if (!key || !videoTutorials_) {
        return links;
    }
    const auto calculator = videoTutorials_->find(std::string(rawValue(*key)));
    if (calculator == videoTutorials_->end()) {
        return links;
    }
    const auto& byLanguage = calculator->second;
    const std::string language = preferredLanguageCode();
    if (const auto preferred = byLanguage.find(language); preferred != byLanguage.end()) {
        links = preferred->second;
    }
    // English links follow those of the preferred language: two German and three English links
    // give five, German first. The test keeps the English ones from being added twice when English
    // is preferred.
    if (language != "en") {
        if (const auto english = byLanguage.find("en"); english != byLanguage.end()) {
            links.insert(links.end(), english->second.begin(), english->second.end());
        }
    }
    return links;
}

void RemoteConfigManager::fetchRemoteConfig() {
    // The manager may be gone when the fetch ends, so the callback carries a weak pointer that
    // expires with it. The fetch's thread only queues the work; the manager is touched on the main
    // thread, after the check.
    remoteConfig_.fetch(
        fetchExpiration, [this, alive = std::weak_ptr<int>(alive_)](
                             RemoteConfigFetchStatus status, std::optional<platform::Error> error) {
            // The fetch ends on its own thread; the sections and their observers live on the main
            // one.
            platform::RunLoop::main().async([this, alive, status, error = std::move(error)] {
                if (!alive.expired()) {
                    handleFetchCompletion(status, error);
                }
            });
        });
}

void RemoteConfigManager::handleFetchCompletion(RemoteConfigFetchStatus status,
                                                std::optional<platform::Error> error) {
    if (error) {
        // The active values of an earlier run may still be there, and the app list has its shipped
        // fallback, so the sections can be filled without the network.
        reloadAllSections();
        return;
    }
    // This is the case of a fetch asked for while another is under way; that one reports through
    // its own completion.
    if (status != RemoteConfigFetchStatus::Success) {
        log("Config not fetched");
        log("Error: No error available.");
        return;
    }
    // The "changed" result is ignored on purpose of the reload: after a restart the last fetch may
    // still be young enough to count as a success with nothing changed, yet the sections in memory
    // are empty and must be filled.
    remoteConfig_.activate(
        [this, alive = std::weak_ptr<int>(alive_)](bool, std::optional<platform::Error>) {
            auto reload = [this, alive] {
                // Checked again because a queued reload may run after the manager is gone.
                if (!alive.expired()) {
                    reloadAllSections();
                }
            };
            if (platform::RunLoop::main().isMainThread()) {
                reload();
            } else {
                platform::RunLoop::main().async(reload);
            }
        });
}

} // namespace quarvel::services
