/*
 * Covers how an AppKey converts to and from its raw text, index and byte, how keys are ordered,
 * and how titles and the preferred language code follow the app language. Conversions from unknown
 * input give an empty optional rather than some default key. The language lives in a shared
 * object, so tests that change it use the LanguageGuard fixture, which puts the earlier one back.
 */
#include "core/AppKey.h"

#include "platform/foundation/LocalizedStrings.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace quarvel {
namespace {

// Keeps the app's language as it was, whatever a test sets.
class LanguageGuard : public ::testing::Test {
protected:
    void TearDown() override { platform::Strings::shared().setLanguage(previous_); }

private:
    // GoogleTest builds a new fixture object for each test before its body runs, so this holds the
    // language from before the test's first setLanguage call.
    std::string previous_ = platform::Strings::shared().language();
};

TEST(AppKeyTest, EveryKeyRoundTripsAndRawValuesAndTitlesAreUnique) {
    std::set<std::string_view> raws;
    std::set<std::string_view> titles;
    for (std::size_t i = 0; i < allAppKeys().size(); ++i) {
        const AppKey key = allAppKeys()[i];
        SCOPED_TRACE(rawValue(key));
        EXPECT_EQ(static_cast<std::size_t>(key), i) << "listed in case order";
        // An empty optional never equals a key, so each of these three lines also fails if the way
        // back finds nothing.
        EXPECT_EQ(appKeyFromRawValue(rawValue(key)), key);
        EXPECT_EQ(appKeyFromIndex(static_cast<long long>(i)), key);
        EXPECT_EQ(appKeyFromByte(appKeyByte(key)), key);
        // insert reports false in second when an equal text is already in the set, so a duplicate
        // fails at the later of the two keys.
        EXPECT_TRUE(raws.insert(rawValue(key)).second);
        EXPECT_TRUE(titles.insert(title(key)).second);
    }
}

TEST(AppKeyTest, StatedRows) {
    struct Row {
        AppKey key;
        std::size_t index;
        const char* raw;
        const char* title;
    };
    // The round trip above would still pass if a raw text were respelled in both directions. These
    // literals catch that, and they also fix the numbers of the listed cases.
    const Row rows[] = {
        {AppKey::LE, 0, "LE", "Linear Equation"},
        {AppKey::PQ, 3, "PQ", "p-q Formula"},
        {AppKey::SC, 11, "SC", "Circle and Sphere"},
        {AppKey::PLF, 22, "PLF", "Power and Logarithmic function"},
        {AppKey::HTTIE, 33, "HTTIE", "Hypothesis Test - Type I Error"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(static_cast<std::size_t>(row.key), row.index) << row.raw;
        EXPECT_EQ(rawValue(row.key), row.raw);
        EXPECT_EQ(title(row.key), row.title);
    }
    EXPECT_EQ(allAppKeys().size(), appKeyCount);
}

TEST(AppKeyTest, UnknownTextsAndNumbersGiveNoKey) {
    // Matching is exact: a different case, a space at either end or an extra character is enough
    // to give no key.
    for (const char* raw : {"le", "Le", "", " LE", "LE ", "HTTIE2", "Main"}) {
        EXPECT_EQ(appKeyFromRawValue(raw), std::nullopt) << '"' << raw << '"';
    }
    EXPECT_EQ(appKeyFromRawValue("HTTIE"), AppKey::HTTIE);
    EXPECT_EQ(static_cast<int>(AppKey::HTTIE), 33);
    const auto count = static_cast<long long>(appKeyCount);
    // count is the first index past the end. The last value is the smallest long long, written as
    // a subtraction because its digits without the sign do not fit the type.
    for (long long index : {-1LL, count, count + 1, 255LL, -9223372036854775807LL - 1}) {
        EXPECT_EQ(appKeyFromIndex(index), std::nullopt) << index;
    }
    EXPECT_EQ(appKeyFromByte(noAppKeyByte), std::nullopt);
    EXPECT_EQ(appKeyFromByte(255), std::nullopt);
    // No key is written as appKeyCount, which is 34, one past HTTIE's 33, so it cannot collide
    // with the byte of a real key.
    EXPECT_EQ(appKeyByte(std::nullopt), appKeyCount);
}

TEST(AppKeyTest, KeysSortByRawValueText) {
    // The operators compare raw texts letter by letter, and a prefix comes first: SC is before
    // SCT, and SCT before SFC because C precedes F.
    EXPECT_LT(AppKey::AC, AppKey::APC);
    EXPECT_LT(AppKey::APC, AppKey::AT);
    EXPECT_LT(AppKey::PC, AppKey::PLF);
    EXPECT_LT(AppKey::PLF, AppKey::PM);
    EXPECT_LT(AppKey::SC, AppKey::SCT);
    EXPECT_LT(AppKey::SCT, AppKey::SFC);
    EXPECT_GT(AppKey::LE, AppKey::HTTIE); // case order would say the opposite
    EXPECT_LE(AppKey::UC, AppKey::UC);
    EXPECT_GE(AppKey::UC, AppKey::SPC);

    auto keys = std::vector<AppKey>(allAppKeys().begin(), allAppKeys().end());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys.front(), AppKey::AC);
    EXPECT_EQ(keys.back(), AppKey::UC);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end(),
                               [](AppKey a, AppKey b) { return rawValue(a) < rawValue(b); }));
}

