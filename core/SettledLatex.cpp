#include "core/NumberRule.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace quarvel {
namespace {

constexpr std::array<std::string_view, 8> breaks = {
    "\\qquad", "\\quad", "\\\\", "\\newline", ",", "\\Rightarrow", "\\Leftrightarrow", ";"};
constexpr std::array<std::string_view, 14> relations = {
    "\\hat{=}", "\\approx", "\\leq", "\\geq", "\\neq", "\\le",    "\\ge",
    "\\ne",     "<",        ">",     "\\lt",  "\\gt",  "\\equiv", "\\sim"};

// What a character is to the scan: a bracket that may nest, or the first character of "=", a
// relation or a break. A long step holds few of them, so that the scan costs a table look-up per
// character; and after a "\\" only a few second characters start a token, so that a command such
// as \\cdot starts none.
constexpr std::uint8_t bracketKind = 1;
constexpr std::uint8_t tokenKind = 2;

struct CharTables {
    std::array<std::uint8_t, 256> kind{};
    std::array<bool, 256> afterBackslash{};
};

const CharTables& charTables() {
    static const CharTables tables = [] {
        CharTables table;
        const auto index = [](char c) { return static_cast<unsigned char>(c); };
        for (const char c : std::string_view("{}()")) {
            table.kind[index(c)] = bracketKind;
        }
        const auto add = [&](std::string_view token) {
            table.kind[index(token.front())] = tokenKind;
            if (token.front() == '\\' && token.size() > 1) {
                table.afterBackslash[index(token[1])] = true;
            }
        };
        add("=");
        std::ranges::for_each(breaks, add);
        std::ranges::for_each(relations, add);
        return table;
    }();
    return tables;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Compared character by character: most tokens differ from the text in their first two.
bool startsWith(std::string_view text, std::size_t at, std::string_view piece) {
    if (at > text.size() || text.size() - at < piece.size()) {
        return false;
    }
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (text[at + i] != piece[i]) {
            return false;
        }
    }
    return true;
}

template <std::size_t count>
std::optional<std::string_view> matchedToken(std::string_view latex, std::size_t at,
                                             const std::array<std::string_view, count>& list) {
    for (const auto token : list) {
        // A command ends where no letter follows: "\\le" is not the start of "\\left".
        const bool command = token.front() == '\\' && isLetter(token.back());
        const std::size_t after = at + token.size();
        if (startsWith(latex, at, token) &&
            (!command || after >= latex.size() || !isLetter(latex[after]))) {
            return token;
        }
    }
    return std::nullopt;
}

// The positions where a token may start and that lie outside every closed subscript or
// superscript ("\\sum_{i = 0}") and closed pair of round brackets ("P(X = 2)"); an unclosed
// bracket nests nothing. Marks start no token.
std::vector<std::size_t> tokenCandidates(std::string_view latex) {
    const CharTables& tables = charTables();
    struct Open {
        std::size_t at;
        bool counts;
    };
    std::vector<Open> braces;
    std::vector<std::size_t> brackets;
    std::vector<std::size_t> candidates;
    // Each closed nesting as +1 where it starts and -1 where it ends.
    std::vector<std::pair<std::size_t, int>> nestingEdges;
    const auto nest = [&nestingEdges](std::size_t from, std::size_t to) {
        nestingEdges.emplace_back(from, 1);
        nestingEdges.emplace_back(to, -1);
    };
    const std::size_t size = latex.size();
    const char* const text = latex.data();
    const std::uint8_t* const kinds = tables.kind.data();
    for (std::size_t i = 0; i < size; ++i) {
        while (i < size && kinds[static_cast<unsigned char>(text[i])] == 0) {
            ++i;
        }
        if (i == size) {
            break;
        }
        const char c = text[i];
        if (kinds[static_cast<unsigned char>(c)] == tokenKind) {
            if (c != '\\' || i + 1 >= size ||
                tables.afterBackslash[static_cast<unsigned char>(text[i + 1])]) {
                candidates.push_back(i);
            }
            continue;
        }
        if (i > 0 && text[i - 1] == '\\') {
            continue;
        }
        if (c == '{') {
            braces.push_back({i, i > 0 && (text[i - 1] == '_' || text[i - 1] == '^')});
        } else if (c == '}' && !braces.empty()) {
            if (braces.back().counts) {
                nest(braces.back().at + 1, i);
            }
            braces.pop_back();
        } else if (c == '(') {
            brackets.push_back(i);
        } else if (c == ')' && !brackets.empty()) {
            nest(brackets.back() + 1, i);
            brackets.pop_back();
        }
    }
    if (nestingEdges.empty()) {
        return candidates;
    }
    std::ranges::sort(nestingEdges);
    auto edge = nestingEdges.begin();
    int depth = 0;
    std::erase_if(candidates, [&](std::size_t at) {
        for (; edge != nestingEdges.end() && edge->first <= at; ++edge) {
            depth += edge->second;
        }
        return depth > 0;
    });
    return candidates;
}

// Appends the text without its marks.
void appendUnmarked(std::string& to, std::string_view text) {
    for (std::size_t mark = text.find(roundedMark); mark != std::string_view::npos;
         mark = text.find(roundedMark)) {
        to.append(text.substr(0, mark));
        text.remove_prefix(mark + 1);
    }
    to.append(text);
}

// Whether a token starts at `at`, nesting aside.
bool startsToken(std::string_view latex, std::size_t at) {
    const CharTables& tables = charTables();
    const char c = latex[at];
    if (tables.kind[static_cast<unsigned char>(c)] != tokenKind) {
        return false;
    }
    if (c == '=') {
        return true;
    }
    if (c == '\\' && at + 1 < latex.size() &&
        !tables.afterBackslash[static_cast<unsigned char>(latex[at + 1])]) {
        return false;
    }
    return matchedToken(latex, at, relations) || matchedToken(latex, at, breaks);
}

// The text settled where that needs no full scan: most steps hold an "=" or two and a long run
// of numbers and operators, and only the stretches between each "=" and the marks beside it
// decide whether it stays. Absent where a bracket that may nest stands before a token that
// decides (the full scan then settles the text), or where an "=" may belong to "\hat{=}".
std::optional<std::string> settledAroundEquals(std::string_view latex) {
    std::string settled;
    settled.reserve(latex.size() + 8);
    // No bracket before `checked` opens a subscript, superscript or round bracket, so nothing
    // before it is nested.
    std::size_t checked = 0;
    const auto nothingNestedBefore = [&](std::size_t at) {
        for (; checked < at; ++checked) {
            const char c = latex[checked];
            const bool opensIndex =
                (c == '_' || c == '^') && checked + 1 < latex.size() && latex[checked + 1] == '{';
            const bool opensBracket = c == '(' && (checked == 0 || latex[checked - 1] != '\\');
            if (opensIndex || opensBracket) {
                return false;
            }
        }
        return true;
    };
    // The first token in [from, to), or `to`; absent where it may be nested.
    const auto firstToken = [&](std::size_t from, std::size_t to) -> std::optional<std::size_t> {
        for (std::size_t at = from; at < to; ++at) {
            if (startsToken(latex, at)) {
                return nothingNestedBefore(at) ? std::optional(at) : std::nullopt;
            }
        }
        return to;
    };
    std::size_t copied = 0;
    std::size_t lastMark = std::string_view::npos;
    std::size_t nextMark = latex.find(roundedMark);
    std::size_t previousEquals = std::string_view::npos;
    for (std::size_t at = latex.find('='); at != std::string_view::npos;) {
        const std::size_t next = latex.find('=', at + 1);
        if (!nothingNestedBefore(at) || (at >= 5 && latex.substr(at - 5, 5) == "\\hat{")) {
            return std::nullopt;
        }
        while (nextMark < at) {
            lastMark = nextMark;
            nextMark = latex.find(roundedMark, nextMark + 1);
        }
        // The side before runs from the last token before this "=", the side after to the
        // first token after it: each is marked when no token stands between it and a mark.
        bool marked = false;
        if (lastMark != std::string_view::npos &&
            (previousEquals == std::string_view::npos || lastMark > previousEquals)) {
            const auto token = firstToken(lastMark + 1, at);
            if (!token) {
                return std::nullopt;
            }
            marked = *token == at;
        }
        if (!marked && nextMark != std::string_view::npos && nextMark < next) {
            const auto token = firstToken(at + 1, nextMark);
            if (!token) {
                return std::nullopt;
            }
            marked = *token == nextMark;
        }
        appendUnmarked(settled, latex.substr(copied, at - copied));
        if (marked) {
            const std::size_t first = latex.find_first_not_of(roundedMark, at + 1);
            const bool spaced = first != std::string_view::npos && latex[first] == ' ';
            settled += spaced ? "\\approx" : "\\approx ";
        } else {
            settled += '=';
        }
        copied = at + 1;
        previousEquals = at;
        at = next;
    }
    appendUnmarked(settled, latex.substr(copied));
    return settled;
}

} // namespace

