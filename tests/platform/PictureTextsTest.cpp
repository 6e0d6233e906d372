/*
 * Checks translatedPictureTexts, which takes SVG text and a callback that maps one text to
 * another, and gives back the changed picture or nothing. The first two tests feed it small
 * hand-written pictures and the fixed dictionary toGerman, comparing the whole output or the
 * absence of one. The last test turns the callback into a probe: it changes nothing, but notes
 * each text that holdsWord counts as language and that a string table lacks.
 */
#include "platform/foundation/PictureTexts.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace quarvel::platform;

namespace {

// A small dictionary; any other text stays as it is.
std::string toGerman(std::string_view text) {
    // The transparent comparator std::less<> lets find take the string_view as it is, without
    // building a string for each lookup.
    static const std::map<std::string, std::string, std::less<>> words{
        {": sides", ": Seiten"}, {"and", "und"}, {"radius", "Radius"}, {"a < b", "a < b & c"}};
    // The match is exact, down to case and spaces. A text such as " and " would miss, so the rows
    // with spaces pass only if the caller strips them before it asks and puts them back
    // afterwards.
    const auto found = words.find(text);
    return found == words.end() ? std::string(text) : found->second;
}

// Whole strings are compared, so attributes, quotes and untouched elements have to come back
// character for character. The row with "a &lt; b" shows that the callback sees the decoded "a <
// b" and that its answer "a < b & c" is escaped again on the way out.
TEST(PictureTexts, TranslatesTheWordsOfTextElementsAndKeepsTheRest) {
    const struct {
        const char* name;
        std::string svg;
        std::string expected;
    } cases[] = {
        {"a text element", R"(<svg><text x="1">radius</text></svg>)",
         R"(<svg><text x="1">Radius</text></svg>)"},
        {"runs of a line, their spaces kept",
         "<svg><text><tspan>a</tspan><tspan>: sides  </tspan> and <tspan>b</tspan></text></svg>",
         "<svg><text><tspan>a</tspan><tspan>: Seiten  </tspan> und <tspan>b</tspan></text></svg>"},
        {"a title", "<svg><title>radius</title></svg>", "<svg><title>Radius</title></svg>"},
        {"escaped characters, read and written", "<svg><text>a &lt; b</text></svg>",
         "<svg><text>a &lt; b &amp; c</text></svg>"},
        {"not a style, nor an attribute",
         R"(<svg><style>and</style><g id="and"><path d="M0 0"/></g></svg>)",
         R"(<svg><style>and</style><g id="and"><path d="M0 0"/></g></svg>)"},
        {"an unknown text stays", "<svg><text>volume</text></svg>",
         "<svg><text>volume</text></svg>"},
        {"a prefixed element",
         R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg"><svg:text>and</svg:text></svg:svg>)",
         R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg"><svg:text>und</svg:text></svg:svg>)"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(translatedPictureTexts(test.svg, toGerman), test.expected) << test.name;
    }
}

// Nothing comes back for empty input, mismatched tags, plain text or bytes that are not UTF-8. A
// well-formed picture with an empty callback gives nothing either.
TEST(PictureTexts, NoWellFormedPictureIsNoAnswer) {
    for (const std::string svg :
         {"", "<svg><text>and</svg>", "not xml at all", "<svg>\xff\xfe</text>"}) {
        EXPECT_EQ(translatedPictureTexts(svg, toGerman), std::nullopt) << svg;
    }
    EXPECT_EQ(translatedPictureTexts("<svg/>", {}), std::nullopt);
    // Deeply nested elements are walked without recursion.
    std::string deep;
    // The outermost <g> serves as the single root, so the text is well formed in spite of its
    // 100000 levels. A walk that calls itself once per level could run out of stack here.
    for (int i = 0; i < 100000; ++i) {
        deep += "<g>";
    }
    deep += "<text>and</text>";
    for (int i = 0; i < 100000; ++i) {
        deep += "</g>";
    }
    const auto translated = translatedPictureTexts(deep, toGerman);
    ASSERT_TRUE(translated);
    // Finding the translated word shows that the walk reached the innermost element; the 100000
    // tags around it are not compared.
    EXPECT_NE(translated->find("<text>und</text>"), std::string::npos);
}

// A text holds a word a reader must understand: a run of letters that is no mathematical name
// or numeral.
bool holdsWord(std::string_view text) {
    // Only ASCII letters form a run, so digits, signs and accented letters end one: "3x + 12"
    // holds just the run "x".
    static const std::regex letters("[A-Za-z]+");
    static const std::set<std::string> notWords{"sin", "cos", "tan", "log", "ln", "gon",
                                                "II",  "III", "IV",  "ab",  "ac", "px"};
    static const std::set<std::string> shortWords{"or", "on", "of", "to", "at", "by", "in",
                                                  "is", "an", "it", "up", "as", "be", "no"};
    // The regex iterator works on std::string iterators and keeps pointing into this copy, so the
    // copy has to outlive the loop.
    const std::string value(text);
    for (auto run = std::sregex_iterator(value.begin(), value.end(), letters);
         run != std::sregex_iterator(); ++run) {
        const auto word = run->str();
        // Three letters or more make a word unless listed as a name, and shorter runs count only
        // when listed. "sin x" gives false, "a or b" gives true through "or", and "radius r" gives
        // true at its first run. Case matters in both lists.
        if ((word.size() >= 3 && !notWords.contains(word)) || shortWords.contains(word)) {
            return true;
        }
    }
    return false;
}

// Every word a shipped picture shows has its text in each language's table.
TEST(PictureTexts, EveryShippedPictureHasItsWordsInEachLanguage) {
    const std::filesystem::path resources = std::filesystem::path(QUARVEL_SOURCE_DIR) / "resources";
    for (const std::string language : {"en", "de"}) {
        std::ifstream tableFile(resources / "strings" / (language + ".json"));
        // With exceptions turned off, a missing or broken table parses to a discarded value, which
        // is no object, so the next line stops the test and names the language.
        const auto table = nlohmann::json::parse(tableFile, nullptr, false);
        ASSERT_TRUE(table.is_object()) << language;
        int pictures = 0;
        std::vector<std::string> missing;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(resources / "images")) {
            if (entry.path().extension() != ".svg") {
                continue;
            }
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << file.rdbuf();
            const auto name = entry.path().filename().string();
            // The text goes back unchanged because only two things matter here: which texts are
            // asked for, and whether the picture parses at all. The table is searched for the
            // whole text as one key, not word by word.
            const auto read = translatedPictureTexts(bytes.str(), [&](std::string_view text) {
                if (holdsWord(text) && !table.contains(std::string(text))) {
                    missing.push_back(name + ": " + std::string(text));
                }
                return std::string(text);
            });
            EXPECT_TRUE(read) << name << " is no well-formed picture";
            ++pictures;
        }
        // Without a lower bound, an empty or moved images folder would let the test pass with
        // nothing checked.
        EXPECT_GT(pictures, 20);
        // A text that several pictures share is listed once for each occurrence, so the number can
        // exceed the count of distinct missing keys.
        EXPECT_TRUE(missing.empty()) << language << " lacks " << missing.size() << " texts, first "
                                     << (missing.empty() ? "" : missing.front());
    }
}

} // namespace
