/*
 * Checks the formula and symbol catalogues of the triangle shapes against each other and against
 * reference triangles, without running a solver. The symbols of a shape give the set of valid
 * keys, and each formula has to be consistent with that set in its searched key, its given keys
 * and its LaTeX. The formulas are then evaluated with the values of each reference triangle, and
 * chained from each given set to see whether they reach all fields. In a shape, fieldSets and
 * references belong together by index.
 */
#include "TriangleReferences.h"
#include "core/KivoFormula.h"
#include "core/KivoFormulaCheck.h"
#include "core/KivoFormulaSymbol.h"
#include "platform/foundation/Resources.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

namespace quarvel::testsupport {
namespace {

constexpr std::string_view kGeometry = "Geometry";

class TriangleCataloguesTest : public ::testing::Test {
protected:
    // EXPECT is used because ASSERT cannot return from a function with a result. A catalogue that
    // fails to load is reported and gives an empty list, so the caller can go on.
    static std::vector<Formula> formulasOf(const TriangleShape& shape) {
        const auto catalogue = KivoFormula::named(shape.formulas);
        EXPECT_TRUE(catalogue) << shape.formulas;
        return catalogue ? (*catalogue)->formulas : std::vector<Formula>{};
    }
    static std::vector<Symbol> symbolsOf(const TriangleShape& shape) {
        const auto table = KivoFormulaSymbol::named(shape.symbols);
        EXPECT_TRUE(table) << shape.symbols;
        return table ? (*table)->symbols : std::vector<Symbol>{};
    }
    static SymbolValues valuesOf(const Quantities& quantities) {
        SymbolValues values;
        for (const auto& [key, value] : quantities) {
            values.emplace(key, Digit(value, 1.0));
        }
        return values;
    }
    // Letters, digits and the underscore count as part of a word, so the key a is found in {a} but
    // not in alpha or h_a. The word goes into the pattern unescaped, so a key must not contain
    // characters with a meaning in a regex.
    static bool hasWord(const std::string& text, const std::string& word) {
        const std::regex whole("(^|[^A-Za-z0-9_])" + word + "($|[^A-Za-z0-9_])");
        return std::regex_search(text, whole);
    }
};

TEST_F(TriangleCataloguesTest, EveryKeyHasOneSymbolAndEveryFormulaNamesOnlySymbols) {
    for (const auto& shape : triangleShapes()) {
        const auto symbols = symbolsOf(shape);
        std::set<std::string> keys;
        for (const auto& symbol : symbols) {
            EXPECT_EQ(symbol.subcategory, kGeometry);
            EXPECT_EQ(symbol.topic, shape.topic);
            // insert reports false in second when the key is already there, which is how a
            // duplicate is found.
            EXPECT_TRUE(keys.insert(symbol.key).second) << "twice: " << symbol.key;
            EXPECT_TRUE(symbol.unit == "m" || symbol.unit == "m^{2}" || symbol.unit == "^{\\circ}")
                << symbol.key << ": " << symbol.unit;
            EXPECT_FALSE(symbol.rules) << symbol.key; // the solvers bring their own
        }
        for (const auto& fields : shape.fieldSets) {
            for (const auto& key : fields) {
                // Exactly one match is required: none would leave a field without a symbol, two
                // would make the lookup ambiguous.
                EXPECT_EQ(filterSymbols(symbols, kGeometry, shape.topic, key).size(), 1U)
                    << shape.topic << ": " << key;
            }
        }
        for (const auto& formula : formulasOf(shape)) {
            const std::string where = shape.topic + " " + formula.identifier + ": " + formula.latex;
            EXPECT_EQ(formula.subcategory, kGeometry) << where;
            EXPECT_EQ(formula.topic, shape.topic) << where;
            EXPECT_EQ(formula.type, "Equation") << where;
            // Searching backwards from position 0 can only match at the very start, so this asks
            // whether the LaTeX begins with the searched key and the equals sign.
            EXPECT_EQ(formula.latex.rfind(formula.searched + " = ", 0), 0U) << where;
            EXPECT_TRUE(keys.contains(formula.searched)) << where;
            // The 3 skips the space, the equals sign and the space: for h_a the right side starts
            // at index 6.
            const auto rhs = formula.latex.substr(formula.searched.size() + 3);
            for (const auto& key : keys) {
                const bool given = std::find(formula.given.begin(), formula.given.end(), key) !=
                                   formula.given.end();
                // This works in both directions. A key on the right side has to be listed as
                // given, and a listed key has to appear there, since a superfluous one would hold
                // the formula back until its value is known.
                EXPECT_EQ(hasWord(rhs, key), given) << where << " / " << key;
            }
            // Conditions only where a formula holds in a range, never in the right triangle.
            if (formula.conditions) {
                EXPECT_NE(shape.topic, "Right Triangle") << where;
                // No values are passed, so a condition on a value that is not yet known has to
                // count as holding.
                EXPECT_TRUE(KivoFormulaCheck::conditionsHold(formula, SymbolNumbers{}))
                    << where; // they parse
            }
        }
    }
}

// A formula that holds only on one side of an ambiguity (two sides and an angle not between them
// give two triangles) says so in its conditions, so that every formula whose conditions hold
// gives the reference.
TEST_F(TriangleCataloguesTest, EveryFormulaGivesTheReferenceTriangles) {
    for (const auto& shape : triangleShapes()) {
        const auto formulas = formulasOf(shape);
        for (const auto& reference : shape.references) {
            const auto values = valuesOf(reference);
            // Counts the formulas that were really evaluated, as a loop that skips them all would
            // pass without having tested anything.
            std::size_t checked = 0;
            for (const auto& formula : formulas) {
                // A reference may lack keys that the formulas know, so the searched key and all
                // given keys have to be present before the conditions are asked.
                const bool applies =
                    reference.contains(formula.searched) &&
                    std::all_of(formula.given.begin(), formula.given.end(),
                                [&](const std::string& key) { return reference.contains(key); }) &&
                    KivoFormulaCheck::conditionsHold(formula, values);
                if (!applies) {
                    continue;
                }
                ++checked;
                const double expected = reference.at(formula.searched);
                const auto actual = formula.evaluate(values);
                ASSERT_TRUE(actual) << shape.topic << " " << formula.latex;
                // The tolerance is relative: for an expected 60 it is 6e-7, for an expected 0 no
                // deviation at all is allowed.
                EXPECT_NEAR(*actual, expected, 1e-8 * std::fabs(expected))
                    << shape.topic << " " << formula.identifier << ": " << formula.latex;
            }
            // More than half have to apply. The division drops the remainder, so of 25 formulas at
            // least 13 are needed.
            EXPECT_GT(checked, formulas.size() / 2) << shape.topic;
        }
    }
}

// The keys the formulas reach from a given set, one formula after another.
std::set<std::string> reachedKeys(const std::vector<Formula>& formulas,
                                  const std::vector<std::string>& given,
                                  const Quantities& reference) {
    std::set<std::string> known(given.begin(), given.end());
    SymbolValues values;
    for (const auto& key : given) {
        values.emplace(key, Digit(reference.at(key), 1.0));
    }
    // Passes over all formulas repeat until one of them adds nothing, so the order in the
    // catalogue does not matter. Each further pass needs a new key, and there are only as many as
    // the formulas search for, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& formula : formulas) {
            if (known.contains(formula.searched) || !reference.contains(formula.searched) ||
                !std::all_of(formula.given.begin(), formula.given.end(),
                             [&](const std::string& key) { return known.contains(key); }) ||
                !KivoFormulaCheck::conditionsHold(formula, values)) {
                continue;
            }
            known.insert(formula.searched);
            // The value comes from the reference and not from the formula, so no error builds up
            // along the chain and later conditions are judged on the true triangle. known and
            // values always grow together.
            values.emplace(formula.searched, Digit(reference.at(formula.searched), 1.0));
            grew = true;
        }
    }
    return known;
}