using AppKeyLanguageTest = LanguageGuard;

TEST_F(AppKeyLanguageTest, TitlesAndHeadingsFollowTheLanguage) {
    auto& strings = platform::Strings::shared();
    ASSERT_TRUE(strings.setLanguage("en"));
    EXPECT_EQ(localizedTitle(AppKey::RF), "Reduce fractions");
    // The categories are fetched again after each switch, because their titles depend on the
    // language in force at the call.
    EXPECT_EQ(appKeyCategories().front().title, "Fractional Arithmetic");

    ASSERT_TRUE(strings.setLanguage("de"));
    EXPECT_EQ(localizedTitle(AppKey::RF), "Brüche kürzen");
    EXPECT_EQ(appKeyCategories().back().title, "Stochastik");

    // A language without a table falls back to English.
    ASSERT_TRUE(strings.setLanguage("it"));
    // setLanguage reports success for "it" as well, so the fallback shows only in the text that
    // comes back.
    EXPECT_EQ(localizedTitle(AppKey::HTTIE), "Hypothesis Test - Type I Error");
}

TEST(AppKeyTest, PreferredLanguageCode) {
    // The part before the first hyphen or underscore decides, whatever its case: zh-Hans-CN gives
    // zh and HI gives hi. An unsupported or empty part, as in "it", "-" or "1234", gives en.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"de", "de"},    {"de-DE", "de"}, {"de_AT", "de"}, {"zh-Hans-CN", "zh"}, {"ja_JP", "ja"},
        {"en-GB", "en"}, {"es", "es"},    {"ko-KR", "ko"}, {"pt-BR", "pt"},      {"ru", "ru"},
        {"fr-CA", "fr"}, {"id", "id"},    {"hi-IN", "hi"}, {"HI", "hi"},         {"it", "en"},
        {"it-IT", "en"}, {"nl", "en"},    {"", "en"},      {"-", "en"},          {"1234", "en"},
    };
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(preferredLanguageCode(locale), expected) << "locale \"" << locale << '"';
    }
}

TEST_F(AppKeyLanguageTest, PreferredLanguageCodeOfTheAppLanguage) {
    auto& strings = platform::Strings::shared();
    ASSERT_TRUE(strings.setLanguage("hi"));
    EXPECT_EQ(preferredLanguageCode(), "hi");
    ASSERT_TRUE(strings.setLanguage("it"));
    EXPECT_EQ(preferredLanguageCode(), "en");
}

} // namespace
} // namespace quarvel
