// The input steps of KivoInputManager and the normalising stages that write them.

#include "core/FormulaCatalogues.h"
#include "core/InputGrammar.h"
#include "core/KivoInputManager.h"
#include "core/KivoMathOperation.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "core/StepNumberText.h"
#include "core/UnitLatex.h"
#include "core/WideNumber.h"
#include "platform/foundation/NumberText.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace quarvel {

namespace {

constexpr std::string_view missingValue = " ? ";
constexpr std::string_view valuePlaceholder = "%0";

// Whether a typed plain decimal is its Digit's value itself: not so where the text has more
// digits than a double holds (1.000000000000000000000001 is read as 1).
bool isHeldExactly(const std::string& text, const Digit& digit) {
    if (!digit.z || digit.n != 1.0 || !digit.zConstants.empty() || !digit.nConstants.empty()) {
        return true;
    }
    const auto typed = wideNumberValue(text);
    const auto held = wideNumberValue(platform::shortestPlain(*digit.z));
    return !typed || !held || *typed == *held;
}

// Whether a field still holds its typed plain decimal itself, unchanged by any step.
bool isUnchangedTypedDecimal(const std::string& text, const Digit& digit) {
    if (!digit.z || digit.n != 1.0 || !digit.zConstants.empty() || !digit.nConstants.empty()) {
        return false;
    }
    const auto typed = wideNumberValue(text);
    const auto held = wideNumberValue(platform::shortestPlain(*digit.z));
    return typed && held && *typed == *held;
}

std::string replacingAll(std::string_view text, std::string_view key, std::string_view by) {
    if (key.empty()) {
        return std::string(text);
    }
    std::string result;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(key, start);
        if (at == std::string_view::npos) {
            result.append(text.substr(start));
            return result;
        }
        result.append(text.substr(start, at - start));
        result.append(by);
        start = at + key.size();
    }
}

// A value followed by a superscript: the base of a power in brackets where it needs them, a
// number before a degree sign braced when it ends in a superscript itself.
std::string superscriptedValue(const std::string& value, std::string_view following) {
    if (!following.starts_with('^')) {
        return value;
    }
    return following.starts_with("^{\\circ}") ? superscriptBase(value) : powerBase(value);
}

// Puts value i in place of each "%i" in one pass, so that "%1" never eats the start of "%12"
// and no value text is searched again.
std::string fillPlaceholders(std::string_view line, const std::vector<std::string>& values) {
    std::string result;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '%') {
            result.push_back(line[i++]);
            continue;
        }
        std::size_t digits = 0;
        while (i + 1 + digits < line.size() && line[i + 1 + digits] >= '0' &&
               line[i + 1 + digits] <= '9') {
            ++digits;
        }
        bool replaced = false;
        for (std::size_t length = digits; length > 0 && !replaced; --length) {
            const std::string_view number = line.substr(i + 1, length);
            if (length > 1 && number.front() == '0') {
                continue; // "%01" is "%0" followed by "1"
            }
            std::size_t index = 0;
            const auto [end, error] =
                std::from_chars(number.data(), number.data() + number.size(), index);
            if (error == std::errc{} && end == number.data() + number.size() &&
                index < values.size()) {
                i += 1 + length;
                result.append(superscriptedValue(values[index], line.substr(i)));
                replaced = true;
            }
        }
        if (!replaced) {
            result.push_back(line[i++]);
        }
    }
    return result;
}

// A whole number has no decimal places to expand; so has an infinite one.
bool isWhole(double value) {
    return std::trunc(value) == value;
}

std::string plainLatex(const Digit& digit, bool keepSign) {
    return digitLatex(digit, "", BracketMode::never, false, keepSign, 10);
}

// The whole number a shortest round-trip text stands for once scaled by 10^places, read from
// the text's digits (so nothing is lost to binary rounding); absent when it is not exactly
// representable as a double.
std::optional<double> scaledWhole(std::string_view text, std::size_t places) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    std::string digits;
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (fraction.size() > places) {
        return std::nullopt;
    }
    digits.append(whole);
    digits.append(fraction);
    digits.append(places - fraction.size(), '0');
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return negative ? -0.0 : 0.0;
    }
    digits.erase(0, first);
    constexpr std::uint64_t exactLimit = std::uint64_t{1} << 53;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size() || value > exactLimit) {
        return std::nullopt;
    }
    const auto magnitude = static_cast<double>(value);
    return negative ? -magnitude : magnitude;
}

} // namespace

