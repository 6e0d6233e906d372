#include "presentation/PrettifyLatex.h"

#include "platform/foundation/TextReplace.h"

#include <array>
#include <cstddef>
#include <set>
#include <vector>

namespace quarvel {

namespace {

struct Replacement {
    std::string_view find;
    std::string_view replace;
};

void replaceAll(std::string& text, const Replacement& rule) {
    platform::replaceAll(text, rule.find, rule.replace);
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Commands whose braced argument is text, where \left and \right cannot stand.
constexpr std::array<std::string_view, 8> textCommands = {
    "text", "textbf", "textit", "textrm", "textsf", "texttt", "textnormal", "mbox"};

bool isTextCommand(std::string_view name) {
    for (std::string_view command : textCommands) {
        if (command == name) {
            return true;
        }
    }
    return false;
}

// A command at text[at] (a backslash): its name (letters, or the one character after the
// backslash) and the index just past it.
std::pair<std::string_view, std::size_t> commandAt(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && isLetter(text[end])) {
        ++end;
    }
    if (end == at + 1 && end < text.size()) {
        ++end; // a one-character command such as \{ or \\ or \;
    }
    return {text.substr(at + 1, end - at - 1), end};
}

// Puts \left and \right in front of the plain parentheses that close each other inside one group:
// between the same braces, in the same cell of an alignment ("&" and "\\" end a cell), outside
// text. Parentheses that already carry \left or \right are left to themselves.
std::string growMatchedParentheses(std::string_view text) {
    struct Group {
        bool isText = false;
        std::vector<std::size_t> open;
    };
    std::vector<Group> groups(1);
    std::set<std::size_t> grown;
    bool nextGroupIsText = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        Group& group = groups.back();
        if (c == '\\') {
            auto [name, end] = commandAt(text, i);
            if (name == "left" || name == "right") {
                while (end < text.size() && text[end] == ' ') {
                    ++end;
                }
                if (end < text.size()) {
                    end = text[end] == '\\' ? commandAt(text, end).second : end + 1;
                }
            } else if (name == "\\") {
                group.open.clear();
            }
            nextGroupIsText = isTextCommand(name);
            i = end;
            continue;
        }
        if (c == '{') {
            groups.push_back(Group{nextGroupIsText || group.isText, {}});
        } else if (c == '}') {
            if (groups.size() > 1) {
                groups.pop_back();
            }
        } else if (c == '&') {
            group.open.clear();
        } else if (c == '(' && !group.isText) {
            group.open.push_back(i);
        } else if (c == ')' && !group.isText && !group.open.empty()) {
            grown.insert(group.open.back());
            grown.insert(i);
            group.open.pop_back();
        }
        if (c != ' ') {
            nextGroupIsText = false;
        }
        ++i;
    }
    if (grown.empty()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size() + grown.size() * 6);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (grown.count(at) != 0) {
            result += text[at] == '(' ? "\\left" : "\\right";
        }
        result += text[at];
    }
    return result;
}

// Rules 1 to 3 of a pass, before the parentheses grow.
constexpr std::array<Replacement, 3> spacingRules = {{
    {"  ", " "},
    {"\\quad", "\\quad "},
    {". ", " "},
}};

// The rules after the parentheses and before the ".0" endings.
constexpr std::array<Replacement, 5> cleanUpRules = {{
    {"\\left\\left", "\\left"},
    {"\\right\\right", "\\right"},
    {" 1x", "x"},
    {" 0x", ""},
    {".0\\quad", "\\quad"},
}};

// Signs and the multiplication dot, after the ".0" endings.
constexpr std::array<Replacement, 11> signRules = {{
    {"+-", "-"},
    {"-+", "-"},
    {"+ -", "-"},
    {"- +", "-"},
    {"+ +", "+"},
    {"++", "+"},
    {"--", "+"},
    {"- -", "+"},
    {"*", "\\cdot "},
    {"= +", "="},
    {"=+", "="},
}};

void dropZeroFractions(std::string& text) {
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) {
        text.erase(text.size() - 2);
    }
    // Only the first ".0" is looked at: one that goes on with a digit (2.05) stays.
    const std::size_t first = text.find(".0");
    if (first != std::string::npos && (first + 2 == text.size() || !isDigit(text[first + 2]))) {
        text.erase(first, 2);
    }
}

std::string onePass(std::string text) {
    for (const auto& rule : spacingRules) {
        replaceAll(text, rule);
    }
    text = growMatchedParentheses(text);
    for (const auto& rule : cleanUpRules) {
        replaceAll(text, rule);
    }
    dropZeroFractions(text);
    for (const auto& rule : signRules) {
        replaceAll(text, rule);
    }
    return text;
}

// Far more passes than any text needs; only a bound against a text that would never settle.
constexpr int maximumPasses = 1000;

} // namespace

std::string prettifyLatex(std::string_view latex) {
    std::string text(latex);
    for (int pass = 0; pass < maximumPasses; ++pass) {
        std::string next = onePass(text);
        if (next == text) {
            break;
        }
        text = std::move(next);
    }
    return text;
}

} // namespace quarvel
