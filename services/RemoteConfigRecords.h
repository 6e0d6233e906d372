#pragma once

// The records of the remote configuration. Decoding is strict: every listed member must be present
// with the right JSON type (only isMultiApp may be missing or null), unknown members are ignored,
// and one bad entry fails the whole value.

#include "platform/foundation/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::services {

// One app of the maker, as the side menu lists it.
struct AppMetaData {
    std::vector<std::string> appIdentifiers;
    std::map<std::string, std::string> appName; // language code -> display name
    std::string appURL;
    std::string appURLPro;
    std::string ratingURL;
    std::string ratingURLPro;
    std::string storeURL;
    std::string storeURLPro;
    std::optional<bool> isMultiApp;
    bool shouldShow = false;
    std::int64_t calculationsUntilInterstitial = 0;

    static AppMetaData decode(platform::JsonDecoder& decoder);
    // Members in field order; isMultiApp left out when absent.
    std::string toJson() const;
    bool multiApp() const { return isMultiApp.value_or(false); }

    bool operator==(const AppMetaData&) const = default;
};

// The remote value "apps" and the shipped defaults: {"apps": [...]}.
struct AllAppMetaData {
    std::vector<AppMetaData> apps;

    static AllAppMetaData decode(platform::JsonDecoder& decoder);
    std::string toJson() const;

    bool operator==(const AllAppMetaData&) const = default;
};

struct UmpReferenceData {
    bool isConsentOrPayActivated = false;

    static UmpReferenceData decode(platform::JsonDecoder& decoder);
    std::string toJson() const;

    bool operator==(const UmpReferenceData&) const = default;
};

// One house ad: the base name of its picture, the link it opens and its discount in percent.
struct KivoAdData {
    std::string imageName;
    std::string linkingString;
    std::string discountNumber;

    static KivoAdData decode(platform::JsonDecoder& decoder);
    std::string toJson() const;

    bool operator==(const KivoAdData&) const = default;
};

// The remote value "ads": lists of ads by a name that nothing looks up.
using KivoAdLists = std::map<std::string, std::vector<KivoAdData>>;

// The remote value "videoTutorials": calculator raw value -> language code -> video page links.
using VideoTutorialLinks = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

} // namespace quarvel::services
