/*
 * Checks how a lookup falls back from the chosen language to English and then to the key itself,
 * and how language codes are normalised or refused. It also covers damaged tables, a changed
 * resource root and reads that overlap language changes. Tests choose a language with setLanguage
 * and compare what localized returns with texts kept under the test data folder. A fresh fixture
 * for each test means that neither a chosen language nor a changed root carries over.
 */
#include "platform/foundation/LocalizedStrings.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace quarvel::platform {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

class StringsTest : public ::testing::Test {
protected:
    // Must stay above strings, which is built from it: members are constructed in the order of
    // declaration.
    Resources resources{QUARVEL_TEST_DATA "/resources"};
    Strings strings{resources};
};

TEST_F(StringsTest, LooksUpTheLanguageThenEnglishThenTheKey) {
    const struct {
        const char* language;
        const char* key;
        const char* expected;
    } cases[] = {
        {"en", "Step", "Step"},
        {"en", "emptyText", ""},
        {"en", "Not a key", "Not a key"},
        {"de", "Step", "Schritt"},
        {"de", "Result", "Ergebnis"},
        {"de", "onlyEnglish", "Only in English"},
        {"de", "count", "count"}, // not a text: ignored, and English has none either
        {"de", "Not a key", "Not a key"},
        {"sv", "Step", "Step"}, // no table for the language at all
        {"sv", "Not a key", "Not a key"},
    };
    // One Strings object goes through all the rows, so a table left over from "de" would show up
    // as "Schritt" in the "sv" row.
    for (const auto& c : cases) {
        ASSERT_TRUE(strings.setLanguage(c.language));
        EXPECT_EQ(strings.localized(c.key), c.expected)
            << "language " << c.language << ", key \"" << c.key << "\"";
    }
}

TEST_F(StringsTest, NormalisesLanguageCodes) {
    const struct {
        const char* code;
        const char* expected; // "" when refused
    } cases[] = {
        {"de", "de"},      {"de-DE", "de"}, {"de_DE", "de"}, {"DE", "de"},
        {"zh-Hans", "zh"}, {"", ""},        {"d", ""},       {"-DE", ""},
        {"../en", ""},     {"de DE", ""},   {"d3", ""},      {"deutschland", ""},
    };
    // Only the part before '-' or '_' counts, in lower case: "de_DE" gives "de". "-DE" leaves
    // nothing before the separator, and "d" and "deutschland" are refused for their length.
    for (const auto& c : cases) {
        EXPECT_EQ(Strings::normalizedLanguage(c.code), c.expected) << "code \"" << c.code << "\"";
    }
}

TEST_F(StringsTest, RefusedLanguageKeepsTheCurrentOne) {
    EXPECT_EQ(strings.language(), "en");
    EXPECT_TRUE(strings.setLanguage("de-DE"));
    EXPECT_EQ(strings.language(), "de");
    EXPECT_FALSE(strings.setLanguage("../strings/de"));
    EXPECT_EQ(strings.language(), "de");
    EXPECT_EQ(strings.localized("Step"), "Schritt");
}

TEST_F(StringsTest, MalformedTableIsReportedOnceAndTreatedAsEmpty) {
    for (const char* language : {"fr", "it"}) { // fr is cut short, it is an array
        ASSERT_TRUE(strings.setLanguage(language));
        // Capturing starts after setLanguage, so the report has to come from the lookups, where
        // the table is first needed.
        CaptureStderr();
        EXPECT_EQ(strings.localized("Step"), "Step") << language;
        EXPECT_EQ(strings.localized("onlyEnglish"), "Only in English") << language;
        EXPECT_EQ(strings.localized("Not a key"), "Not a key") << language;
        const std::string report = GetCapturedStderr();
        EXPECT_NE(report.find(std::string(language) + ".json"), std::string::npos) << report;
        // The first and last positions are equal only if the phrase doesn't occur twice, so three
        // lookups must not give three reports.
        EXPECT_EQ(report.find("string table"), report.rfind("string table")) << report;
    }
}

TEST_F(StringsTest, ChangedRootIsNotServedFromTheOldTables) {
    ASSERT_TRUE(strings.setLanguage("de"));
    EXPECT_EQ(strings.localized("Step"), "Schritt");
    resources.setRoot(QUARVEL_TEST_DATA "/no-such-folder");
    EXPECT_EQ(strings.localized("Step"), "Step");
}

TEST_F(StringsTest, ConcurrentReadsAndLanguageChangesAgree) {
    // A jthread joins when destroyed, so the readers end with this vector, before the fixture's
    // strings go away.
    std::vector<std::jthread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([this] {
            for (int i = 0; i < 200; ++i) {
                const std::string text = strings.localized("Step");
                EXPECT_TRUE(text == "Step" || text == "Schritt") << text;
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        strings.setLanguage(i % 2 == 0 ? "de" : "en");
    }
}

} // namespace
} // namespace quarvel::platform
