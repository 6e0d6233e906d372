/*
 * Checks the string tables and the lookups that use them. One fixture reads the English and German
 * JSON files straight from the source tree and looks for keys from four sources: the key macro,
 * the calculator titles, the input errors and a list written out below. It also compares the two
 * tables with each other, by key and by placeholder. The remaining tests look for repeats in the
 * key macro and switch the language of the shared Strings object to see the texts follow.
 */
#include "core/LocalizedString.h"

#include "core/AppKey.h"
#include "core/InputFailure.h"
#include "core/LocalizedStringKeys.h"
#include "platform/foundation/LocalizedStrings.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace quarvel {
namespace {

nlohmann::json readTable(const std::string& language) {
    std::ifstream file(std::string(QUARVEL_SOURCE_DIR) + "/resources/strings/" + language +
                       ".json");
    // Without exceptions a missing or malformed file yields a discarded value, for which
    // is_object() is false, so SetUp can report the file by name.
    return nlohmann::json::parse(file, nullptr, /*allow_exceptions=*/false);
}

struct Member {
    const char* name;
    const char* key;
};

const std::vector<Member>& members() {
    // The macro list is expanded with a local definition that turns each pair into a row, with
    // #member giving the name as text. A key added to that list is therefore tested without a
    // change here.
    static const std::vector<Member> all{
#define QUARVEL_MEMBER(member, key) {#member, key},
        QUARVEL_LOCALIZED_STRING_KEYS(QUARVEL_MEMBER)
#undef QUARVEL_MEMBER
    };
    return all;
}

// Keys that screens, dialogs, the menu, onboarding, ads and notifications look up.
const std::vector<const char*> screenKeys{
    "fractionalArithmetic",
    "solutionMethods",
    "algebra",
    "geometry",
    "trigonometry",
    "exponentiationAndLogarithm",
    "geometricBodies",
    "stochastics",
    "Quarvel",
    "Input",
    "selection",
    "Clear",
    "History",
    "Clear History",
    "Are you sure to delete your whole history?",
    "Calculate Title",
    "introduction",
    "privacyPolicy",
    "Discord",
    "Rate this App",
    "Delete",
    "Move up",
    "Move down",
    "Reconnecting…",
    "typesetterFailed",
    "Visit us:",
    "Assistance",
    "noInternet",
    "sharingImageQualityTitle",
    "sharingImageQualityText",
    "dsgvoTitlePro",
    "dsgvoTextPro",
    "dsgvoYoutubeTitle",
    "dsgvoYoutubeText",
    "dsgvoAccept",
    "dsgvoDecline",
    "onboarding1",
    "onboarding2",
    "onboarding4",
    "onboardingYoutube1",
    "onboardingYoutube2",
    "onboardingYoutube3",
    "onboardingYoutube4",
    "onboardingYoutube5",
    "letsStart",
    "next",
    "grabAdsDiscountForPercentage",
    "notificationReminderTitle",
    "notificationReminderText",
    "sortRightTerm",
    "linearEquations",
    "searchD",
    "IIItoD",
    "trialAndErrorB",
    "chooseB=1",
    "solveD",
    "continueWith",
    "IItoC",
    "insertBAndD",
    "insertCInI",
    "convertToNormal",
    "normalForm",
    "usePQ",
    "solutionA1",
    "solutionA2",
    "continueValue",
    "insertA1InIV",
    "insertA2InIV",
    "noCriticalValue",
};

std::set<std::string> placeholders(const std::string& text) {
    // The order of the alternatives matters: the first one that fits wins, so with the bare § in
    // front, §appname would be found as § alone.
    static const std::regex pattern("%[0-9]|§appname|§");
    // A set drops order and repeats, so a translation may put %1 before %0 or use one of them
    // twice.
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

class StringTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(en.is_object()) << "resources/strings/en.json is not a JSON object";
        ASSERT_TRUE(de.is_object()) << "resources/strings/de.json is not a JSON object";
    }
    // A failed ASSERT_NE leaves only this helper: a key missing in English is not looked up in
    // German any more, but the caller goes on to its next key.
    void expectInBoth(const std::string& key) {
        for (const auto* table : {&en, &de}) {
            const auto entry = table->find(key);
            ASSERT_NE(entry, table->end()) << (table == &en ? "en" : "de") << " lacks " << key;
            // The type is tested first because get<std::string>() throws on a value that is not a
            // string.
            EXPECT_TRUE(entry->is_string() && !entry->get<std::string>().empty()) << key;
        }
    }