TEST_F(TriangleCataloguesTest, EveryUsualGivenSetReachesEveryField) {
    for (const auto& shape : triangleShapes()) {
        const auto formulas = formulasOf(shape);
        for (std::size_t set = 0; set < shape.fieldSets.size(); ++set) {
            const auto& reference = shape.references[set];
            const std::set<std::string> fields(shape.fieldSets[set].begin(),
                                               shape.fieldSets[set].end());
            for (const auto& given : shape.givenSets) {
                auto reached = reachedKeys(formulas, given, reference);
                // The formulas can also reach keys that have a reference value but no field in
                // this set. They are dropped, so that only the fields are compared.
                std::erase_if(reached,
                              [&](const std::string& key) { return !fields.contains(key); });
                // The message reads the first two keys, so a given set needs at least two.
                EXPECT_EQ(reached, fields)
                    << shape.topic << " from " << given[0] << ", " << given[1];
            }
        }
    }
}

TEST_F(TriangleCataloguesTest, EverySymbolHasANameInEnglishAndGerman) {
    for (const char* language : {"en", "de"}) {
        // The strings table of each language is read directly, and a symbol's name serves as the
        // key into it. A translation missing in one language is reported with that language.
        const auto text = platform::Resources::shared().contents(language, "json", "strings");
        ASSERT_TRUE(text) << language;
        const auto table = nlohmann::json::parse(*text);
        for (const auto& shape : triangleShapes()) {
            for (const auto& symbol : symbolsOf(shape)) {
                EXPECT_TRUE(table.contains(symbol.name)) << language << ": " << symbol.name;
            }
        }
    }
}

} // namespace
} // namespace quarvel::testsupport
