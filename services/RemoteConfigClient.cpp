/*
 * Downloads a JSON object, splits it into key and JSON text, and passes it through two stored
 * dictionaries: a successful fetch replaces the fetched values, and activation puts these in place
 * of the active ones, which are what readers get. A fetch alone therefore changes nothing a reader
 * sees. One mutex guards the address, the settings, the clock and the flag for a request under
 * way. That flag admits one request at a time and is cleared before the completion runs, so a
 * completion may start the next fetch.
 */
#include "services/RemoteConfigClient.h"

#include "platform/foundation/KeyValueStore.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

namespace quarvel::services {

namespace {

using platform::Error;
using platform::KeyValueStore;
using platform::PropertyDictionary;
using platform::PropertyValue;

// The configuration as key -> bytes of the value's JSON text. A value given as a JSON string
// holds its JSON text already (as configuration consoles keep JSON values), so it is taken as is.
platform::Expected<PropertyDictionary> valuesFromBody(const std::string& body) {
    bool tooDeep = false;
    // The last argument turns exceptions off, so invalid text yields a discarded value, which is
    // tested first. The callback returns true for everything: it filters nothing out and only
    // notes the depth.
    const auto json = nlohmann::json::parse(
        body,
        [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            tooDeep = tooDeep || depth > platform::maxPropertyListDepth;
            return true;
        },
        false);
    if (json.is_discarded()) {
        return Error{"the configuration is not valid JSON"};
    }
    if (tooDeep) {
        return Error{"the configuration is nested deeper than " +
                     std::to_string(platform::maxPropertyListDepth) + " levels"};
    }
    if (!json.is_object()) {
        return Error{"the configuration is not a JSON object"};
    }
    PropertyDictionary values;
    for (const auto& [key, value] : json.items()) {
        // Both {"a": "[1]"} and {"a": [1]} store the text [1] under "a".
        values.emplace(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    return values;
}

PropertyDictionary storedValues(std::string_view key) {
    // A dictionary that cannot be read counts as empty, so a lookup before the first activation
    // finds nothing.
    return KeyValueStore::standard().dictionary(key).valueOr({});
}

struct DefaultConfigUrl {
    std::mutex mutex;
    std::optional<std::string> url;
};

// The setting is created at first use, so it is ready whenever the first caller comes, and it has
// its own mutex because no client need exist yet.
DefaultConfigUrl& defaultConfigUrl() {
    static DefaultConfigUrl setting;
    return setting;
}

} // namespace

RemoteConfigClient& RemoteConfigClient::shared() {
    static RemoteConfigClient client;
    return client;
}

void RemoteConfigClient::setDefaultConfigUrl(std::optional<std::string> url) {
    auto& setting = defaultConfigUrl();
    const std::lock_guard lock(setting.mutex);
    setting.url = std::move(url);
}

RemoteConfigClient::RemoteConfigClient(platform::HttpOptions http)
    : clock_([] { return std::chrono::system_clock::now(); }), http_(http) {
    // The address is copied once; changing the default later does not reach this client.
    auto& setting = defaultConfigUrl();
    const std::lock_guard lock(setting.mutex);
    configUrl_ = setting.url;
}

void RemoteConfigClient::setConfigUrl(std::optional<std::string> url) {
    const std::lock_guard lock(mutex_);
    configUrl_ = std::move(url);
}

std::optional<std::string> RemoteConfigClient::configUrl() const {
    const std::lock_guard lock(mutex_);
    return configUrl_;
}

void RemoteConfigClient::setConfigSettings(RemoteConfigSettings settings) {
    const std::lock_guard lock(mutex_);
    settings_ = settings;
}

RemoteConfigSettings RemoteConfigClient::configSettings() const {
    const std::lock_guard lock(mutex_);
    return settings_;
}

void RemoteConfigClient::setClock(Clock clock) {
    const std::lock_guard lock(mutex_);
    // An empty function is ignored, so clock_ can be called without a check. The clock runs with
    // mutex_ held and must not call back into this client.
    if (clock) {
        clock_ = std::move(clock);
    }
}

std::string RemoteConfigClient::configValue(std::string_view key) const {
    // The store is read on each call, so there is no cached copy to refresh after an activation. A
    // value that is not a string is treated like a missing one.
    const auto values = storedValues(activeValuesKey);
    const auto found = values.find(std::string(key));
    if (found == values.end()) {
        return {};
    }
    const auto* text = found->second.as<std::string>();
    return text == nullptr ? std::string() : *text;
}

void RemoteConfigClient::fetch(FetchCompletion completion) {
    // Reading the settings takes and releases the mutex before the other overload locks it again.
    fetch(configSettings().minimumFetchInterval, std::move(completion));
}

void RemoteConfigClient::fetch(double expirationSeconds, FetchCompletion completion) {
    // Capturing the completion by reference is enough, because this helper is used only before the
    // completion is moved into the request.
    const auto report = [&completion](RemoteConfigFetchStatus status, std::optional<Error> error) {
        if (completion) {
            completion(status, std::move(error));
        }
    };
    std::string url;
    {
        std::unique_lock lock(mutex_);
        if (!configUrl_) {
            // The mutex is not recursive, so it must be released before a completion that may call
            // this client again.
            lock.unlock();
            report(RemoteConfigFetchStatus::Failure,
                   Error{"no address of the remote configuration is set"});
            return;
        }
        if (fetching_) {
            lock.unlock();
            report(RemoteConfigFetchStatus::NoFetchYet, std::nullopt);
            return;
        }
        // The copy keeps the request, the stored record and the error messages on one address,
        // even if another is set meanwhile.
        url = *configUrl_;
        // The last fetch from this address still counts while it is younger than the expiration.
        const auto last = KeyValueStore::standard().dictionary(lastFetchKey);
        if (last) {
            const auto when = platform::read<platform::PropertyDate>(*last, "date");
            const auto from = platform::read<std::string>(*last, "url");
            if (when && from && *from == url) {
                const double age = std::chrono::duration<double>(clock_() - *when).count();
                // With an expiration of 43200, a fetch 3600 seconds old is reported as a success
                // without a request, and one 50000 seconds old is repeated. An expiration of 0
                // always leads to a request, and so does a negative age, which appears when the
                // clock was set back.
                if (age >= 0 && std::isfinite(expirationSeconds) && age < expirationSeconds) {
                    lock.unlock();
                    report(RemoteConfigFetchStatus::Success, std::nullopt);
                    return;
                }
            }
        }
        // Set under the same lock as the test above, so two threads cannot both start a request.
        fetching_ = true;
    }
    http_.getAsync(
        url, [this, url, completion = std::move(completion)](platform::HttpResult result) mutable {
            finishFetch(url, std::move(result), completion);
        });
}

void RemoteConfigClient::finishFetch(const std::string& url, platform::HttpResult result,
                                     const FetchCompletion& completion) {
    std::optional<Error> error;
    if (const auto* failure = std::get_if<platform::HttpError>(&result)) {
        error = Error{failure->message};
    } else if (const auto& response = std::get<platform::HttpResponse>(result);
               response.status != 200) {
        error = Error{"the configuration server answered with status " +
                      std::to_string(response.status) + " (" + url + ")"};
    } else if (auto values = valuesFromBody(response.body); !values) {
        error = Error{values.error().message + " (" + url + ")"};
    } else {
        auto& store = KeyValueStore::standard();
        platform::PropertyDate now;
        {
            const std::lock_guard lock(mutex_);
            // The recorded time is that of the arrival, not of the request. The lock is needed
            // because the clock can be replaced from another thread.
            now = clock_();
        }
        const PropertyDictionary last{{"date", now}, {"url", url}};
        // The values are stored before the date. The other way round, a failed write of the values
        // would leave a fresh date, and later fetches would be skipped although nothing new was
        // stored.
        if (auto stored = store.set(fetchedValuesKey, PropertyValue(std::move(*values))); !stored) {
            error = Error{stored.error().message};
        } else if (auto dated = store.set(lastFetchKey, PropertyValue(last)); !dated) {
            error = Error{dated.error().message};
        }
    }
    {
        const std::lock_guard lock(mutex_);
        // This is reached after failures too; if the flag stayed set, every later fetch would end
        // with NoFetchYet.
        fetching_ = false;
    }
    if (completion) {
        // A moved-from optional still counts as holding a value, so the status is right in
        // whichever order the arguments are evaluated.
        completion(error ? RemoteConfigFetchStatus::Failure : RemoteConfigFetchStatus::Success,
                   std::move(error));
    }
}

void RemoteConfigClient::activate(ActivateCompletion completion) {
    auto& store = KeyValueStore::standard();
    std::optional<Error> error;
    bool changed = false;
    // If no fetched dictionary can be read, the completion gets "unchanged" and no error.
    if (auto fetched = store.dictionary(fetchedValuesKey)) {
        changed = *fetched != storedValues(activeValuesKey);
        if (changed) {
            if (auto stored = store.set(activeValuesKey, PropertyValue(std::move(*fetched)));
                !stored) {
                error = Error{stored.error().message};
                // The write failed, so the earlier values are still the active ones.
                changed = false;
            }
        }
    }
    if (completion) {
        completion(changed, std::move(error));
    }
}

} // namespace quarvel::services
