#include "core/KivoFormulaCalculation.h"

#include "core/FormulaRewriteRules.h"
#include "core/FormulaStableForms.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/TextReplace.h"
#include "platform/foundation/WholeWord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quarvel {

namespace {

// Applied row by row before every pass. Each row replaces left to right without looking again
// at what it wrote, so "+++" becomes "++" and is collapsed further in the next pass. Rows
// "*+" to "[+" absorb the "+" that the write-back puts in front of every result.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kNormalization = {{
    {" ", ""},
    {",", ""},
    {"Grad", ""},
    {"rad", ""},
    {"^{\\circ}", ""},
    {"\\cdot", "*"},
    {"\\pi", "3.14159265358979323846"}, // as many digits as a long double keeps
    {"*+", "*"},
    {"++", "+"},
    {"+-", "-"},
    {"-+", "-"},
    {"--", "+"},
    {"\\left(", "("},
    {"\\right)", ")"},
    {")(", ")*("},
    {"}(", "}*("},
    {"(+", "("},
    {"{+", "{"},
    {"[+", "["},
}};

using platform::replaceAll;

bool containsNaN(std::string_view text) {
    for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
        if ((text[at] | 0x20) == 'n' && (text[at + 1] | 0x20) == 'a' &&
            (text[at + 2] | 0x20) == 'n') {
            return true;
        }
    }
    return false;
}

struct Occurrence {
    platform::TextRange range;
    std::size_t replacement; // index into the replacement texts
};

// Every key's whole-word occurrences are replaced at once, so a value's digits are never
// taken for another key. Where occurrences overlap the leftmost wins, then the smaller key. A
// value is written only where its key occurs: a table holds many more values than a formula uses.
template <class Value, class Write>
std::string replacingKeys(std::string_view text,
                          const std::vector<std::pair<std::string_view, Value>>& keys,
                          Write write) {
    std::vector<Occurrence> occurrences;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        for (const auto& range : platform::wholeWordRanges(text, keys[k].first)) {
            occurrences.push_back({range, k});
        }
    }
    std::stable_sort(
        occurrences.begin(), occurrences.end(),
        [](const Occurrence& a, const Occurrence& b) { return a.range.offset < b.range.offset; });
    std::vector<std::optional<std::string>> written(keys.size());
    std::string result;
    std::size_t copied = 0;
    for (const auto& occurrence : occurrences) {
        if (occurrence.range.offset < copied) {
            continue;
        }
        auto& value = written[occurrence.replacement];
        if (!value) {
            value = write(keys[occurrence.replacement].second);
        }
        result.append(text.substr(copied, occurrence.range.offset - copied));
        result.append(*value);
        copied = occurrence.range.offset + occurrence.range.length;
    }
    result.append(text.substr(copied));
    return result;
}

// The formula text with each value written where its key occurs; absent when a relation has no
// value for x.
template <class Values, class Write>
std::optional<std::string> substituted(const FormulaFields& formula, const Values& values,
                                       Write write) {
    std::vector<std::pair<std::string_view, typename Values::mapped_type>> keys;
    if (formula.type == "Equation") {
        keys.assign(values.begin(), values.end());
    } else if (formula.type == "Relation") {
        if (formula.given.empty()) {
            return std::nullopt;
        }
        const auto value = values.find(formula.given.front());
        if (value == values.end()) {
            return std::nullopt;
        }
        keys.emplace_back("x", value->second);
    } else {
        return std::string(formula.latex);
    }
    return replacingKeys(formula.latex, keys, write);
}

} // namespace

std::string KivoFormulaCalculation::valueText(long double value) {
    // A long double stands for the decimal it was read from (0.1 is 1/10, not the long double
    // nearest to it).
    return FormulaRewriteRules::numberText(typedDecimalOf(value));
}

std::optional<std::string> KivoFormulaCalculation::substituteValues(const FormulaFields& formula,
                                                                    const FormulaValues& values) {
    return substituted(formula, values, &KivoFormulaCalculation::valueText);
}

std::optional<std::string>
KivoFormulaCalculation::substituteValues(const FormulaFields& formula,
                                         const WideFormulaValues& values) {
    // Worked-out values keep every digit they have.
    return substituted(formula, values, &FormulaRewriteRules::numberText);
}

void KivoFormulaCalculation::normalize(std::string& text) {
    // Only the right-hand side is evaluated: the last non-empty piece between "=" signs.
    const std::size_t end = text.find_last_not_of('=');
    if (end == std::string::npos) {
        text.clear();
    } else {
        const std::size_t lastEquals = text.rfind('=', end);
        const std::size_t begin = lastEquals == std::string::npos ? 0 : lastEquals + 1;
        text = text.substr(begin, end + 1 - begin);
    }
    for (const auto& [from, to] : kNormalization) {
        replaceAll(text, from, to);
    }
    if (!text.empty() && text.front() == '+') {
        text.erase(0, 1);
    }
}

std::optional<long double> KivoFormulaCalculation::evaluate(const FormulaFields& formula,
                                                            const FormulaValues& values) const {
    const auto value = evaluateText(substituteValues(
        {formula.type, formula.given, stableEvaluationForm(formula.latex)}, values));
    if (!value) {
        return std::nullopt;
    }
    return static_cast<long double>(*value);
}

std::optional<WideReal>
KivoFormulaCalculation::evaluateWide(const FormulaFields& formula,
                                     const WideFormulaValues& values) const {
    return evaluateText(substituteValues(
        {formula.type, formula.given, stableEvaluationForm(formula.latex)}, values));
}

std::optional<WideReal>
KivoFormulaCalculation::evaluateText(std::optional<std::string> substituted) const {
    if (!substituted) {
        return std::nullopt;
    }
    std::string text = std::move(*substituted);
    const std::size_t limit = passLimit(text.size());
    std::string previous;
    for (std::size_t pass = 0; pass < limit; ++pass) {
        if (containsNaN(text)) {
            return std::nullopt;
        }
        normalize(text);
        if (trace_) {
            trace_(text);
        }
        // A rewrite that changes nothing would repeat forever.
        if (pass > 0 && text == previous) {
            return std::nullopt;
        }
        previous = text;
        const auto& rules = FormulaRewriteRules::inPassOrder();
        const bool rewritten = std::any_of(
            rules.begin(), rules.end(), [&text](const auto& rule) { return rule.rewrite(text); });
        if (!rewritten) {
            return FormulaRewriteRules::numberValue(text);
        }
    }
    return std::nullopt;
}

} // namespace quarvel
