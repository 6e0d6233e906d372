#pragma once

#include "core/AppKey.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace quarvel {

// Languages of the search words, in the order they stand in a keyword text.
inline constexpr std::array<std::string_view, 11> keywordLanguages{
    "en", "zh", "ja", "ko", "de", "fr", "es", "pt", "ru", "hi", "id"};

// The search words of one calculator, one comma-separated list per language of
// keywordLanguages.
struct AppKeyKeywords {
    AppKey key;
    std::array<std::string_view, keywordLanguages.size()> words;
};

// One row per key, in case order.
const std::array<AppKeyKeywords, appKeyCount>& appKeyKeywordTable();

// Each key's keyword text: the lists of all languages joined by commas. Built once, then shared.
const std::map<AppKey, std::string>& appKeySearchKeywords();

} // namespace quarvel
