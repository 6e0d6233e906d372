/*
 * Builds the result from the pieces between matches and swaps it in at the end, leaving text
 * without a match untouched.
 */
#include "platform/foundation/TextReplace.h"

#include <utility>

namespace quarvel::platform {

void replaceAll(std::string& text, std::string_view key, std::string_view replacement) {
    if (key.empty() || text.find(key) == std::string::npos) {
        return;
    }
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, start)) {
        result.append(text, start, at - start);
        result.append(replacement);
        // Resuming behind the match prevents overlap: replacing "aa" in "aaa" matches at 0,
        // continues at 2 and keeps the last "a".
        start = at + key.size();
    }
    result.append(text, start);
    text = std::move(result);
}

std::string replacingAll(std::string text, std::string_view key, std::string_view replacement) {
    replaceAll(text, key, replacement);
    return text;
}

} // namespace quarvel::platform
