#pragma once

// Numeric evaluation of a catalogue formula such as V = \frac{4}{3} \cdot \pi \cdot r^{3}. The
// values are put into the LaTeX text, which is then rewritten one construct per pass (see
// FormulaRewriteRules) until no rule applies; what is left must read as a number. There is no
// parse tree: the text is the only state. Values are WideReals, and every intermediate value
// is written into the text with all its digits, so that nothing is rounded on the way.

#include "core/WideNumber.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace quarvel {

// The three fields of a catalogue formula that evaluation reads.
struct FormulaFields {
    std::string_view type;              // "Equation" puts in every value, "Relation" only x
    std::span<const std::string> given; // keys of the given symbols; a relation's x is the first
    std::string_view latex;
};

// Symbol key to value; put in in ascending key order.
using FormulaValues = std::map<std::string, long double>;
using WideFormulaValues = std::map<std::string, WideReal>;

class KivoFormulaCalculation {
public:
    // No result when the final text is no number: a symbol without a value, an unsupported
    // command, a division by zero, a root or arc function outside its domain, a value beyond
    // the range of a double.
    std::optional<long double> evaluate(const FormulaFields& formula,
                                        const FormulaValues& values) const;
    // The same before it is rounded to a long double: every intermediate value is worked out
    // with a WideReal's digits.
    std::optional<WideReal> evaluateWide(const FormulaFields& formula,
                                         const WideFormulaValues& values) const;

    // Any formula record with the fields type, given and latex.
    template <class Record>
    requires requires(const Record& record) {
        FormulaFields{record.type, record.given, record.latex};
    }
    std::optional<long double> evaluate(const Record& formula, const FormulaValues& values) const {
        return evaluate(FormulaFields{formula.type, formula.given, formula.latex}, values);
    }

    // Receives the normalised text at the start of every pass (diagnosis only).
    void setTrace(std::function<void(std::string_view)> trace) { trace_ = std::move(trace); }

    // The formula text with the values put in; absent when a relation has no value for x.
    static std::optional<std::string> substituteValues(const FormulaFields& formula,
                                                       const FormulaValues& values);
    static std::optional<std::string> substituteValues(const FormulaFields& formula,
                                                       const WideFormulaValues& values);

    // How a given value is put in: shortest round-trip digits, no exponent; negative values in
    // brackets so that a power keeps the sign with the base; "NaN" for no finite number.
    static std::string valueText(long double value);

    // Runs before every pass: keeps the right-hand side, removes blanks and unit words, writes
    // \cdot as "*" and \pi as its digits, and collapses the signs the write-back leaves behind.
    static void normalize(std::string& text);

    // Passes allowed for a text of this length; every pass consumes a construct of the text.
    static std::size_t passLimit(std::size_t textLength) { return 4 * textLength + 64; }

private:
    // Evaluated in a form that keeps the digits a textbook form loses on a near-degenerate
    // shape, with the values put in.
    std::optional<WideReal> evaluateText(std::optional<std::string> substituted) const;

    std::function<void(std::string_view)> trace_;
};

} // namespace quarvel
