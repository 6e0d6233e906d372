#pragma once

// The remote configuration service: fetches a JSON object of key -> value from one address, keeps
// the fetched values apart from the active ones until they are activated, and keeps both (and
// when it last fetched) in the key-value store, so the active values outlive the process.

#include "platform/foundation/Expected.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/PropertyValue.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::services {

enum class RemoteConfigFetchStatus {
    NoFetchYet, // nothing was fetched by this request
    Success,    // fresh values arrived, or the last fetch is younger than the expiration
    Failure,    // the values could not be fetched or were not a JSON object; an error says why
};

struct RemoteConfigSettings {
    // How old the last fetch must be before fetch() without an expiration goes to the network.
    double minimumFetchInterval = 43'200;
};

class RemoteConfigClient {
public:
    using FetchCompletion =
        std::function<void(RemoteConfigFetchStatus, std::optional<platform::Error>)>;
    using ActivateCompletion = std::function<void(bool changed, std::optional<platform::Error>)>;
    using Clock = std::function<platform::PropertyDate()>;

    // Store keys of the persisted state.
    static constexpr std::string_view activeValuesKey = "RemoteConfigActiveValues";
    static constexpr std::string_view fetchedValuesKey = "RemoteConfigFetchedValues";
    static constexpr std::string_view lastFetchKey = "RemoteConfigLastFetch";

    // The process-wide client, made at its first use with the default address.
    static RemoteConfigClient& shared();

    // The address clients made from now on fetch from (the app sets it from its options before
    // anything uses the process-wide client, which must be made after the main loop and the
    // store it calls into, so that it is destroyed before them).
    static void setDefaultConfigUrl(std::optional<std::string> url);

    explicit RemoteConfigClient(platform::HttpOptions http = {std::chrono::seconds(15),
                                                              1024 * 1024});
    ~RemoteConfigClient() = default;
    RemoteConfigClient(const RemoteConfigClient&) = delete;
    RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

    // The http(s) address to fetch from; without one every fetch fails with an error.
    void setConfigUrl(std::optional<std::string> url);
    std::optional<std::string> configUrl() const;

    void setConfigSettings(RemoteConfigSettings settings);
    RemoteConfigSettings configSettings() const;

    // Where "now" comes from (the system clock by default).
    void setClock(Clock clock);

    // The active value of a key as the bytes of its JSON text; empty when there is none.
    std::string configValue(std::string_view key) const;

    // Fetches unless the last fetch from the same address is younger than `expirationSeconds`.
    // The completion runs on a background thread, or on the calling thread when no request is
    // made. A fetch asked for while another is under way is not made: NoFetchYet, no error.
    void fetch(double expirationSeconds, FetchCompletion completion);
    void fetch(FetchCompletion completion);

    // Makes the fetched values the active ones; `changed` tells whether they differ. The
    // completion runs on the calling thread.
    void activate(ActivateCompletion completion);

private:
    void finishFetch(const std::string& url, platform::HttpResult result,
                     const FetchCompletion& completion);

    mutable std::mutex mutex_;
    std::optional<std::string> configUrl_;
    RemoteConfigSettings settings_;
    Clock clock_;
    bool fetching_ = false;
    // Last: its destructor waits for requests under way, which still use the members above.
    platform::HttpClient http_;
};

} // namespace quarvel::services
