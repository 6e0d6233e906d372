/*
 * Runs one table of texts through both the in-place replaceAll and the copying replacingAll, so
 * the two forms must agree on scan order, on an empty text and on an empty key.
 */
#include "platform/foundation/TextReplace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace quarvel::platform;

namespace {

struct Case {
    std::string text;
    std::string key;
    std::string replacement;
    std::string expected;
};

TEST(TextReplace, replacesEveryOccurrenceLeftToRightOnce) {
    const std::vector<Case> cases = {
        {"x + x", "x", "y", "y + y"},
        {"aaa", "aa", "b", "ba"},                                 // no overlap
        {"\\color{r}", "\\color", "\\;\\color", "\\;\\color{r}"}, // the replacement is not searched
        {"§ and §", "§", "", " and "},
        {"none here", "x", "y", "none here"},
        {"key", "", "y", "key"}, // an empty key has no occurrences
        {"", "x", "y", ""},
    };
    for (const auto& c : cases) {
        // replaceAll edits its argument, so each row works on a copy; c.text stays intact for the
        // second check and the message.
        std::string text = c.text;
        replaceAll(text, c.key, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.key;
        EXPECT_EQ(replacingAll(c.text, c.key, c.replacement), c.expected);
    }
}

} // namespace
