#pragma once

#include "platform/foundation/HttpClient.h"

#include <functional>
#include <optional>
#include <string>

namespace quarvel {

namespace ui {
class ViewController;
}

// The page the connectivity probe asks for: a setting, by default a well-known public page.
inline constexpr const char* kDefaultConnectivityProbeUrl = "https://www.example.com/";
std::string connectivityProbeUrl();
void setConnectivityProbeUrl(std::string url);

// Asks for the probe page in the background and returns at once. On the main queue: any HTTP
// answer, whatever its status, calls onSuccess; anything else shows the "noInternet" alert on
// the screen, whose "OK" then calls onFailure. Nothing happens once the screen is gone.
void checkInternetConnection(ui::ViewController& screen,
                             std::function<void(const platform::HttpResponse&)> onSuccess,
                             std::function<void()> onFailure = {});

// This calculator app's entry in the remote app list, as the rating link needs it.
struct StoreRatingRecord {
    std::string ratingUrl;
    std::optional<std::string> englishAppName;
};
// Where the current app's record comes from; the shell installs it (the remote configuration).
using CurrentAppRatingSource = std::function<std::optional<StoreRatingRecord>()>;
void setCurrentAppRatingSource(CurrentAppRatingSource source);

// Opens the store rating link of the current app and logs "Tapped Rating in Menu"; without a
// record shows the "noInternet" alert. Only https links are opened. True when the link was
// opened.
bool openStoreRatingPage(ui::ViewController& screen);

} // namespace quarvel
