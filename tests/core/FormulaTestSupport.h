/*
 * Shared helpers for tests that evaluate formulas. The PrintTo overloads make failed comparisons
 * readable, small builders make a Formula or symbol values inline, and SphereCatalogue reads the
 * sphere's symbols and formulas from the test data before each test, so that sphere can look a
 * formula up by its identifier.
 */
#pragma once

#include "core/Formula.h"
#include "core/FormulaCatalogues.h"
#include "platform/foundation/Resources.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// GoogleTest finds PrintTo through the namespace of the argument's type, so the overload has to
// stay in quarvel and not in quarvel::testing.
inline void PrintTo(const FormulaValue& value, std::ostream* out) {
    *out << value.value << (value.isRounded ? " (rounded)" : "");
}

// The quotes make an empty text or spaces at its ends visible.
inline void PrintTo(const FormulaResultText& result, std::ostream* out) {
    *out << '"' << result.text << '"' << (result.isRounded ? " (rounded)" : "");
}

} // namespace quarvel

namespace quarvel::testing {

// Joined at compile time, so QUARVEL_TEST_DATA must expand to a string literal.
inline const char* const formulaDataRoot = QUARVEL_TEST_DATA "/core";

// Just the fields evaluation reads, for formulas written inline.
struct FormulaRecord {
    std::string type = "Equation";
    std::vector<std::string> given;
    std::string latex;
};

// A sphere formula of type "Equation" written inline.
inline Formula sphereFormula(std::string searched, std::vector<std::string> given,
                             std::string latex,
                             std::optional<std::vector<std::string>> conditions = std::nullopt,
                             std::string type = "Equation") {
    Formula formula;
    formula.category = "Mathematics";
    formula.subcategory = "Geometry";
    formula.topic = "Sphere";
    formula.type = std::move(type);
    formula.searched = std::move(searched);
    formula.given = std::move(given);
    formula.latex = std::move(latex);
    // Absent conditions and an empty list stay distinct here.
    formula.conditions = std::move(conditions);
    return formula;
}

inline SymbolValues valuesOf(std::initializer_list<std::pair<const char*, double>> entries) {
    SymbolValues values;
    for (const auto& [key, value] : entries) {
        // A plain number is its value over the denominator 1.
        values.emplace(key, Digit(value, 1.0));
    }
    return values;
}

inline Digit twoPi() {
    Digit digit(2.0, 1.0);
    // π stays a constant beside the factor 2 and is not multiplied into 6.28.
    digit.zConstants = {NaturalConstant::pi()};
    return digit;
}

// The catalogues of the test sphere (r, d, u, O, V); no unit is picked.
class SphereCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        const platform::Resources resources{formulaDataRoot};
        const auto symbols = KivoFormulaSymbol::read(resources, "s_sphereCalculator");
        // ASSERT leaves SetUp, and GoogleTest then skips the test body, so no test runs on
        // half-filled catalogues.
        ASSERT_TRUE(symbols);
        const auto formulas = KivoFormula::read(resources, "f_sphereCalculator");
        ASSERT_TRUE(formulas);
        catalogues.symbols = *symbols;
        catalogues.formulas = *formulas;
    }

    FormulaCatalogues catalogues;

    const std::vector<Formula>& formulas() const { return catalogues.formulaTable().formulas; }

    // The reference points into the fixture's catalogues and must not be kept beyond the test.
    const Formula& sphere(std::string_view identifier) const {
        for (const auto& formula : formulas()) {
            if (formula.identifier == identifier) {
                return formula;
            }
        }
        // There is no formula to refer to here, and ASSERT cannot be used in a function that
        // returns a value; GoogleTest reports the exception as a failure.
        throw std::runtime_error("no formula " + std::string(identifier));
    }
};

} // namespace quarvel::testing
