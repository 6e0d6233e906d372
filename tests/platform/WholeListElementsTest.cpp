#include "platform/foundation/WholeListElements.h"

#include "platform/foundation/PropertyJson.h"

#include <gtest/gtest.h>
#include <string>

namespace quarvel::platform {
namespace {

using Kind = PropertyValue::Kind;

// A list of records {"a": name, "b": steps}, each record holding both keys, as a history does.
const StoredShape records(Kind::Array, Kind::Dictionary, {"a", "b"});
const StoredShape numbers(Kind::Array, Kind::Integer);

TEST(WholeListElements, KeepsEveryWholeElementWhereverTheDamageSits) {
    struct Row {
        const char* what;
        const StoredShape& shape;
        std::string text;
        const char* kept; // the kept elements as stored text
    };
    const Row rows[] = {
        {"undamaged", records, R"([{"a":"0","b":[]},{"a":"1","b":[]}])",
         R"([{"a":"0","b":[]},{"a":"1","b":[]}])"},
        {"cut inside the last", records, R"([{"a":"0","b":[]},{"a":"1","b":[{"s":1})",
         R"([{"a":"0","b":[]}])"},
        {"other kinds between", records, R"([{"a":"0","b":[]},1,"x",null,{"a":"1","b":[]}])",
         R"([{"a":"0","b":[]},{"a":"1","b":[]}])"},
        {"first damaged, its steps not taken for records", records,
         R"([@"a":"0","b":[{"s":1},{"t":2}]},{"a":"1","b":[]}])", R"([{"a":"1","b":[]}])"},
        {"a lost quote in the middle", records,
         R"([{"a":"0","b":[]},{"a":"1,"b":[{"s":"{x}"}]},{"a":"2","b":[]}])",
         R"([{"a":"0","b":[]},{"a":"2","b":[]}])"},
        {"two damaged, the ones between kept", records,
         R"([{"a":"0",#b":[]},{"a":"1","b":[]},{"a":"2","b":[]},{"a":"3""b":[]}])",
         R"([{"a":"1","b":[]},{"a":"2","b":[]}])"},
        {"braces and escaped quotes in texts", records,
         R"([{"a":"\\frac{1}{2}","b":[]},{"a":"say \"{\"","b":[]}])",
         R"([{"a":"\\frac{1}{2}","b":[]},{"a":"say \"{\"","b":[]}])"},
        {"the opening lost", records, R"(@{"a":"0","b":[]}])", R"([{"a":"0","b":[]}])"},
        {"a record without its keys", records, R"([{"a":"0"},{"a":"1","b":[]}])",
         R"([{"a":"1","b":[]}])"},
        {"nothing but openings", records, std::string(100000, '{'), "[]"},
        {"empty", records, "", "[]"},
        {"numbers", numbers, "[1,2,x,-3,4.5,", "[1,2,-3]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto kept = encodeStorageText(PropertyValue(wholeListElements(row.text, row.shape)));
        ASSERT_TRUE(kept);
        EXPECT_EQ(*kept, row.kept);
    }
}

} // namespace
} // namespace quarvel::platform