std::string settledLatex(std::string_view latex) {
    if (!holdsRoundedNumber(latex)) {
        return std::string(latex);
    }
    if (auto settled = settledAroundEquals(latex)) {
        return std::move(*settled);
    }
    // The text is read as sides, and between them the relations and breaks that end them. An
    // "=" is written once the side after it is read, so each side is looked at once and nothing
    // is copied but into the result.
    std::string settled;
    settled.reserve(latex.size() + 8);
    // The token before the side being read, and whether the side before that token is marked.
    std::string_view pending;
    bool pendingEquals = false;
    bool sideBeforeMarked = false;
    std::size_t sideFrom = 0;
    const auto endSide = [&](std::size_t sideTo) {
        const std::string_view side = latex.substr(sideFrom, sideTo - sideFrom);
        const bool marked = holdsRoundedNumber(side);
        if (pendingEquals && (sideBeforeMarked || marked)) {
            const std::size_t first = side.find_first_not_of(roundedMark);
            const bool spaced = first != std::string_view::npos && side[first] == ' ';
            settled += spaced ? "\\approx" : "\\approx ";
        } else {
            settled += pending;
        }
        appendUnmarked(settled, side);
        sideBeforeMarked = marked;
    };
    for (const std::size_t at : tokenCandidates(latex)) {
        if (at < sideFrom) {
            continue; // inside the token just read
        }
        std::optional<std::string_view> token;
        if (latex[at] == '=') {
            token = latex.substr(at, 1);
        } else if (!(token = matchedToken(latex, at, relations))) {
            token = matchedToken(latex, at, breaks);
        }
        if (!token) {
            continue;
        }
        endSide(at);
        pending = *token;
        pendingEquals = *token == "=";
        sideFrom = at + token->size();
    }
    endSide(latex.size());
    return settled;
}

} // namespace quarvel
