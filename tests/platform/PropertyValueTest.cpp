/*
 * Checks PropertyValue and the text forms it is converted to: typed reads, equality, ISO dates,
 * base64, and two kinds of JSON. Storage JSON marks dates, data and non-finite numbers with tags,
 * so that each value can be read back with its kind. Plain JSON has no tags and refuses those
 * values with an error that names the place. Most tests are tables of value and text, and the
 * date, base64 and storage tables are run in both directions.
 */
#include "platform/foundation/PropertyValue.h"

#include "platform/foundation/PropertyJson.h"
#include "tests/platform/PropertyTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace quarvel::platform {
namespace {

// Constant because it is built once for the whole program and read by more than one test.
const PropertyValue calculation = PropertyDictionary{
    {"latexString", "x^2-4=0"},
    {"inputParameters", PropertyDictionary{{"p", "0"}, {"q", "-4"}}},
    {"solutionSteps", PropertyArray{}},
    {"setupParameter", PropertyDictionary{{"appKey", "PQ"}, {"inputCalculationSelection", 1}}},
};

TEST(PropertyValue, TypedReadsTellMissingFromWrongType) {
    struct Row {
        const char* what;
        ReadResult<PropertyValue> actual;
        ReadResult<PropertyValue> expected;
    };
    // Reads give results of different types, such as string or bool. This turns each into a result
    // holding a PropertyValue and passes an error through unchanged, so that all fit one column of
    // the table.
    const auto wrap = [](auto result) -> ReadResult<PropertyValue> {
        if (!result) {
            return result.error();
        }
        return PropertyValue(*result);
    };
    // Only an integer read as a double is converted: 1 becomes 1.0. The other way round, 2.0 read
    // as an integer is a wrong type, and so is an integer read as bool. Asking a number for a
    // member is a wrong type too, not a missing one.
    const Row rows[] = {
        {"string member", wrap(calculation.read<std::string>("latexString")),
         PropertyValue("x^2-4=0")},
        {"absent member", wrap(calculation.read<std::string>("title")), ReadError::Missing},
        {"dictionary read as string", wrap(calculation.read<std::string>("inputParameters")),
         ReadError::WrongType},
        {"integer read as double",
         wrap(calculation.find("setupParameter")->read<double>("inputCalculationSelection")),
         PropertyValue(1.0)},
        {"integer read as bool",
         wrap(calculation.find("setupParameter")->read<bool>("inputCalculationSelection")),
         ReadError::WrongType},
        {"member of a non-dictionary", wrap(PropertyValue(3).read<std::int64_t>("x")),
         ReadError::WrongType},
        {"double read as integer", wrap(PropertyValue(2.0).read<std::int64_t>()),
         ReadError::WrongType},
        {"free read on a dictionary",
         wrap(read<PropertyArray>(*calculation.as<PropertyDictionary>(), "solutionSteps")),
         PropertyValue(PropertyArray{})},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.actual, row.expected) << row.what;
    }
}

TEST(PropertyValue, EqualityComparesKindAndContent) {
    EXPECT_EQ(calculation, PropertyValue(calculation));
    EXPECT_NE(PropertyValue(1), PropertyValue(1.0));
    EXPECT_NE(PropertyValue(true), PropertyValue(1));
    EXPECT_NE(PropertyValue("1"), PropertyValue(1));
    EXPECT_NE(PropertyValue(PropertyArray{1, 2}), PropertyValue(PropertyArray{2, 1}));
    // A value built without arguments is the empty string; there is no separate null kind.
    EXPECT_EQ(PropertyValue(), PropertyValue(""));
}

