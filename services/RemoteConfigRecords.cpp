/*
 * Converts the remote configuration's records between JSON and C++ values. Each decode asks the
 * decoder for its members by name, and the app list asks for a whole vector of AppMetaData. In the
 * other direction every toJson builds an ordered JSON object and sends it through the one dump
 * helper, so compact form and treatment of bad bytes are the same for all records.
 */
#include "services/RemoteConfigRecords.h"

#include <nlohmann/json.hpp>

namespace quarvel::services {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Shared by both toJson methods that write apps, so an app looks the same alone and inside the
// list. The JSON type keeps insertion order, which makes the order of statements here the order in
// the text.
OrderedJson encode(const AppMetaData& app) {
    // Started as an explicit object: an app without names gives {} and not null.
    OrderedJson names = OrderedJson::object();
    for (const auto& [language, name] : app.appName) {
        names[language] = name;
    }
    OrderedJson json = {{"appIdentifiers", app.appIdentifiers},
                        {"appName", std::move(names)},
                        {"appURL", app.appURL},
                        {"appURLPro", app.appURLPro},
                        {"ratingURL", app.ratingURL},
                        {"ratingURLPro", app.ratingURLPro},
                        {"storeURL", app.storeURL},
                        {"storeURLPro", app.storeURLPro}};
    // An absent value writes no member, while a stored false is written as false.
    if (app.isMultiApp) {
        json["isMultiApp"] = *app.isMultiApp;
    }
    json["shouldShow"] = app.shouldShow;
    json["calculationsUntilInterstitial"] = app.calculationsUntilInterstitial;
    return json;
}

// Texts from the configuration may hold anything; an invalid byte is replaced, never thrown.
std::string dump(const OrderedJson& json) {
    // The arguments give one line without indentation and leave non-ASCII letters as UTF-8.
    return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

} // namespace

AppMetaData AppMetaData::decode(platform::JsonDecoder& decoder) {
    AppMetaData app;
    app.appIdentifiers = decoder.require<std::vector<std::string>>("appIdentifiers");
    app.appName = decoder.require<std::map<std::string, std::string>>("appName");
    app.appURL = decoder.require<std::string>("appURL");
    app.appURLPro = decoder.require<std::string>("appURLPro");
    app.ratingURL = decoder.require<std::string>("ratingURL");
    app.ratingURLPro = decoder.require<std::string>("ratingURLPro");
    app.storeURL = decoder.require<std::string>("storeURL");
    app.storeURLPro = decoder.require<std::string>("storeURLPro");
    // Absence is kept apart from false, so that toJson can leave the member out again.
    app.isMultiApp = decoder.optional<bool>("isMultiApp");
    app.shouldShow = decoder.require<bool>("shouldShow");
    app.calculationsUntilInterstitial =
        decoder.require<std::int64_t>("calculationsUntilInterstitial");
    return app;
}

std::string AppMetaData::toJson() const {
    return dump(encode(*this));
}

AllAppMetaData AllAppMetaData::decode(platform::JsonDecoder& decoder) {
    return AllAppMetaData{decoder.require<std::vector<AppMetaData>>("apps")};
}

std::string AllAppMetaData::toJson() const {
    // An explicit array, so an empty list becomes {"apps":[]} and not null.
    OrderedJson list = OrderedJson::array();
    for (const auto& app : apps) {
        list.push_back(encode(app));
    }
    return dump(OrderedJson{{"apps", std::move(list)}});
}

UmpReferenceData UmpReferenceData::decode(platform::JsonDecoder& decoder) {
    return UmpReferenceData{decoder.require<bool>("isConsentOrPayActivated")};
}

std::string UmpReferenceData::toJson() const {
    return dump(OrderedJson{{"isConsentOrPayActivated", isConsentOrPayActivated}});
}

KivoAdData KivoAdData::decode(platform::JsonDecoder& decoder) {
    KivoAdData ad;
    ad.imageName = decoder.require<std::string>("imageName");
    ad.linkingString = decoder.require<std::string>("linkingString");
    ad.discountNumber = decoder.require<std::string>("discountNumber");
    return ad;
}

std::string KivoAdData::toJson() const {
    return dump(OrderedJson{{"imageName", imageName},
                            {"linkingString", linkingString},
                            {"discountNumber", discountNumber}});
}

} // namespace quarvel::services
