/*
 * Checks the reader that turns an XML property list into a PropertyValue tree or an error with a
 * message. Most tests wrap a short body with plist(), read it, and compare either the resulting
 * value or part of the message. The rest cover the line number in errors, the nesting limit and
 * reading from a file. Results are checked with ASSERT before they are dereferenced, since a
 * failed read holds an error and no value.
 */
#include "platform/foundation/PropertyList.h"

#include "tests/platform/PropertyTestSupport.h"

#include <cmath>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

namespace quarvel::platform {
namespace {

using ::testing::HasSubstr;

// The header takes two lines and the body begins on the third, directly after the opening <plist>
// tag. ErrorsNameTheLine counts on this layout, so adding or removing a line here shifts the
// number it expects.
std::string plist(const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)" +
           body + "</plist>\n";
}

// One document holds dictionaries, arrays and the scalar kinds together, so nesting, key order and
// the skipping of comments and layout whitespace are tested at once.
TEST(PropertyList, ReadsEveryElementKind) {
    const auto xml = plist(R"(
<dict>
    <key>apps</key>
    <array>
        <dict>
            <key>appId</key><string>id123</string>
            <key>isActive</key><true/>
            <key>isHidden</key><false/>
            <key>calculationsUntilInterstitial</key><integer>12</integer>
            <key>rating</key><real>4.5</real>
            <key>appName</key><dict><key>de</key><string>Rechner &amp; mehr</string></dict>
        </dict>
    </array>
    <!-- a comment is ignored -->
    <key>released</key><date>2011-03-20T16:07:45Z</date>
    <key>icon</key><data>
        AAEC
        /w==
    </data>
    <key>empty</key><string/>
</dict>
)");
    const auto read = readPropertyList(xml);
    ASSERT_TRUE(read) << read.error().message;
    // Kinds have to match as well as contents: 12 stays an integer, 4.5 a double and <true/> a
    // boolean. The base64 text is split over two lines; AAEC gives the bytes 0, 1, 2 and /w==
    // gives 255. The date is 1300637265 seconds after the start of 1970.
    const PropertyValue expected = PropertyDictionary{
        {"apps", PropertyArray{PropertyDictionary{
                     {"appId", "id123"},
                     {"isActive", true},
                     {"isHidden", false},
                     {"calculationsUntilInterstitial", 12},
                     {"rating", 4.5},
                     {"appName", PropertyDictionary{{"de", "Rechner & mehr"}}},
                 }}},
        {"released", dateAt(1300637265)},
        {"icon", PropertyData{0, 1, 2, 255}},
        {"empty", ""},
    };
    EXPECT_EQ(*read, expected);
}

TEST(PropertyList, ReadsScalarForms) {
    // Spaces around an integer are dropped, while those in a string are kept. 0x1F is read as 16 +
    // 15 = 31, both ends of the signed 64-bit range fit, and where a key occurs twice the later
    // value wins, so a becomes 2.
    const std::pair<const char*, PropertyValue> rows[] = {
        {"<integer>-42</integer>", -42},
        {"<integer> 7 </integer>", 7},
        {"<integer>0x1F</integer>", 31},
        {"<integer>9223372036854775807</integer>", std::numeric_limits<std::int64_t>::max()},
        {"<integer>-9223372036854775808</integer>", std::numeric_limits<std::int64_t>::min()},
        {"<real>-1.25e3</real>", -1250.0},
        {"<real>+2</real>", 2.0},
        {"<real>-infinity</real>", -std::numeric_limits<double>::infinity()},
        {"<string>  spaced  </string>", "  spaced  "},
        {"<string><![CDATA[<b>&]]></string>", "<b>&"},
        {"<string>caf&#233;</string>", "café"},
        {"<date>2000-02-29T00:00:00Z</date>", dateAt(951782400)},
        {"<data></data>", PropertyData{}},
        {"<array/>", PropertyArray{}},
        {"<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>",
         PropertyDictionary{{"a", 2}}},
    };
    for (const auto& [body, expected] : rows) {
        const auto read = readPropertyList(plist(body));
        ASSERT_TRUE(read) << body << ": " << read.error().message;
        EXPECT_EQ(*read, expected) << body;
    }
    // NaN is unequal even to itself, so it cannot be a row of the table above. The fallback 0
    // makes the check fail if the value has another kind.
    const auto nan = readPropertyList(plist("<real>nan</real>"));
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(nan->read<double>().valueOr(0)));
}