TEST(IsoDate, FormatsAndParsesUtc) {
    struct Row {
        PropertyDate date;
        const char* text;
    };
    // The fraction is written without trailing zeros, so 250000000 nanoseconds become .25, while a
    // single nanosecond needs all nine digits. Half a second before 1970 counts from the earlier
    // full second, hence 23:59:59.5 on the last day of 1969.
    const Row rows[] = {
        {dateAt(0), "1970-01-01T00:00:00Z"},
        {dateAt(1300637265), "2011-03-20T16:07:45Z"},
        {dateAt(1300637265, 250'000'000), "2011-03-20T16:07:45.25Z"},
        {dateAt(1300637265, 1), "2011-03-20T16:07:45.000000001Z"},
        {dateAt(-1, 500'000'000), "1969-12-31T23:59:59.5Z"},
        {dateAt(951782400), "2000-02-29T00:00:00Z"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(formatIsoDate(row.date), row.text);
        EXPECT_EQ(parseIsoDate(row.text), row.date) << row.text;
    }
}

TEST(IsoDate, RejectsOtherTexts) {
    // Only the form ending in Z with real calendar values passes: no 30 February, no hour 24, no
    // offset, no more than nine fraction digits. The years 0001 and 9999 are well formed but
    // refused as well; 64 bits of nanoseconds reach only about 292 years to either side of 1970.
    for (const char* text :
         {"", "2011-03-20", "2011-03-20T16:07:45", "2011-03-20 16:07:45Z", "2011-02-30T00:00:00Z",
          "2011-03-20T24:00:00Z", "2011-03-20T16:07:45.Z", "2011-03-20T16:07:45.1234567890Z",
          "2011-03-20T16:07:45+01:00", "0001-01-01T00:00:00Z", "9999-12-31T23:59:59Z",
          "2O11-03-20T16:07:45Z"}) {
        EXPECT_FALSE(parseIsoDate(text)) << text;
    }
}

TEST(Base64, EncodesAndDecodesRfc4648) {
    // Three bytes make four characters, and a shorter last group is filled up with =. One byte
    // leaves two characters and ==, two bytes leave three characters and one =.
    const std::pair<PropertyData, const char*> rows[] = {
        {{}, ""},
        {{'f'}, "Zg=="},
        {{'f', 'o'}, "Zm8="},
        {{'f', 'o', 'o'}, "Zm9v"},
        {{0x00, 0xFF, 0x10, 0x80}, "AP8QgA=="},
    };
    for (const auto& [bytes, text] : rows) {
        EXPECT_EQ(encodeBase64(bytes), text);
        EXPECT_EQ(decodeBase64(text), bytes) << text;
    }
    // Whitespace is skipped wherever it stands, so the two lines join to Zm9vZg==, which is "foo"
    // followed by "f".
    EXPECT_EQ(decodeBase64(" Zm9v\n  Zg==\n"), (PropertyData{'f', 'o', 'o', 'f'}));
    // In turn: padding left out, too much padding, data after the padding, a foreign character,
    // and a letter after the first =.
    for (const char* bad : {"Zg", "Z===", "Zg==Zg==", "Zm9v!", "Zg=a"}) {
        EXPECT_FALSE(decodeBase64(bad)) << bad;
    }
}

TEST(StorageJson, WritesTheDocumentedTaggedForm) {
    // 2 and 2.0 are written differently so that the kind survives. A dictionary whose only key is
    // $date would read back as a date, so it is wrapped in $dict; with a second key beside it
    // there is no such confusion and it is written plainly.
    const std::pair<PropertyValue, const char*> rows[] = {
        {PropertyValue(2), "2"},
        {PropertyValue(2.0), "2.0"},
        {PropertyValue(-0.0), "-0.0"},
        {PropertyValue(true), "true"},
        {PropertyValue("a\"b"), R"("a\"b")"},
        {PropertyValue(dateAt(1300637265, 250'000'000)), R"({"$date":"2011-03-20T16:07:45.25Z"})"},
        {PropertyValue(PropertyData{0, 1, 2}), R"({"$data":"AAEC"})"},
        {PropertyValue(std::numeric_limits<double>::quiet_NaN()), R"({"$real":"nan"})"},
        {PropertyValue(-std::numeric_limits<double>::infinity()), R"({"$real":"-inf"})"},
        {PropertyValue(PropertyDictionary{{"$date", "x"}}), R"({"$dict":{"$date":"x"}})"},
        {PropertyValue(PropertyDictionary{{"$date", "x"}, {"y", 1}}), R"({"$date":"x","y":1})"},
        {PropertyValue(PropertyArray{PropertyDictionary{}, PropertyArray{}}), "[{},[]]"},
    };
    for (const auto& [value, text] : rows) {
        EXPECT_EQ(encodeStorageText(value).value(), text);
        const auto back = decodeStorageText(text);
        ASSERT_TRUE(back) << text << ": " << back.error().message;
        // NaN never equals itself, so it is tested by isnan instead of by comparison.
        if (const auto* number = value.as<double>(); number && std::isnan(*number)) {
            EXPECT_TRUE(std::isnan(back->read<double>().valueOr(0)));
        } else {
            EXPECT_EQ(*back, value) << text;
            // -0.0 == 0.0 is true, so the comparison above would not notice a lost minus sign.
            // Values that cannot be read as a double fall back to 0 on both sides.
            EXPECT_EQ(std::signbit(back->read<double>().valueOr(0)),
                      std::signbit(value.read<double>().valueOr(0)))
                << text;
        }
    }
}

TEST(StorageJson, RejectsDamagedText) {
    // Messages begin with the place of the damage: (root) for the value itself, a[1] for the
    // second element under key a. The last number is 2^64 - 1, above the signed limit of 2^63 - 1,
    // and is reported instead of wrapped.
    const std::pair<const char*, const char*> rows[] = {
        {"[1,", "stored value is not valid JSON"},
        {"null", "(root): null has no property-list form"},
        {R"({"a":[1,null]})", "a[1]: null has no property-list form"},
        {R"({"$date":"yesterday"})", "(root): invalid date \"yesterday\""},
        {R"({"$date":5})", "(root): \"$date\" must hold a string"},
        {R"({"$data":"!"})", "(root): invalid base64 data"},
        {R"({"$real":"big"})", "(root): invalid real \"big\""},
        {R"({"$dict":[]})", "(root): \"$dict\" must hold an object"},
        {"18446744073709551615",
         "(root): integer 18446744073709551615 does not fit in 64 signed bits"},
    };
    for (const auto& [text, message] : rows) {
        const auto decoded = decodeStorageText(text);
        ASSERT_FALSE(decoded) << text;
        EXPECT_EQ(decoded.error().message, message) << text;
    }
    // The brackets are balanced and thus valid JSON, so it is the depth of 600 that is refused.
    std::string deep(600, '[');
    deep += std::string(600, ']');
    EXPECT_FALSE(decodeStorageText(deep));
}

TEST(PlainJson, HasNoFormForDatesDataOrNonFiniteNumbers) {
    const std::pair<PropertyValue, const char*> rows[] = {
        {PropertyDictionary{{"when", dateAt(0)}}, "when: a date has no JSON form"},
        {PropertyArray{1, PropertyData{1}}, "(root)[1]: data has no JSON form"},
        {PropertyValue(std::numeric_limits<double>::infinity()),
         "(root): a non-finite number has no JSON form"},
    };
    for (const auto& [value, message] : rows) {
        const auto text = toPlainJsonText(value);
        ASSERT_FALSE(text) << message;
        EXPECT_EQ(text.error().message, message);
    }
    // Plain JSON gives $date no special meaning: the dictionary is written without the $dict
    // wrapper and comes back as a dictionary, not as a date.
    EXPECT_EQ(toPlainJsonText(PropertyDictionary{{"$date", "x"}}).value(), R"({"$date":"x"})");
    EXPECT_EQ(parsePlainJsonText(R"({"$date":"x"})").value(),
              PropertyValue(PropertyDictionary{{"$date", "x"}}));
}

} // namespace
} // namespace quarvel::platform
