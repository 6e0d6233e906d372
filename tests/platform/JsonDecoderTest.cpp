/*
 * Feeds nested record types through the JSON decoder and compares the decoded fields or the exact
 * error text. A catalogue asks for its apps, an app for its conditions, and a condition for its
 * two members, so one call runs the whole chain and an error path grows along it. Several tests
 * start from one valid document and alter a single member, which ties a failure to that member.
 * The last test sends the same records in as a property value instead of text, and decodes bare
 * lists and maps with no record around them.
 */
#include "platform/foundation/Json.h"
#include "tests/platform/PropertyTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quarvel::platform {
namespace {

struct Condition {
    std::string field;
    std::int64_t value = 0;

    static Condition decode(JsonDecoder& decoder) {
        return {.field = decoder.require<std::string>("field"),
                .value = decoder.require<std::int64_t>("value")};
    }
};

// Between them the fields cover the conversions under test: text, a 32-bit integer, a flag, a
// double, a string map and two optionals. Designated initializers must follow declaration order,
// so a new field has to go in the same place here and in decode.
struct App {
    std::string name;
    int count = 0;
    bool active = false;
    double ratio = 0;
    std::map<std::string, std::string> titles;
    std::optional<std::vector<Condition>> conditions;
    std::optional<PropertyDictionary> extra;

    static App decode(JsonDecoder& decoder) {
        // A braced initializer is evaluated left to right, so name is asked for first and extra
        // last.
        return {.name = decoder.require<std::string>("name"),
                .count = decoder.require<int>("count"),
                .active = decoder.require<bool>("active"),
                .ratio = decoder.require<double>("ratio"),
                .titles = decoder.require<std::map<std::string, std::string>>("titles"),
                .conditions = decoder.optional<std::vector<Condition>>("conditions"),
                .extra = decoder.optional<PropertyDictionary>("extra")};
    }
};

struct Catalogue {
    std::vector<App> apps;

    static Catalogue decode(JsonDecoder& decoder) {
        return {.apps = decoder.require<std::vector<App>>("apps")};
    }
};

// One app in a catalogue, with `member` replaced by `replacement` (or removed when empty).
std::string catalogueWith(const std::string& member, const char* replacement) {
    // The base document holds a valid value for every member App requires. It has no "extra", and
    // its "unknown" member is one that no record asks for.
    auto app = nlohmann::json::parse(R"({"name":"Kivo","count":3,"active":true,"ratio":0.5,
        "titles":{"de":"Rechner","en":"Calculator"},
        "conditions":[{"field":"lang","value":1},{"field":"os","value":2}],
        "unknown":{"ignored":[null]}})");
    if (!member.empty()) {
        // A null pointer and the text "null" are different cases: the first removes the member,
        // the second stores a JSON null. For a required member they lead to different messages.
        if (replacement == nullptr) {
            app.erase(member);
        } else {
            // The replacement is parsed as JSON, so text needs its own quotes: "\"3\"" stores a
            // string where "3" would store a number. Indexing adds a member that is not there yet,
            // which is how "extra" gets in.
            app[member] = nlohmann::json::parse(replacement);
        }
    }
    // A list whose entries are pairs starting with a string becomes an object, which gives the
    // outer braces their "apps" member. The inner list starts with an object and therefore stays
    // an array.
    return nlohmann::json{{"apps", {app, app}}}.dump();
}

TEST(JsonDecoder, DecodesARecordTableAndIgnoresUnknownMembers) {
    const auto decoded = decodeJsonText<Catalogue>(catalogueWith("", nullptr));
    ASSERT_TRUE(decoded) << decoded.error().message;
    ASSERT_EQ(decoded->apps.size(), 2u);
    const auto& app = decoded->apps[0];
    EXPECT_EQ(app.name, "Kivo");
    EXPECT_EQ(app.count, 3);
    EXPECT_TRUE(app.active);
    // 0.5 has an exact binary form, so an exact comparison holds.
    EXPECT_EQ(app.ratio, 0.5);
    EXPECT_EQ(app.titles.at("de"), "Rechner");
    ASSERT_TRUE(app.conditions);
    EXPECT_EQ((*app.conditions)[1].field, "os");
    EXPECT_EQ((*app.conditions)[1].value, 2);
    EXPECT_FALSE(app.extra);
}

TEST(JsonDecoder, OptionalMembersMayBeMissingOrNull) {
    struct Row {
        const char* member;
        const char* replacement;
    };
    // "extra" is not in the base document, so removing it changes nothing and that row tests plain
    // absence.
    for (const auto& row : {Row{"conditions", nullptr}, Row{"conditions", "null"},
                            Row{"extra", nullptr}, Row{"extra", "null"}}) {
        const auto decoded = decodeJsonText<Catalogue>(catalogueWith(row.member, row.replacement));
        ASSERT_TRUE(decoded) << row.member << " = " << (row.replacement ? row.replacement : "-");
        const auto& app = decoded->apps[0];
        EXPECT_FALSE(std::string_view(row.member) == "conditions" ? app.conditions.has_value()
                                                                  : app.extra.has_value());
    }
    const auto withExtra = decodeJsonText<Catalogue>(catalogueWith("extra", R"({"a":[1,"b"]})"));
    ASSERT_TRUE(withExtra);
    // Comparing the optional with a plain dictionary also fails when the optional is empty, so no
    // separate check is needed.
    EXPECT_EQ(withExtra->apps[0].extra, (PropertyDictionary{{"a", PropertyArray{1, "b"}}}));
}

