#pragma once

#include "core/AppKey.h"
#include "platform/foundation/Expected.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Resources.h"
#include "services/RemoteConfigClient.h"
#include "services/RemoteConfigRecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::services {

// Holds the decoded remote configuration: the maker's apps, house ads, consent reference data and
// tutorial-video links. Every section keeps its last good value; each successful load is announced
// on the notification centre. All members are used on the main thread; fetch outcomes are handed
// to the main queue before anything is loaded or posted.
class RemoteConfigManager {
public:
    static constexpr std::string_view didLoadMenu = "didLoadMenu";
    static constexpr std::string_view didLoadKivoAds = "didLoadKivoAds";
    static constexpr std::string_view didLoadUmpReferenceData = "didLoadUmpReferenceData";
    static constexpr std::string_view didLoadVideoTutorialsData = "didLoadVideoTutorialsData";

    // Seconds a fetched configuration stays good before the next fetch goes to the network.
    static constexpr double fetchExpiration = 21'600;
    // The identifier under which this application is published.
    static constexpr std::string_view defaultApplicationIdentifier = "com.kivo.quarvel";

    using Console = std::function<void(std::string_view line)>;

    // The one instance, over the process-wide client.
    static RemoteConfigManager& shared();

    // A manager over `client` (tests use their own); posts on `center`, finds the shipped
    // defaults in `resources`. All three must outlive it.
    explicit RemoteConfigManager(
        RemoteConfigClient& client,
        const platform::Resources& resources = platform::Resources::shared(),
        platform::NotificationCenter& center = platform::NotificationCenter::shared());
    RemoteConfigManager(const RemoteConfigManager&) = delete;
    RemoteConfigManager& operator=(const RemoteConfigManager&) = delete;

    // The loaders: each decodes its key's active value; "apps" falls back to the shipped
    // RemoteConfigDefaults.plist.
    void loadApps(RemoteConfigClient& client);
    void loadAds(RemoteConfigClient& client);
    void loadUmpReferenceData(RemoteConfigClient& client);
    void loadVideoTutorials(RemoteConfigClient& client);
    // The four loaders in order, with the manager's client.
    void reloadAllSections();

    // The side menu's app lists: shown apps other than this one, single- or multi-calculator.
    std::vector<AppMetaData> singleApps() const;
    std::vector<AppMetaData> multiApps() const;
    // This application's entry; once found it stays for the life of the manager.
    std::optional<AppMetaData> findCurrentApp();
    // The calculator's video links in the preferred language, then the English ones.
    std::vector<std::string> videoTutorialUrls(std::optional<AppKey> key) const;

    // Starts a fetch and returns at once; its outcome reaches handleFetchCompletion on the main
    // queue.
    void fetchRemoteConfig();
    void handleFetchCompletion(RemoteConfigFetchStatus status,
                               std::optional<platform::Error> error);

    RemoteConfigClient& remoteConfig() const { return remoteConfig_; }
    const std::optional<AppMetaData>& currentApp() const { return currentApp_; }
    const std::vector<AppMetaData>& apps() const { return apps_; }
    const KivoAdLists& ads() const { return ads_; }
    const std::optional<UmpReferenceData>& umpReferenceData() const { return umpReferenceData_; }
    const std::optional<VideoTutorialLinks>& videoTutorials() const { return videoTutorials_; }

    // The running application's identifier; none means it has none (no app lists, no current app).
    const std::optional<std::string>& applicationIdentifier() const { return applicationId_; }
    void setApplicationIdentifier(std::optional<std::string> identifier);
    // Where decoding problems and fetch notes are written (standard output by default).
    void setConsole(Console console);

private:
    template <class T>
    std::optional<T> decodeSection(RemoteConfigClient& client, std::string_view key) const;
    std::optional<AllAppMetaData> shippedDefaults() const;
    std::vector<AppMetaData> appList(bool multi) const;
    void log(std::string_view line) const;

    std::optional<AppMetaData> currentApp_;
    RemoteConfigClient& remoteConfig_;
    std::vector<AppMetaData> apps_;
    KivoAdLists ads_;
    std::optional<UmpReferenceData> umpReferenceData_;
    std::optional<VideoTutorialLinks> videoTutorials_;

    const platform::Resources& resources_;
    platform::NotificationCenter& center_;
    std::optional<std::string> applicationId_{std::string(defaultApplicationIdentifier)};
    Console console_;
    // Outcomes queued for the main thread find out through this whether the manager still lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace quarvel::services