const Symbol& KivoInputManager::symbolAt(std::size_t field) const {
    static const Symbol none{};
    return field < inputSymbols_.size() ? inputSymbols_[field] : none;
}

std::string KivoInputManager::templateLine(std::size_t field) const {
    return field < inputFormat_.size() ? inputFormat_[field] : std::string{};
}

void KivoInputManager::lookUpSymbols() {
    for (auto& line : inputFormat_) {
        // The first non-empty piece between "=" signs, without its blanks.
        std::string_view first;
        std::size_t start = 0;
        while (start <= line.size()) {
            auto end = line.find('=', start);
            if (end == std::string::npos) {
                end = line.size();
            }
            if (end > start) {
                first = std::string_view(line).substr(start, end - start);
                break;
            }
            start = end + 1;
        }
        std::string key;
        for (const char c : first) {
            if (c != ' ') {
                key.push_back(c);
            }
        }
        const auto found =
            filterSymbols(catalogues_.symbolTable().symbols, subcategory_, topic_, key);
        if (found.empty()) {
            // A line that names no catalogued symbol keeps its text and shows no unit.
            Symbol standIn;
            standIn.key = key;
            standIn.latex = key;
            inputSymbols_.push_back(std::move(standIn));
            continue;
        }
        line = replacingAll(line, key, found.front().latex);
        inputSymbols_.push_back(found.front());
    }
}

void KivoInputManager::writeInputStep(bool keepSign) {
    std::vector<std::string> values;
    values.reserve(allInputs_.size());
    for (std::size_t field = 0; field < allInputs_.size(); ++field) {
        const auto& digit = *allInputs_[field];
        std::string value = digit.z ? plainLatex(digit, keepSign) : std::string(missingValue);
        // A typed decimal with more places than a step shows, or more digits than its double
        // holds, is echoed as typed, as long as nothing has changed it; the latter is never
        // changed, also where other values were.
        if (field < allTextFieldTexts_.size()) {
            const auto& text = allTextFieldTexts_[field];
            const bool heldExactly = isHeldExactly(text, digit);
            if (const auto typed = typedNumberLatex(text);
                typed && (!heldExactly ||
                          (holdsRoundedNumber(value) && isUnchangedTypedDecimal(text, digit)))) {
                value = *typed;
            }
        }
        values.push_back(std::move(value));
    }
    const std::string title =
        isAnyNumberChanged_ ? LocalizedString::modifiedInput() : LocalizedString::yourInput();

    if (inputFormatMode_ == FormatMode::formula) {
        outputHelper_.addStep(title, fillPlaceholders(templateLine(0), values));
        return;
    }
    for (std::size_t field = 0; field < values.size(); ++field) {
        std::string line =
            replacingAll(templateLine(field), valuePlaceholder,
                         withUnit(values[field], catalogues_.unitLatex(symbolAt(field).unit)));
        line += '\n';
        outputHelper_.addStep(field == 0 ? title : std::string{}, std::move(line));
    }
}