    // Both tables are read while the fixture object is built, so they are there when SetUp checks
    // them, and they are read afresh for each test.
    nlohmann::json en = readTable("en");
    nlohmann::json de = readTable("de");
};

TEST_F(StringTablesTest, EveryLocalizedStringKeyIsInBothTables) {
    for (const auto& member : members()) {
        expectInBoth(member.key);
    }
}

TEST_F(StringTablesTest, EveryCalculatorTitleErrorAndScreenTextIsInBothTables) {
    for (AppKey key : allAppKeys()) {
        expectInBoth(std::string(title(key)));
    }
    for (const InputError error : allInputErrors()) {
        expectInBoth(std::string(rawValue(error)));
    }
    for (const char* key : screenKeys) {
        expectInBoth(key);
    }
}

TEST_F(StringTablesTest, GermanHasEveryEnglishKeyWithTheSamePlaceholders) {
    for (const auto& [key, text] : en.items()) {
        const auto german = de.find(key);
        ASSERT_NE(german, de.end()) << "de lacks " << key;
        EXPECT_EQ(placeholders(german->get<std::string>()), placeholders(text.get<std::string>()))
            << key;
    }
    // All English keys were found in German above, so equal sizes mean that German has no extra
    // ones.
    EXPECT_EQ(de.size(), en.size());
    // These known entries test placeholders() itself: if its pattern matched nothing, the
    // comparison in the loop would pass on empty sets.
    EXPECT_EQ(placeholders(en["mustBeBiggerThanXAndLessThanY"].get<std::string>()),
              (std::set<std::string>{"%0", "%1"}));
    EXPECT_EQ(placeholders(en["onboarding1"].get<std::string>()),
              (std::set<std::string>{"§appname"}));
}

class LocalizedStringTest : public ::testing::Test {
protected:
    void TearDown() override { platform::Strings::shared().setLanguage(previous_); }

private:
    // Taken when the fixture object is built, before a test body can switch the language.
    std::string previous_ = platform::Strings::shared().language();
};

TEST(LocalizedStringKeys, MembersAreUniqueAndOnlyTheExpandKeyStandsTwice) {
    std::set<std::string> names;
    std::set<std::string> keys;
    std::vector<std::string> repeatedKeys;
    for (const auto& member : members()) {
        EXPECT_TRUE(names.insert(member.name).second) << member.name;
        // insert returns false in second for a key already seen, so each use after the first is
        // recorded. A third use of Expand would be listed twice and fail the comparison.
        if (!keys.insert(member.key).second) {
            repeatedKeys.push_back(member.key);
        }
    }
    EXPECT_EQ(repeatedKeys, std::vector<std::string>{"Expand"});
}

TEST_F(LocalizedStringTest, TextsFollowTheLanguage) {
    auto& strings = platform::Strings::shared();
    ASSERT_TRUE(strings.setLanguage("en"));
    EXPECT_EQ(LocalizedString::step(), "Step");
    EXPECT_EQ(LocalizedString::noSolution(), "No solution");
    EXPECT_EQ(LocalizedString::touchToUnlock(), "Touch to unlock");
    EXPECT_EQ(LocalizedString::calculateVerb(), "Calculate");
    EXPECT_EQ(LocalizedString::expand(), LocalizedString::expandMath());
    ASSERT_TRUE(strings.setLanguage("de"));
    EXPECT_EQ(LocalizedString::step(), "Schritt");
    EXPECT_EQ(LocalizedString::yourInput(), "Deine Eingabe");
    // German needs two words here, Kürzen for reducing a fraction and Abbrechen for stopping an
    // action, so these two members cannot share a key.
    EXPECT_EQ(LocalizedString::cancelMath(), "Kürzen");
    EXPECT_EQ(LocalizedString::cancel(), "Abbrechen");
}

} // namespace
} // namespace quarvel
