/*
 * Checks the keyword table behind the calculator search and the joined search texts. Each table
 * row belongs to one AppKey and holds one comma-separated list per language, with English at index
 * 0. Row order matters, because a key's numeric value is used as its row index. The last test
 * walks each row through its joined text to show that the lists stand there in language order.
 */
#include "core/AppKeySearch.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quarvel {
namespace {

// Splits at commas and strips leading spaces only. Empty words are kept on purpose, so that a
// caller can detect stray commas: "a, b," gives "a", "b" and "".
std::vector<std::string> words(std::string_view list) {
    std::vector<std::string> result;
    std::size_t start = 0;
    // The comparison includes size() so that a trailing comma yields its empty word. For "a,b,"
    // the size is 4 and start is 4 after b, so one more pass runs and adds "". An empty list gives
    // one empty word in the same way.
    while (start <= list.size()) {
        auto end = list.find(',', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        auto word = list.substr(start, end - start);
        while (!word.empty() && word.front() == ' ') {
            word.remove_prefix(1);
        }
        result.emplace_back(word);
        start = end + 1;
    }
    return result;
}

std::string lower(std::string_view text) {
    std::string result(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can give for the bytes of non-ASCII text.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

TEST(AppKeySearchTest, EveryKeyHasWordsInEveryLanguage) {
    const auto& table = appKeyKeywordTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& row = table[i];
        // Row i must belong to key i, or the lookup by enum value in the English test would read
        // another calculator's words.
        EXPECT_EQ(row.key, allAppKeys()[i]);
        for (std::size_t language = 0; language < keywordLanguages.size(); ++language) {
            SCOPED_TRACE(std::string(rawValue(row.key)) + " " +
                         std::string(keywordLanguages[language]));
            const auto list = words(row.words[language]);
            // Empty words count towards the four, so the loop below is what catches a doubled or
            // trailing comma.
            EXPECT_GE(list.size(), 4u);
            for (const auto& word : list) {
                EXPECT_FALSE(word.empty()) << row.words[language];
            }
        }
    }
}

// The English words a pupil is most likely to type for each calculator.
TEST(AppKeySearchTest, EnglishListsHoldTheTellingWords) {
    // Write these words in lower case: only the table's side is lowered before the search. Their
    // order within an entry does not matter.
    const std::vector<std::pair<AppKey, std::vector<const char*>>> telling{
        {AppKey::LE, {"linear", "equation", "function", "diagram", "graph"}},
        {AppKey::RF, {"simplifying", "cancel", "simple", "fraction"}},
        {AppKey::PY,
         {"pythagorean", "theorem", "right", "angled", "triangle", "hypotenuse", "cathetus"}},
        {AppKey::PQ, {"root", "pq", "equation", "complement", "zeros", "factoring"}},
        {AppKey::BF,
         {"formula", "quadratic", "special", "algebraic", "identities", "expansion",
          "parentheses"}},
        {AppKey::FX, {"zero", "function", "polynomial", "algebra"}},
        {AppKey::FQ,
         {"factorising", "trinomial", "factorizing", "factor", "simplify", "quadratic"}},
        {AppKey::ROP, {"whole", "part", "full", "fraction", "percentage", "cross", "proportion"}},
        {AppKey::PC, {"percentage", "percent", "whole", "part", "ratio", "fraction", "share"}},
        {AppKey::AC, {"factorising", "quadratic", "trinomial", "ac", "method"}},
        {AppKey::SFC, {"addition", "subtraction", "multiplication", "division", "fraction"}},
        {AppKey::SC,
         {"radius", "diameter", "arc", "inscribed", "central", "angle", "segment", "chord",
          "sagitta"}},
        {AppKey::RT, {"angle", "leg", "hypotenuse", "height", "perimeter", "altitude", "cathetus"}},
        {AppKey::IT, {"geometry", "side", "leg", "angle", "perimeter", "area"}},
        {AppKey::PM, {"angle", "geometry", "height", "length", "volume"}},
        {AppKey::UC, {"circle", "angle", "radians", "sine", "tangent", "circumference"}},
        {AppKey::AT, {"isosceles", "angled", "law", "of", "sine", "cosine"}},
        {AppKey::SCT, {"graph", "function", "symmetry", "maximum", "minimum", "zeros", "pole"}},
        {AppKey::APC, {"power", "rule", "law", "exponent", "base", "root"}},
        {AppKey::SPC, {"exponent", "exponentiation", "root", "square", "power"}},
        {AppKey::SL, {"logarithmic", "exponentiation", "exponent", "log", "logarithm"}},
        {AppKey::LI, {"logarithm", "addition", "subtraction", "multiplication", "division"}},
        {AppKey::PLF, {"logarithm", "exponential", "function", "graph", "inverse"}},
        {AppKey::EGD, {"function", "grow", "growth", "factor", "rate", "percentage"}},
        {AppKey::CC, {"geometry", "radius", "altitude", "circle", "surface", "volume"}},
        {AppKey::FOAP, {"geometry", "length", "altitude", "area", "surface", "volume"}},
        {AppKey::FOAC, {"geometry", "radius", "altitude", "circle", "surface", "volume"}},
        {AppKey::BC, {"factorial", "permutation", "multiplication", "binom"}},
        {AppKey::BE, {"statistics", "stochastics", "binomial", "distribution", "trial"}},
        {AppKey::BEF, {"formula", "chain", "binomial", "distribution", "experiment"}},
        {AppKey::BD, {"bernoulli", "probability", "trial", "process"}},
        {AppKey::QS, {"statistic", "average", "mean", "empirical", "variance", "deviation"}},
        {AppKey::CO, {"permutation", "combination", "variation", "repetition"}},
        {AppKey::HTTIE, {"level", "significance", "error", "alpha", "testing", "rejection"}},
    };
    // A key added to AppKey fails here until it gets an entry above.
    ASSERT_EQ(telling.size(), appKeyCount);
    for (const auto& [key, expectedWords] : telling) {
        const auto english = lower(appKeyKeywordTable()[static_cast<std::size_t>(key)].words[0]);
        for (const char* word : expectedWords) {
            // The match is by substring, so a word also counts inside a longer one: "log" is met
            // by "logarithm".
            EXPECT_NE(english.find(word), std::string::npos)
                << rawValue(key) << " lacks \"" << word << '"';
        }
    }
}

TEST(AppKeySearchTest, KeywordTextJoinsAllLanguagesInOrder) {
    const auto& texts = appKeySearchKeywords();
    ASSERT_EQ(texts.size(), appKeyCount);
    for (const auto& row : appKeyKeywordTable()) {
        const auto& text = texts.at(row.key);
        // position moves past each list once it is found, and the next search starts there. The
        // lists must therefore appear in row order without overlapping, while a separator between
        // them is simply skipped.
        std::size_t position = 0;
        for (const auto list : row.words) {
            const auto found = text.find(list, position);
            ASSERT_NE(found, std::string::npos) << rawValue(row.key) << ": " << list;
            position = found + list.size();
        }
        // The last list has to end exactly where the text ends, so nothing may be appended after
        // it.
        EXPECT_EQ(position, text.size());
    }
    // A typed word in another script finds its calculator.
    EXPECT_NE(texts.at(AppKey::PY).find("勾股定理"), std::string::npos);
    // find is case-sensitive, so the joined text must hold this German word in lower case.
    EXPECT_NE(texts.at(AppKey::UC).find("einheitskreis"), std::string::npos);
}

} // namespace
} // namespace quarvel
