/*
 * Joins LaTeX pieces by inspecting only the characters where they meet: appendLatex asks
 * needsSeparatingBlank, which reads the tail of the left piece backwards.
 */
#include "core/LatexText.h"

#include <cstddef>

namespace quarvel {
namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Backslashes directly before position `end`.
std::size_t backslashesBefore(std::string_view text, std::size_t end) {
    std::size_t count = 0;
    while (end > count && text[end - count - 1] == '\\') {
        ++count;
    }
    return count;
}

bool endsWithCommandWord(std::string_view text) {
    std::size_t letters = 0;
    while (letters < text.size() && isAsciiLetter(text[text.size() - letters - 1])) {
        ++letters;
    }
    if (letters == 0) {
        return false;
    }
    return backslashesBefore(text, text.size() - letters) % 2 == 1;
}

} // namespace

bool needsSeparatingBlank(std::string_view left, std::string_view right) {
    // An empty piece adds nothing, so a trailing \pi gets no blank until a piece with text
    // follows.
    if (right.empty()) {
        return false;
    }
    if (backslashesBefore(left, left.size()) % 2 == 1) {
        return true;
    }
    return isAsciiLetter(right.front()) && endsWithCommandWord(left);
}

void appendLatex(std::string& text, std::string_view piece) {
    if (needsSeparatingBlank(text, piece)) {
        text += ' ';
    }
    text += piece;
}

std::string negatedLatex(std::string_view latex) {
    if (latex == "0") {
        return "0";
    }
    return "-" + std::string(latex);
}

} // namespace quarvel
