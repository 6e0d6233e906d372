/*
 * Decodes JSON text into the remote configuration records and encodes them again. A wrong type or
 * a missing required member has to fail the decode, while unknown members are ignored. The app
 * cases start from the text of appJson, change one member and look for its path in the error
 * message. Lists and maps of records are checked as wholes, so one faulty element fails its
 * container.
 */
#include "services/RemoteConfigRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace quarvel::services {
namespace {

using platform::decodeJsonText;
using ::testing::HasSubstr;

// One complete app object; cases replace or drop single members.
std::string appJson(const std::string& replace = "", const std::string& with = "") {
    std::string json =
        R"({"appIdentifiers":["com.kivo.pq"],"appName":{"en":"PQ","de":"PQ-Formel"},)"
        R"("appURL":"kivo-pq://","appURLPro":"kivo-pq-pro://",)"
        R"("ratingURL":"https://r","ratingURLPro":"https://rp",)"
        R"("storeURL":"https://s","storeURLPro":"https://sp",)"
        R"("isMultiApp":false,"shouldShow":true,"calculationsUntilInterstitial":5})";
    // Without arguments the object comes back whole. Only the first occurrence is replaced, and a
    // pattern that is not found fails the test, so a case cannot pass by accident on an unchanged
    // object.
    if (!replace.empty()) {
        const auto at = json.find(replace);
        EXPECT_NE(at, std::string::npos) << replace;
        json.replace(at, replace.size(), with);
    }
    return json;
}

TEST(AppMetaData, DecodesEveryMember) {
    const auto app = decodeJsonText<AppMetaData>(appJson());
    ASSERT_TRUE(app) << app.error().message;
    EXPECT_EQ(app->appIdentifiers, std::vector<std::string>{"com.kivo.pq"});
    EXPECT_EQ(app->appName.at("de"), "PQ-Formel");
    EXPECT_EQ(app->appURL, "kivo-pq://");
    EXPECT_EQ(app->appURLPro, "kivo-pq-pro://");
    EXPECT_EQ(app->ratingURL, "https://r");
    EXPECT_EQ(app->ratingURLPro, "https://rp");
    EXPECT_EQ(app->storeURL, "https://s");
    EXPECT_EQ(app->storeURLPro, "https://sp");
    // isMultiApp is optional, and an empty optional does not equal false, so this also proves that
    // the member was read.
    EXPECT_EQ(app->isMultiApp, false);
    EXPECT_TRUE(app->shouldShow);
    EXPECT_EQ(app->calculationsUntilInterstitial, 5);
}

TEST(AppMetaData, StrictDecoding) {
    struct Case {
        const char* name;
        std::string json;
        bool decodes;
        const char* errorPart; // when it fails
    };
    // A pattern that drops a member takes one neighbouring comma along to keep the JSON valid: the
    // trailing one for a member further up, the leading one for calculationsUntilInterstitial,
    // which comes last. The expected error part is the path to the faulty value, so a 7 added as
    // the second identifier is reported at appIdentifiers[1] and a false under "de" at appName.de.
    const Case cases[] = {
        {"isMultiApp absent", appJson(R"("isMultiApp":false,)", ""), true, ""},
        {"isMultiApp null", appJson(R"("isMultiApp":false)", R"("isMultiApp":null)"), true, ""},
        {"extra members ignored",
         appJson(R"({"appIdentifiers")", R"({"extra":[1,{}],"appIdentifiers")"), true, ""},
        {"missing calculationsUntilInterstitial",
         appJson(R"(,"calculationsUntilInterstitial":5)", ""), false,
         "calculationsUntilInterstitial"},
        {"missing appName", appJson(R"("appName":{"en":"PQ","de":"PQ-Formel"},)", ""), false,
         "appName"},
        {"key case matters", appJson(R"("storeURLPro")", R"("storeUrlPro")"), false, "storeURLPro"},
        {"shouldShow as text", appJson(R"("shouldShow":true)", R"("shouldShow":"true")"), false,
         "shouldShow"},
        {"shouldShow null", appJson(R"("shouldShow":true)", R"("shouldShow":null)"), false,
         "shouldShow"},
        {"isMultiApp as number", appJson(R"("isMultiApp":false)", R"("isMultiApp":0)"), false,
         "isMultiApp"},
        {"count with a fraction",
         appJson(R"("calculationsUntilInterstitial":5)", R"("calculationsUntilInterstitial":5.5)"),
         false, "calculationsUntilInterstitial"},
        {"identifier not text", appJson(R"(["com.kivo.pq"])", R"(["com.kivo.pq",7])"), false,
         "appIdentifiers[1]"},
        {"name not text", appJson(R"("de":"PQ-Formel")", R"("de":false)"), false, "appName.de"},
        {"not an object", "[]", false, ""},
    };
    for (const auto& test : cases) {
        const auto app = decodeJsonText<AppMetaData>(test.json);
        EXPECT_EQ(app.hasValue(), test.decodes) << test.name;
        // The error is read only from a failed decode; one that succeeds unexpectedly is already
        // reported by the check above.
        if (!test.decodes && !app) {
            EXPECT_THAT(app.error().message, HasSubstr(test.errorPart)) << test.name;
        }
    }
    // The table checks only that decoding succeeds. An absent isMultiApp has to stay empty and not
    // turn into false.
    EXPECT_EQ(decodeJsonText<AppMetaData>(appJson(R"("isMultiApp":false,)", ""))->isMultiApp,
              std::nullopt);
}

TEST(AllAppMetaData, OneBadEntryFailsTheWholeList) {
    const auto good =
        decodeJsonText<AllAppMetaData>(R"({"apps":[)" + appJson() + "," + appJson() + "]}");
    ASSERT_TRUE(good) << good.error().message;
    EXPECT_EQ(good->apps.size(), 2u);

    // The second entry lacks shouldShow. Indexes start at zero, so the path in the message names
    // apps[1].
    const auto oneBad = decodeJsonText<AllAppMetaData>(R"({"apps":[)" + appJson() + "," +
                                                       appJson(R"("shouldShow":true,)", "") + "]}");
    ASSERT_FALSE(oneBad);
    EXPECT_THAT(oneBad.error().message, HasSubstr("apps[1].shouldShow"));

    EXPECT_FALSE(decodeJsonText<AllAppMetaData>(R"({"apps":{}})"));
    EXPECT_FALSE(decodeJsonText<AllAppMetaData>(R"({"other":[]})"));
    EXPECT_FALSE(decodeJsonText<AllAppMetaData>(""));
    EXPECT_TRUE(decodeJsonText<AllAppMetaData>(R"({"apps":[],"version":3})"));
}

TEST(SmallRecords, StrictDecoding) {
    const auto ump = decodeJsonText<UmpReferenceData>(R"({"isConsentOrPayActivated":true,"x":1})");
    ASSERT_TRUE(ump);
    EXPECT_TRUE(ump->isConsentOrPayActivated);
    // Text is not converted to a flag, and a missing flag gets no default.
    EXPECT_FALSE(decodeJsonText<UmpReferenceData>(R"({"isConsentOrPayActivated":"yes"})"));
    EXPECT_FALSE(decodeJsonText<UmpReferenceData>("{}"));

    const auto ad = decodeJsonText<KivoAdData>(
        R"({"imageName":"pro","linkingString":"https://x","discountNumber":"20","extra":null})");
    ASSERT_TRUE(ad);
    EXPECT_EQ(*ad, (KivoAdData{"pro", "https://x", "20"}));
    EXPECT_FALSE(decodeJsonText<KivoAdData>(
        R"({"imageName":"pro","linkingString":"https://x","discountNumber":20})"));
    EXPECT_FALSE(decodeJsonText<KivoAdData>(R"({"imageName":"pro","linkingString":"https://x"})"));

    const auto lists = decodeJsonText<KivoAdLists>(
        R"({"summer":[{"imageName":"a","linkingString":"l","discountNumber":"10"}],"none":[]})");
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->at("summer").size(), 1u);
    EXPECT_TRUE(lists->at("none").empty());
    // One ad without its other members fails the whole map, not just the summer list.
    EXPECT_FALSE(decodeJsonText<KivoAdLists>(R"({"summer":[{"imageName":"a"}]})"));

    EXPECT_TRUE(decodeJsonText<VideoTutorialLinks>(R"({"LE":{"de":["a","b"],"en":[]}})"));
    // The links are two maps deep with a list at the bottom. A single string does not count as a
    // list of one, and a list cannot stand in for the inner map.
    EXPECT_FALSE(decodeJsonText<VideoTutorialLinks>(R"({"LE":{"de":"a"}})"));
    EXPECT_FALSE(decodeJsonText<VideoTutorialLinks>(R"({"LE":["a"]})"));
}

TEST(RemoteConfigRecords, EncodeInFieldOrderAndDecodeBack) {
    // Dropping isMultiApp leaves the optional empty, so the encoded text can show that an empty
    // member is left out and not written as null.
    const auto app = decodeJsonText<AppMetaData>(appJson(R"("isMultiApp":false,)", ""));
    ASSERT_TRUE(app);
    const std::string encoded = app->toJson();
    EXPECT_EQ(encoded.find("isMultiApp"), std::string::npos);
    // The round trip below says nothing about member order, so the order is checked by position in
    // the text.
    EXPECT_LT(encoded.find("appIdentifiers"), encoded.find("appName"));
    EXPECT_LT(encoded.find("shouldShow"), encoded.find("calculationsUntilInterstitial"));
    EXPECT_EQ(decodeJsonText<AppMetaData>(encoded).value(), *app);

    const AllAppMetaData all{{*app, *app}};
    EXPECT_EQ(decodeJsonText<AllAppMetaData>(all.toJson()).value(), all);
    const KivoAdData ad{"a", "https://b", "30"};
    EXPECT_EQ(ad.toJson(),
              R"({"imageName":"a","linkingString":"https://b","discountNumber":"30"})");
    EXPECT_EQ(UmpReferenceData{true}.toJson(), R"({"isConsentOrPayActivated":true})");
}

} // namespace
} // namespace quarvel::services