TEST(JsonDecoder, FailsTheDocumentNamingTheMemberPath) {
    struct Row {
        const char* member;
        const char* replacement; // null: the member is removed
        const char* error;
    };
    // Paths join members with dots and list positions with brackets, counted from 0. The numbers
    // mark the limits: 3000000000 is above 2147483647, the largest 32-bit integer, and 1e30 is
    // above the 64-bit maximum of about 9.2e18.
    const Row rows[] = {
        {"name", nullptr, "apps[0].name: required member is missing"},
        {"name", "null", "apps[0].name: expected a value, found null"},
        {"name", "7", "apps[0].name: expected a string, found an integer"},
        {"count", "\"3\"", "apps[0].count: expected an integer, found a string"},
        {"count", "1.5", "apps[0].count: 1.5 is not a 32-bit integer"},
        {"count", "3000000000", "apps[0].count: 3000000000 is not a 32-bit integer"},
        {"active", "1", "apps[0].active: expected a boolean, found an integer"},
        {"ratio", "true", "apps[0].ratio: expected a number, found a boolean"},
        {"titles", "[]", "apps[0].titles: expected an object, found an array"},
        {"titles", R"({"de":5})", "apps[0].titles.de: expected a string, found an integer"},
        {"conditions", "{}", "apps[0].conditions: expected an array, found an object"},
        {"conditions", R"([{"field":"a","value":1},{"field":"b"}])",
         "apps[0].conditions[1].value: required member is missing"},
        {"conditions", R"([{"field":"a","value":1e30}])",
         "apps[0].conditions[0].value: 1e+30 is not a 64-bit integer"},
        {"conditions", R"([7])", "apps[0].conditions[0]: expected an object, found an integer"},
        {"extra", R"({"a":[1,null]})", "apps[0].extra.a[1]: null has no property-list form"},
    };
    for (const auto& row : rows) {
        const auto decoded = decodeJsonText<Catalogue>(catalogueWith(row.member, row.replacement));
        ASSERT_FALSE(decoded) << row.member << " = " << (row.replacement ? row.replacement : "-");
        // Both apps carry the same fault, yet the expected text names only apps[0]: the message
        // covers the first fault and is not a list.
        EXPECT_EQ(decoded.error().message, row.error);
    }
}

TEST(JsonDecoder, ReportsDocumentLevelFaults) {
    // A fault at the top has no path and is shown as "(root)". Syntax errors carry the JSON
    // parser's own wording, so these rows depend on the nlohmann library. In the last row the
    // stray brace is the tenth character, hence column 10.
    const std::pair<const char*, const char*> rows[] = {
        {"[]", "(root): expected an object, found an array"},
        {R"({"apps":null})", "apps: expected a value, found null"},
        {R"({"apps":[1,2]})", "apps[0]: expected an object, found an integer"},
        {"", "invalid JSON: parse error at line 1, column 1: syntax error while parsing value - "
             "unexpected end of input; expected '[', '{', or a literal"},
        {R"({"apps":[})", "invalid JSON: parse error at line 1, column 10: syntax error while "
                          "parsing value - unexpected '}'; expected '[', '{', or a literal"},
    };
    for (const auto& [text, error] : rows) {
        const auto decoded = decodeJsonText<Catalogue>(text);
        ASSERT_FALSE(decoded) << text;
        EXPECT_EQ(decoded.error().message, error) << text;
    }
}

TEST(JsonDecoder, AcceptsWholeFloatsAsIntegersAndIntegersAsDoubles) {
    // The value is still written as 2.0 in the document, so the decoder meets a float. It is
    // accepted because it has no fraction, unlike the 1.5 refused above.
    const auto decoded = decodeJsonText<Catalogue>(catalogueWith("count", "2.0"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->apps[0].count, 2);
    const auto whole = decodeJsonText<Catalogue>(catalogueWith("ratio", "2"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->apps[0].ratio, 2.0);
}

TEST(JsonDecoder, DecodesPropertyValuesAndTopLevelCollections) {
    // The optional members are left out, while titles is required and has to be present even
    // though it is empty.
    const PropertyValue fromPlist = PropertyDictionary{
        {"apps", PropertyArray{PropertyDictionary{{"name", "A"},
                                                  {"count", 1},
                                                  {"active", false},
                                                  {"ratio", 1.0},
                                                  {"titles", PropertyDictionary{}}}}}};
    const auto decoded = decodePropertyValue<Catalogue>(fromPlist);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->apps.at(0).name, "A");

    // The other required members are missing too, but the date in name is what has to be reported.
    const auto dated = decodePropertyValue<Catalogue>(
        PropertyDictionary{{"apps", PropertyArray{PropertyDictionary{{"name", dateAt(0)}}}}});
    ASSERT_FALSE(dated);
    EXPECT_EQ(dated.error().message, "apps[0].name: a date has no JSON form");

    const auto list = decodeJsonText<std::vector<std::string>>(R"(["a","b"])");
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (std::vector<std::string>{"a", "b"}));
    // With no record around it, the map key itself starts the path, so the second element under
    // "x" is x[1].
    const auto table = decodeJsonText<std::map<std::string, std::vector<int>>>(R"({"x":[1,"2"]})");
    ASSERT_FALSE(table);
    EXPECT_EQ(table.error().message, "x[1]: expected an integer, found a string");
}

} // namespace
} // namespace quarvel::platform