TEST(PropertyList, MalformedInputIsAClearError) {
    // Each row gives only a part of the message, so the line prefix need not be repeated.
    // 9223372036854775808 is one above the largest signed 64-bit integer and must not wrap to a
    // negative value. 1e999 exceeds the range of a double and must not become infinity, although
    // infinity written out as a word is accepted.
    const std::pair<std::string, const char*> rows[] = {
        {"", "malformed XML (No document element found)"},
        {"bplist00\x01\x02", "binary property lists are not supported"},
        {"<plist><dict>", "line 1: malformed XML (Start-end tags mismatch)"},
        {"<dict/>", "the root element is <dict>, not <plist>"},
        {plist(""), "<plist> must hold exactly one value, found 0"},
        {plist("<string>a</string><string>b</string>"), "must hold exactly one value, found 2"},
        {plist("<dict><key>a</key></dict>"), "key \"a\" has no value"},
        {plist("<dict><string>a</string><string>b</string></dict>"),
         "expected <key> in <dict>, found <string>"},
        {plist("<dict><key>a<b/></key><true/></dict>"), "<key> must not contain <b>"},
        {plist("<array>loose<true/></array>"), "unexpected text inside <array>"},
        {plist("<integer>12x</integer>"), "invalid integer \"12x\""},
        {plist("<integer></integer>"), "invalid integer \"\""},
        {plist("<integer>9223372036854775808</integer>"), "invalid integer"},
        {plist("<real>1e999</real>"), "invalid real \"1e999\""},
        {plist("<real>one</real>"), "invalid real \"one\""},
        {plist("<date>2011-13-01T00:00:00Z</date>"), "invalid date"},
        {plist("<data>A!==</data>"), "invalid base64 data"},
        {plist("<true>yes</true>"), "<true> must be empty"},
        {plist("<set/>"), "unknown element <set>"},
    };
    for (const auto& [xml, error] : rows) {
        const auto read = readPropertyList(xml);
        ASSERT_FALSE(read) << xml;
        EXPECT_THAT(read.error().message, HasSubstr(error)) << xml;
    }
}

TEST(PropertyList, ErrorsNameTheLine) {
    const auto read =
        readPropertyList(plist("\n<array>\n<integer>1</integer>\n<real>x</real>\n</array>"));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message, "property list, line 6: invalid real \"x\"");
}

TEST(PropertyList, RefusesDeepNestingInsteadOfOverflowingTheStack) {
    std::string body;
    // The 2000 levels are balanced and well formed, so the refusal can only come from the depth
    // limit of 512.
    for (int i = 0; i < 2000; ++i) {
        body += "<array>";
    }
    for (int i = 0; i < 2000; ++i) {
        body += "</array>";
    }
    const auto read = readPropertyList(plist(body));
    ASSERT_FALSE(read);
    EXPECT_THAT(read.error().message, HasSubstr("nested deeper than 512 levels"));
}

TEST(PropertyList, ReadsFilesAndReportsMissingOnes) {
    // Declared first and so destroyed last, after the results read from its files.
    ScratchFolder folder;
    const auto file = folder.path() / "RemoteConfigDefaults.plist";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(file) << plist("<dict><key>apps</key><array/></dict>");
    const auto read = readPropertyListFile(file);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, PropertyValue(PropertyDictionary{{"apps", PropertyArray{}}}));

    // The folder exists and only the file is absent, so the error concerns opening the file.
    const auto missing = readPropertyListFile(folder.path() / "absent.plist");
    ASSERT_FALSE(missing);
    EXPECT_THAT(missing.error().message, HasSubstr("cannot open"));
}

} // namespace
} // namespace quarvel::platform
