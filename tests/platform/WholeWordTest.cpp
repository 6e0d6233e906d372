/*
 * Pins down where a key counts as a whole word, using replacingWholeWords, wholeWordRanges and
 * containsWholeWord on formula-like texts. Offsets and lengths are in bytes of the UTF-8 text, and
 * a replacement is either a fixed string or a function called with the range it replaces.
 */
#include "platform/foundation/WholeWord.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace quarvel::platform;

namespace {

struct Case {
    std::string text;
    std::string key;
    std::string expected; // every whole-word occurrence of key replaced by "#"
};

TEST(WholeWord, replacesOnlyWholeWordOccurrences) {
    // An edge of a match must lie between a word character and a non-word one. In "2*r+r_1" the
    // second r is followed by an underscore, a word character, so it stays. A key that starts with
    // a backslash therefore needs a word character before it: "2\\alpha" matches, " \\alpha" does
    // not.
    const std::vector<Case> cases = {
        {"2*r+r_1", "r", "2*#+r_1"},
        {"2*r+r_1", "r_1", "2*r+#"},
        {"h_s+h_s^2+h_sx", "h_s", "#+#^2+h_sx"},
        {"h_a+h_{a}", "h", "h_a+h_{a}"},
        {"h^{2}+\\frac{h}{2}", "h", "#^{2}+\\frac{#}{2}"},
        {"\\frac{4}{3} \\pi r^{3}", "r", "\\frac{4}{3} \\pi #^{3}"},
        {"2x", "x", "2x"},
        {"2 \\cdot x", "x", "2 \\cdot #"},
        {"m, m^{2}, mm, m^{3}", "m", "#, #^{2}, mm, #^{3}"},
        {"\\pi", "pi", "\\#"},
        {"x=a+b", "a+b", "x=#"},
        {"ca+b, a+bc", "a+b", "ca+b, a+bc"},
        {"a.b a*b", "a.b", "# a*b"},
        {"2\\alpha", "\\alpha", "2#"},
        {" \\alpha", "\\alpha", " \\alpha"},
        {"\\alpha", "\\alpha", "\\alpha"},
        {"aa aa aaa", "aa", "# # aaa"},
        {"r", "r", "#"},
        {"", "r", ""},
        {"abc", "", "abc"},
        // Letters, digits and marks of any script are word characters.
        {"πr + r", "r", "πr + #"},
        {"r\xcc\x81 r", "r", "r\xcc\x81 #"},
        {"x\xc2\xb7x", "x", "#\xc2\xb7#"},
        {"x٣ x", "x", "x٣ #"},
        // Broken UTF-8 counts as non-word and never crashes the search.
        {"\xff r \xc3", "r", "\xff # \xc3"},
        {"\x80r \xe2\x82r", "r", "\x80# \xe2\x82#"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replacingWholeWords(c.text, c.key, "#"), c.expected)
            << "key '" << c.key << "' in '" << c.text << "'";
    }
}

TEST(WholeWord, replacementIsInsertedLiterally) {
    EXPECT_EQ(replacingWholeWords("r + r", "r", "$0\\1"), "$0\\1 + $0\\1");
    EXPECT_EQ(replacingWholeWords("r+s", "r", ""), "+s");
}

TEST(WholeWord, rangesAndContains) {
    // The r at offset 4 belongs to r_1 and is skipped, which leaves offsets 2 and 8.
    EXPECT_EQ(wholeWordRanges("2*r+r_1 r", "r"), (std::vector<TextRange>{{2, 1}, {8, 1}}));
    EXPECT_TRUE(containsWholeWord("m^{2}", "m"));
    EXPECT_FALSE(containsWholeWord("mm", "m"));
}

TEST(WholeWord, replacementCanLookAtTheTextAfterTheOccurrence) {
    const std::string text = "a^{2}+a";
    // The range refers to the original text, so indexing text stays right after earlier
    // replacements. The first a ends at 1, where '^' stands, and gets brackets; the second ends at
    // 7, the text's size, so the bounds test must come first.
    const auto result = replacingWholeWords(text, "a", [&](const TextRange& range) {
        const auto end = range.offset + range.length;
        return end < text.size() && text[end] == '^' ? std::string("(-3)") : std::string("-3");
    });
    EXPECT_EQ(result, "(-3)^{2}+-3");
}

} // namespace
