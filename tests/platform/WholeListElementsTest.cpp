#include "platform/foundation/WholeListElements.h"

#include "platform/foundation/PropertyJson.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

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
        std::size_t lost; // about how many were not read whole
    };
    // clang-format off
    const Row rows[] = {
        {"undamaged", records, R"([{"a":"0","b":[]},{"a":"1","b":[]}])",
         R"([{"a":"0","b":[]},{"a":"1","b":[]}])", 0},
        {"cut inside the last", records, R"([{"a":"0","b":[]},{"a":"1","b":[{"s":1})",
         R"([{"a":"0","b":[]}])", 1},
        {"other kinds between", records, R"([{"a":"0","b":[]},1,"x",null,{"a":"1","b":[]}])",
         R"([{"a":"0","b":[]},{"a":"1","b":[]}])", 1},
        {"first damaged, its steps not taken for records", records,
         R"([@"a":"0","b":[{"s":1},{"t":2}]},{"a":"1","b":[]}])", R"([{"a":"1","b":[]}])", 2},
        {"a lost quote in the middle", records,
         R"([{"a":"0","b":[]},{"a":"1,"b":[{"s":"{x}"}]},{"a":"2","b":[]}])",
         R"([{"a":"0","b":[]},{"a":"2","b":[]}])", 2},
        {"two damaged, the ones between kept", records,
         R"([{"a":"0",#b":[]},{"a":"1","b":[]},{"a":"2","b":[]},{"a":"3""b":[]}])",
         R"([{"a":"1","b":[]},{"a":"2","b":[]}])", 2},
        {"braces and escaped quotes in texts", records,
         R"([{"a":"\\frac{1}{2}","b":[]},{"a":"say \"{\"","b":[]}])",
         R"([{"a":"\\frac{1}{2}","b":[]},{"a":"say \"{\"","b":[]}])", 0},
        {"the opening lost", records, R"(@{"a":"0","b":[]}])", R"([{"a":"0","b":[]}])", 1},
        {"a record without its keys", records, R"([{"a":"0"},{"a":"1","b":[]}])",
         R"([{"a":"1","b":[]}])", 1},
        // A step that holds the record keys is no record, even where its record was damaged.
        {"a record-like step, its record's opening damaged", records,
         R"([@"a":"0","b":[{"a":"s","b":[]}]},{"a":"1","b":[]}])", R"([{"a":"1","b":[]}])", 2},
        {"a record-like second step, the first damaged", records,
         R"([{"a":"0","b":[{"s":@},{"a":"s","b":[]}]},{"a":"1","b":[]}])",
         R"([{"a":"1","b":[]}])", 2},
        {"a record-like step in an undamaged record", records,
         R"([{"a":"0","b":[{"a":"s","b":[]}]},{"a":"1","b":[]}])",
         R"([{"a":"0","b":[{"a":"s","b":[]}]},{"a":"1","b":[]}])", 0},
        // A record cut right after its steps' opening holds the records that follow, as far as
        // brackets tell; they run on to the list's end, so they are the list's.
        {"cut after a steps' opening", records,
         R"([{"a":"0","b":[{"a":"1","b":[]},{"a":"2","b":[]}])",
         R"([{"a":"1","b":[]},{"a":"2","b":[]}])", 1},
        {"nothing but openings", records, std::string(100000, '{'), "[]", 0},
        {"openings and quotes", records, [] {
             std::string text;
             for (int i = 0; i < 20000; ++i) {
                 text += R"({"{\")";
             }
             return text;
         }(), "[]", 0},
        {"empty", records, "", "[]", 0},
        {"numbers", numbers, "[1,2,x,-3,4.5,", "[1,2,-3]", 4},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto found = wholeListElements(row.text, row.shape);
        const auto kept = encodeStorageText(PropertyValue(found.elements));
        ASSERT_TRUE(kept);
        EXPECT_EQ(*kept, row.kept);
        EXPECT_EQ(found.lost, row.lost);
    }
}

// A long list whose damaged records all sit near its start: the search spent on them costs none
// of the records after them.
TEST(WholeListElements, RecordsAfterManyCutOnesAllComeBack) {
    constexpr std::size_t total = 1000;
    const auto record = [](std::size_t i) {
        return R"({"a":{"p":")" + std::to_string(i) + R"("},"b":[{"l":"\\frac{)" +
               std::to_string(i) + R"(}{2}","t":"Step 1"}],"c":"x^2+)" + std::to_string(i) +
               R"(x=0"})";
    };
    const StoredShape shape(Kind::Array, Kind::Dictionary, {"a", "b", "c"});
    struct Row {
        const char* what;
        std::size_t cut;                         // records cut short, from the fifth on
        std::size_t (*keep)(const std::string&); // how much of a cut record is left
        const char* joint;                       // what follows a cut record
    };
    const Row rows[] = {
        {"33 cut in a text", 33, [](const std::string& r) { return r.size() - 8; }, ","},
        {"31 cut in a text", 31, [](const std::string& r) { return r.size() - 8; }, ","},
        {"33 cut after their steps' opening", 33,
         [](const std::string& r) { return r.find('[') + 1; }, ""},
        {"every other cut", total / 2, [](const std::string& r) { return r.size() / 2; }, ","},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string text = "[";
        std::vector<std::size_t> whole;
        bool afterCut = false;
        for (std::size_t i = 0; i < total; ++i) {
            const bool cut = row.cut == total / 2 ? i % 2 == 1 : i >= 4 && i < 4 + row.cut;
            const auto r = record(i);
            text += (i == 0     ? ""
                     : afterCut ? row.joint
                                : ",") +
                    (cut ? r.substr(0, row.keep(r)) : r);
            afterCut = cut;
            if (!cut) {
                whole.push_back(i);
            }
        }
        text += "]";
        const auto found = wholeListElements(text, shape);
        ASSERT_EQ(found.elements.size(), whole.size());
        for (std::size_t k = 0; k < whole.size(); ++k) {
            ASSERT_EQ(encodeStorageText(found.elements[k]), record(whole[k])) << k;
        }
        EXPECT_EQ(found.lost, row.cut);
    }
}

} // namespace
} // namespace quarvel::platform