void KivoInputManager::eliminateInputDecimals() {
    std::vector<Entry> entries;
    entries.reserve(allInputs_.size());
    bool anyExpanded = false;
    const bool fractionsWanted = isWithFraction_ && isAllFractionIfOccuredOnce_;

    for (std::size_t field = 0; field < allInputs_.size(); ++field) {
        Digit& digit = *allInputs_[field];
        const bool emptyText =
            field >= allTextFieldTexts_.size() || isEmptyInput(allTextFieldTexts_[field]);
        // Only expanded values are written, so an unchanged one needs no text. Whole parts have
        // no decimal places, so their shortest texts need not be made either.
        const bool wanted = fractionsWanted || isDecimalEliminationForced_ || digit.n != 1.0;
        if (emptyText || !digit.z || !wanted || (isWhole(*digit.z) && isWhole(digit.n))) {
            entries.push_back({});
            continue;
        }
        // A typed decimal with digits its double lost is expanded from what was typed, never
        // from the double's digits; beyond 2^53 it is not expanded at all.
        const auto& typed = allTextFieldTexts_[field];
        const auto typedText = isHeldExactly(typed, digit) ? std::nullopt : typedNumberLatex(typed);
        const std::string zText = typedText.value_or(platform::shortestPlain(*digit.z));
        const std::string nText = platform::shortestPlain(digit.n);
        const double places = maxDecimalPlaces(zText, nText);
        std::optional<double> z;
        std::optional<double> n;
        if (places > 0) {
            const auto count = static_cast<std::size_t>(places);
            z = scaledWhole(zText, count);
            n = scaledWhole(nText, count);
        }
        if (!z || !n) {
            // Nothing to expand, or too many digits to stay exact: the value stays as typed.
            entries.push_back({});
            continue;
        }
        const double scale = std::pow(10.0, places);
        // The digits expanded are the value's own, also where a step would round them.
        const std::string scaleText = stepNumber(scale);
        std::string oldLatex = plainLatex(digit, false);
        if (typedText || holdsRoundedNumber(oldLatex)) {
            oldLatex = digit.n == 1.0 ? zText : "\\frac{" + zText + "}{" + nText + "}";
        }
        const std::string expansion = fillStepTemplate("\\frac{%g \\cdot %g}{%g \\cdot %g}",
                                                       {zText, scaleText, nText, scaleText});
        digit.z = *z;
        digit.n = *n;
        const std::string newLatex = plainLatex(digit, false);
        if (inputFormatMode_ == FormatMode::variables) {
            entries.push_back({expansion + " = " + newLatex, true});
        } else {
            entries.push_back({oldLatex + " = " + expansion + " = " + newLatex, true});
        }
        isAnyNumberChanged_ = true;
        isWithFraction_ = true;
        anyExpanded = true;
    }
    if (!anyExpanded) {
        return;
    }

    if (inputFormatMode_ == FormatMode::formula) {
        bool first = true;
        for (const auto& entry : entries) {
            if (entry.changed) {
                outputHelper_.addStep(first ? LocalizedString::expand() : std::string{},
                                      entry.text);
                first = false;
            }
        }
        return;
    }
    for (std::size_t field = 0; field < entries.size(); ++field) {
        if (!entries[field].changed) {
            continue;
        }
        const std::string prefix = replacingAll(templateLine(field), valuePlaceholder, "");
        outputHelper_.solutionSteps = appendValueToInputLines(
            outputHelper_.solutionSteps, prefix, entries[field].text, symbolAt(field), catalogues_);
    }
}

void KivoInputManager::cancelInputs() {
    bool first = true;
    for (auto& digit : allInputs_) {
        if (!digit->z) {
            continue;
        }
        auto reduced = mathOperation_.cancelDown(*digit);
        if (!reduced.result) {
            continue;
        }
        std::string latex = plainLatex(*digit, true) + "= " + reduced.step.value_or(std::string{});
        digit = std::make_shared<Digit>(std::move(*reduced.result));
        isAnyNumberChanged_ = true;
        outputHelper_.addStep(first ? LocalizedString::cancelMath() : std::string{},
                              std::move(latex));
        first = false;
    }
}

void KivoInputManager::moveSignsToNumerators() {
    for (const auto& digit : allInputs_) {
        if (digit->z && digit->n < 0) {
            digit->z = -*digit->z;
            digit->n = -digit->n;
            isAnyNumberChanged_ = true;
        }
    }
}

SolutionSteps appendValueToInputLines(const SolutionSteps& steps, std::string_view prefix,
                                      std::string_view valueText, const Symbol& symbol,
                                      const FormulaCatalogues& catalogues) {
    const std::string latexKey(solutionStepKey::latexString);
    SolutionSteps result = steps;
    for (auto& step : result) {
        const auto latex = step.find(latexKey);
        if (latex == step.end() || !latex->second.starts_with(prefix)) {
            continue;
        }
        latex->second = replacingAll(latex->second, "\n", " = ") +
                        withUnit(std::string(valueText), catalogues.unitLatex(symbol.unit));
    }
    return result;
}

} // namespace quarvel
