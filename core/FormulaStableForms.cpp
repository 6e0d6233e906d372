#include "core/FormulaStableForms.h"

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <utility>

namespace quarvel {
namespace {

// An operand: a symbol key, or a bracket holding brackets at most one deep.
#define QUARVEL_OPERAND R"(([A-Za-z][A-Za-z0-9_]*|\((?:[^()]|\([^()]*\))*\)))"
#define QUARVEL_SQUARE QUARVEL_OPERAND R"(\^\{2\})"

struct StableForm {
    std::regex form;
    const char* stable;
};

// In this order: the laws of cosines before the forms they contain.
const std::array<StableForm, 7>& stableForms() {
    static const std::array<StableForm, 7> forms{{
        {std::regex(R"(\\arccos\(\\frac\{)" QUARVEL_SQUARE R"(\s*\+\s*)" QUARVEL_SQUARE
                    R"(\s*-\s*)" QUARVEL_SQUARE R"(\}\{2\s*\\cdot\s*\1\s*\\cdot\s*\2\}\))"),
         R"(\angleopposite{$1}{$2}{$3})"},
        {std::regex(R"(\\sqrt\{)" QUARVEL_SQUARE R"(\s*\+\s*)" QUARVEL_SQUARE
                    R"(\s*-\s*2\s*\\cdot\s*\1\s*\\cdot\s*\2\s*\\cdot\s*\\cos\(([^()]*)\)\})"),
         R"(\sqrt{($1 - $2)^{2} + 4 \cdot $1 \cdot $2 \cdot (\sin(\frac{$3}{2}))^{2}})"},
        {std::regex(R"(\\sqrt\{)" QUARVEL_SQUARE
                    R"(\s*-\s*\(([A-Za-z][A-Za-z0-9_]*)\s*\\cdot\s*\\sin\(([^()]*)\)\)\^\{2\}\})"),
         R"(\sqrt{($1 - $2) \cdot ($1 + $2) + ($2 \cdot \cos($3))^{2}})"},
        {std::regex(R"(\\sqrt\{)" QUARVEL_SQUARE R"(\s*-\s*)" QUARVEL_SQUARE R"(\})"),
         R"(\sqrt{($1 - $2) \cdot ($1 + $2)})"},
        {std::regex(R"(\\sqrt\{)" QUARVEL_SQUARE R"(\s*-\s*\\frac\{)" QUARVEL_SQUARE
                    R"(\}\{4\}\})"),
         R"(\sqrt{($1 - \frac{$2}{2}) \cdot ($1 + \frac{$2}{2})})"},
        {std::regex(R"(90\^\{\\circ\}\s*-\s*\\arctan\(\\frac\{([^{}]+)\}\{([^{}]+)\}\))"),
         R"(\arccotangle{$1}{$2})"},
        {std::regex(R"(\\arccos\(\\frac\{([^{}]+)\}\{([^{}]+)\}\))"),
         R"(2 \cdot \arctan(\sqrt{\frac{$2 - ($1)}{$2 + ($1)}}))"},
    }};
    return forms;
}

#undef QUARVEL_SQUARE
#undef QUARVEL_OPERAND

} // namespace

std::string stableEvaluationForm(std::string_view latex) {
    // A catalogue holds a few dozen formulas, each evaluated again and again: each is rewritten
    // once. Calculations may run on a background queue.
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> rewritten;
    const std::lock_guard lock(mutex);
    if (const auto found = rewritten.find(latex); found != rewritten.end()) {
        return found->second;
    }
    std::string text(latex);
    for (const auto& [form, stable] : stableForms()) {
        text = std::regex_replace(text, form, stable);
    }
    // Formulas a calculation makes up itself (tests, fuzzing) would fill the memory otherwise.
    constexpr std::size_t kMostKept = 4096;
    if (rewritten.size() < kMostKept) {
        rewritten.emplace(latex, text);
    }
    return text;
}

} // namespace quarvel
