/*
 * Holds the body catalogues, the calculator models built on them and separately worked out
 * reference values against one another. One fixture loads a body's formula and symbol files into
 * its inherited catalogues, and the fixture derived from it also solves typed fields. Every load
 * replaces the catalogues of the body before, so a test loads a body first, then reads its symbol
 * keys, then puts the catalogues into a context and makes the model from that. Fields left empty
 * are passed as keys without a value. The tests go from the catalogues' own consistency, through
 * solving whole bodies, to refusals, bounds and contradictions in typed input.
 */
#include "../CalculatorModelFixture.h"
#include "../formula_network/NetworkResultView.h"
#include "BodyReferences.h"
#include "calculators/bodies/BodyDefinitions.h"
#include "calculators/bodies/KivoBodyCalculators.h"
#include "core/KivoFormula.h"
#include "core/KivoFormulaCheck.h"
#include "core/KivoFormulaSymbol.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/WholeWord.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace quarvel {
namespace {

using bodies::BodyDefinition;

using testsupport::cone;
using testsupport::frustumOfACone;
using testsupport::frustumOfAPyramid;
using testsupport::pyramid;
using testsupport::sphere;
using Values = testsupport::Quantities;

// A body worked out from textbook formulas, and given sets that each determine it.
struct Sample {
    const char* name;
    AppKey key;
    // One reference value for each symbol of the body, the given ones included. The solving test
    // compares the two counts, so a symbol added to a catalogue needs its value here too.
    Values values;
    // Each inner list names the fields filled in for one run; all the body's other symbols must
    // then be computed.
    std::vector<std::vector<std::string>> givenSets;
};

// The list is built on the first call and shared afterwards. The frustums that are wider at the
// top are separate samples because their first radius or edge is the smaller one, which turns the
// sign of the difference between the two.
const std::vector<Sample>& samples() {
    static const std::vector<Sample> list{
        {"sphere",
         AppKey::SC,
         sphere(5, 70),
         {{"r", "alpha"},
          {"d", "alpha"},
          {"U", "rad"},
          {"A", "Grad"},
          {"V", "beta"},
          {"O", "alpha"},
          {"r", "s"},
          {"r", "l"},
          {"r", "h"},
          {"r", "h_d"},
          {"r", "A_S"},
          {"s", "alpha"},
          {"l", "alpha"},
          {"h_d", "alpha"},
          {"A_S", "alpha"}}},
        {"pyramid",
         AppKey::PM,
         pyramid(6, 4, 5),
         {{"a", "b", "h"},
          {"a", "b", "s"},
          {"G", "a", "h"},
          {"a", "b", "V"},
          {"a", "b", "h_a"},
          {"a", "b", "h_b"},
          {"d", "a", "h"},
          {"a", "b", "epsilon"},
          {"a", "b", "alpha"},
          {"s", "alpha", "beta"},
          {"M_a", "h_a", "b"}}},
        {"cone",
         AppKey::CC,
         cone(3, 4),
         {{"r", "h"},
          {"d", "s"},
          {"U", "alpha"},
          {"G", "h"},
          {"V", "h"},
          {"r", "s"},
          {"M", "r"},
          {"s", "beta"},
          {"h", "alpha"},
          {"s", "epsilon"},
          {"r", "alpha"}}},
        {"frustum of a cone",
         AppKey::FOAC,
         frustumOfACone(5, 3, 4),
         {{"r_1", "r_2", "h"},
          {"d_1", "d_2", "s"},
          {"G_1", "G_2", "h"},
          {"r_1", "r_2", "V"},
          {"r_1", "r_2", "M"},
          {"r_1", "h", "alpha"},
          {"r_1", "s", "alpha"},
          {"r_2", "s", "alpha"},
          {"r_2", "h", "alpha"},
          {"r_1", "r_2", "alpha"},
          {"r_1", "r_2", "s"}}},
        {"frustum of a cone, wider at the top",
         AppKey::FOAC,
         frustumOfACone(3, 5, 4),
         {{"r_1", "r_2", "h"}, {"r_1", "r_2", "alpha"}, {"r_1", "h", "alpha"}}},
        {"frustum of a pyramid",
         AppKey::FOAP,
         frustumOfAPyramid(6, 2, 3),
         {{"a_1", "a_2", "h"},
          {"a_1", "a_2", "h_s"},
          {"a_1", "a_2", "s"},
          {"d_1", "d_2", "h"},
          {"G_1", "G_2", "V"},
          {"a_1", "a_2", "M"},
          {"a_1", "h", "alpha"},
          {"a_1", "a_2", "alpha"},
          {"a_1", "a_2", "beta"},
          {"a_2", "h_s", "alpha"}}},
        {"frustum of a pyramid, wider at the top",
         AppKey::FOAP,
         frustumOfAPyramid(2, 6, 3),
         {{"a_1", "a_2", "h"}, {"a_1", "a_2", "alpha"}, {"a_1", "a_2", "beta"}}},
    };
    return list;
}

nlohmann::json stringTable(const std::string& language) {
    std::ifstream file(std::string(QUARVEL_SOURCE_DIR) + "/resources/strings/" + language +
                       ".json");
    return nlohmann::json::parse(file);
}

class BodyCatalogues : public testsupport::CatalogueModelTest {
protected:
    // Returns void because ASSERT_TRUE can only be used in a function without a result. The
    // catalogues are assigned once both files have been read, so a failed read leaves the earlier
    // content in place.
    void load(const BodyDefinition& body) {
        ASSERT_TRUE(loadCatalogues(body.formulaCatalogue, body.symbolCatalogue));
    }

    // Keeps the formulas that match both the subcategory and the body's topic, in catalogue order.
    // A formula with another subcategory or topic is left out here and so escapes the per-formula
    // checks.
    std::vector<Formula> formulasOf(const BodyDefinition& body) const {
        std::vector<Formula> list;
        for (const auto& formula : catalogues.formulaTable().formulas) {
            if (formula.subcategory == "Geometry" && formula.topic == body.topic) {
                list.push_back(formula);
            }
        }
        return list;
    }

    // Takes the keys from the table of empty values and drops the values. The sorted set can be
    // compared directly with a body's fixed keys and gives each test the same order of fields.
    std::set<std::string> symbolKeys(const BodyDefinition& body) const {
        std::set<std::string> keys;
        for (const auto& [key, text] :
             catalogues.symbolTable().emptyValuesByKey("Geometry", body.topic)) {
            keys.insert(key);
        }
        return keys;
    }
};

TEST_F(BodyCatalogues, KeepTheirInvariants) {
    // Formulas must spell these symbols by their plain keys, as in alpha, without the LaTeX
    // command. Both epsilon forms are listed because the search is for a plain substring, and
    // "\\epsilon" does not occur in "\\varepsilon".
    const std::vector<std::string> greekCommands{"\\alpha", "\\beta", "\\gamma", "\\epsilon",
                                                 "\\zeta",  "\\eta",  "\\theta", "\\varepsilon"};
    const auto english = stringTable("en");
    const auto german = stringTable("de");
    for (const auto& body : bodies::bodyDefinitions()) {
        SCOPED_TRACE(std::string(body.topic));
        load(body);
        const auto keys = symbolKeys(body);
        ASSERT_FALSE(keys.empty());
        // Only a body with a fixed key list is compared; for the others the catalogue alone
        // decides which symbols exist.
        if (!body.fixedKeys.empty()) {
            EXPECT_EQ(keys, std::set<std::string>(body.fixedKeys.begin(), body.fixedKeys.end()));
        }
        const auto rules = catalogues.symbolTable().rulesByKey("Geometry", body.topic);
        for (const auto& symbol : catalogues.symbolTable().symbols) {
            SCOPED_TRACE(symbol.key);
            EXPECT_EQ(symbol.topic, body.topic);
            // A reflex sector's triangle area and chord distance are signed: no bound.
            const bool signedLength = body.topic == std::string_view("Sphere") &&
                                      (symbol.key == "A_D" || symbol.key == "h_d");
            // Works in both directions: for an ordinary symbol such as r the rules must not be
            // empty, while for the sphere's A_D and h_d they must be. Adding a bound to one of
            // those two fails here as well.
            EXPECT_NE(rules.at(symbol.key).empty(), !signedLength) << "every symbol carries rules";
            const bool angle = symbol.unit == "^{\\circ}" || symbol.unit == "\\mathrm{rad}" ||
                               symbol.unit == "\\mathrm{gon}";
            // A unit is either one of the three angle units or is built on metres, so a length,
            // area or volume symbol without m in its unit fails.
            EXPECT_TRUE(angle || platform::containsWholeWord(symbol.unit, "m")) << symbol.unit;
            for (const auto* table : {&english, &german}) {
                // The symbol's name is the key of its displayed text, so a new symbol needs an
                // entry in the English and in the German table.
                EXPECT_TRUE(table->contains(symbol.name)) << symbol.name;
            }
        }
        for (const auto& formula : formulasOf(body)) {
            SCOPED_TRACE(formula.latex);
            EXPECT_TRUE(keys.contains(formula.searched));
            for (const auto& key : formula.given) {
                EXPECT_TRUE(keys.contains(key)) << key;
            }
            for (const auto& command : greekCommands) {
                EXPECT_EQ(formula.latex.find(command), std::string::npos) << command;
            }
            // Splits the formula at its first " = ". For "h_d = r - h" the position is 3, the left
            // side is "h_d" and the right side starts at 6, after the three characters of the
            // separator. The assertion must come before the split, as adding 3 to npos would wrap
            // round to a valid index.
            const auto equals = formula.latex.find(" = ");
            ASSERT_NE(equals, std::string::npos);
            EXPECT_EQ(formula.latex.substr(0, equals), formula.searched);
            const auto rightSide = formula.latex.substr(equals + 3);
            // A relation turns one given value into the searched one and writes that value as x,
            // so its right side is checked for x and not for the symbol's key.
            if (formula.type == "Relation") {
                EXPECT_EQ(formula.given.size(), 1U);
                EXPECT_TRUE(platform::containsWholeWord(rightSide, "x"));
            } else {
                ASSERT_EQ(formula.type, "Equation");
                for (const auto& key : keys) {
                    // The keys found on the right side and the given list must agree both ways: a
                    // key used but not listed fails, and so does one listed but not used. Whole
                    // words matter because the key a would otherwise be found inside alpha.
                    const bool used = platform::containsWholeWord(rightSide, key);
                    const bool listed = std::find(formula.given.begin(), formula.given.end(),
                                                  key) != formula.given.end();
                    EXPECT_EQ(used, listed) << key;
                }
            }
            if (!body.fixedKeys.empty()) {
                EXPECT_FALSE(formula.conditions) << "this model does not read conditions";
            }
            // With no values known, every condition must still hold, so that a condition cannot
            // rule a formula out before its symbols have values. Each one is tried alone on a copy
            // of the formula, so a failure names the condition responsible.
            const SymbolValues none;
            for (const auto& condition : formula.conditions.value_or(std::vector<std::string>{})) {
                Formula alone = formula;
                alone.conditions = std::vector<std::string>{condition};
                EXPECT_TRUE(KivoFormulaCheck::conditionsHold(alone, none)) << condition;
            }
        }
    }
}

TEST_F(BodyCatalogues, FixedRuleTablesMatchTheirCatalogues) {
    for (const auto key : {AppKey::SC, AppKey::PM}) {
        const auto& body = bodies::bodyDefinition(key);
        load(body);
        CalculationContext context;
        context.catalogues = catalogues;
        // A copy of the model's rules, so the erase below leaves the model as it was. The entry
        // "alpha+beta" limits a sum of two angles and belongs to no single symbol, so it has no
        // counterpart in the catalogue; erasing it does nothing where it is absent.
        auto fixed = body.makeModel(context)->rules();
        fixed.erase("alpha+beta");
        EXPECT_EQ(fixed, catalogues.symbolTable().rulesByKey("Geometry", body.topic)) << body.topic;
    }
}

TEST_F(BodyCatalogues, EveryMinimalGivenSetReachesTheWholeBody) {
    for (const auto& sample : samples()) {
        const auto& body = bodies::bodyDefinition(sample.key);
        load(body);
        const auto keys = symbolKeys(body);
        ASSERT_EQ(keys.size(), sample.values.size()) << sample.name;
        for (const auto& given : sample.givenSets) {
            std::string name = std::string(sample.name) + " from";
            FieldTexts fields;
            // Every symbol gets an entry, empty at first, and the given ones are then filled in
            // with their reference values as text.
            for (const auto& key : keys) {
                fields[key] = std::nullopt;
            }
            for (const auto& key : given) {
                name += " " + key;
                fields[key] = platform::shortestPlain(sample.values.at(key));
            }
            SCOPED_TRACE(name);
            CalculationContext context;
            context.catalogues = catalogues;
            const auto model = body.makeModel(context);
            const auto result =
                testsupport::readNetworkResult(model->solve(fields, 0, true), *model);
            // The message is evaluated only when the assertion fails, which is when the error id
            // exists, so dereferencing it here is valid. The same holds for the other checks that
            // print an error id.
            ASSERT_FALSE(result.errorId) << *result.errorId;
            for (const auto& step : *result.solutionSteps) {
                EXPECT_NE(step.at("title"), "Attention") << step.at("messageString");
            }
            EXPECT_EQ(result.solutionSteps->back().at("title"), "Finished");
            // Every value read back from the last line of its formula step.
            std::set<std::string> computed;
            // A formula step is recognised by its title, which must equal the symbol's name in the
            // catalogue. Steps with other titles, such as the closing one, match no key and are
            // passed over.
            for (const auto& step : *result.solutionSteps) {
                for (const auto& key : keys) {
                    const auto symbol =
                        filterSymbols(catalogues.symbolTable().symbols, "Geometry", body.topic, key)
                            .front();
                    if (step.at("title") != symbol.name) {
                        continue;
                    }
                    // The result follows the last "=" or "\\approx".
                    const auto& latex = step.at("latexString");
                    // Looks for the last character that is either "=" or "x", since "\\approx"
                    // ends in x. This relies on no x or equals sign following the result, for
                    // instance in its unit.
                    const auto sign = latex.find_last_of("=x");
                    ASSERT_NE(sign, std::string::npos);
                    const auto start = sign + 2;
                    // In "d = 2 \\cdot 5 = 10" the last sign is the second "="; two characters on,
                    // past the space, starts "10". If nothing follows the number, the search
                    // returns npos and substr simply cuts at the end of the text.
                    const auto number = platform::strictStrtod(latex.substr(
                        start, latex.find_first_not_of("0123456789.-", start) - start));
                    ASSERT_TRUE(number) << latex;
                    const double expected = sample.values.at(key);
                    // The tolerance is relative above 1 and absolute below it: a value of 500 may
                    // be off by 5e-7, a value of 0.5 by 1e-9.
                    EXPECT_NEAR(*number, expected, 1e-9 * std::max(1.0, std::fabs(expected)))
                        << key;
                    computed.insert(key);
                }
            }
            // Because computed is a set, a symbol with several steps counts once. The sum fails
            // when a symbol was never reached, and also when a given one was worked out again.
            EXPECT_EQ(computed.size() + given.size(), keys.size());
        }
    }
}

} // namespace
} // namespace quarvel

namespace quarvel {
namespace {

TEST_F(BodyCatalogues, RulesOfTheFixedTables) {
    struct Case {
        AppKey key;
        std::map<std::string, std::string> typed;
        std::optional<std::string> errorId;
        // The tags of the fields the error points at; a rule on two symbols, such as the pyramid's
        // sum of angles, marks both.
        std::vector<int> tags;
    };
    // The expected id carries the bound after "§". A radius of 0 is taken on the sphere while an
    // edge of 0 is refused on the pyramid. The last case breaks no bound of a single angle: 30 and
    // 30 add up to 60, which is below the 90 that the sum is measured against.
    const std::vector<Case> cases = {
        {AppKey::SC, {{"alpha", "400"}}, "mustBeAtMostX§360", {18}},
        {AppKey::SC, {{"r", "0"}}, std::nullopt, {}},
        {AppKey::PM, {{"a", "0"}}, "mustBeGreatherThanX§0", {16}},
        {AppKey::PM, {{"alpha", "30"}, {"beta", "30"}}, "symbolRuleError", {17, 19}},
    };
    for (const auto& c : cases) {
        const auto& body = bodies::bodyDefinition(c.key);
        load(body);
        FieldTexts fields;
        // The fields come from the body's fixed keys, which the invariants test holds equal to the
        // catalogue's symbols.
        for (const auto& key : body.fixedKeys) {
            fields[key] = std::nullopt;
        }
        for (const auto& [key, text] : c.typed) {
            fields[key] = text;
        }
        CalculationContext context;
        context.catalogues = catalogues;
        const auto model = body.makeModel(context);
        const auto result = testsupport::readNetworkResult(model->solve(fields, 2, false), *model);
        EXPECT_EQ(result.errorId, c.errorId) << body.topic << " " << c.typed.begin()->first;
        EXPECT_EQ(result.errorTags.value_or(std::vector<int>{}), c.tags) << body.topic;
    }
}

} // namespace
} // namespace quarvel

namespace quarvel {
namespace {

// A body solved from the typed values, the others empty, with two places.
class TypedBodies : public BodyCatalogues {
protected:
    // Loads the body first, since its symbol keys are read from the catalogues just loaded. The
    // typed texts then overwrite the empty entries and reach the model unrounded.
    testsupport::NetworkResult solved(AppKey key, const std::map<std::string, std::string>& typed) {
        const auto& body = bodies::bodyDefinition(key);
        load(body);
        FieldTexts fields;
        for (const auto& symbol : symbolKeys(body)) {
            fields[symbol] = std::nullopt;
        }
        for (const auto& [symbol, text] : typed) {
            fields[symbol] = text;
        }
        CalculationContext context;
        context.catalogues = catalogues;
        const auto model = body.makeModel(context);
        return testsupport::readNetworkResult(model->solve(fields, 2, false), *model);
    }

    // Labels a case for the failure trace with the topic and its inputs in key order, as in "d=3
    // r=1" after the topic.
    static std::string named(AppKey key, const std::map<std::string, std::string>& typed) {
        std::string name(bodies::bodyDefinition(key).topic);
        for (const auto& [symbol, text] : typed) {
            name += " " + symbol + "=" + text;
        }
        return name;
    }
};

// Typed values that agree in all their digits are taken, also where a long double keeps too few
// of them to see it (h_d = r - h of two 22-digit lengths, a slant height from radii that differ
// in their 22nd digit); values that do not agree are still refused or flagged.
TEST_F(TypedBodies, TypedValuesAreComparedWithAllTheirDigits) {
    struct Case {
        AppKey key;
        std::map<std::string, std::string> typed;
        bool contradicting;
    };
    // The agreeing cases are exact. For the cone, s² - r² = 0.00000000000000000001 ·
    // 4.00000000040000000001, which is the square of the typed h. In the frustum of a cone the
    // radii differ by 3 units of the last place, so h = 4 units gives s = 5; in the frustum of a
    // pyramid half the edge difference of 6 is again 3, giving h_s = 5. The contradicting cases
    // mostly change a single last digit, so a comparison on rounded values would miss them.
    const std::vector<Case> cases = {
        {AppKey::SC,
         {{"r", "1.000000000000000000001"}, {"h", "1"}, {"h_d", "0.000000000000000000001"}},
         false},
        {AppKey::SC,
         {{"r", "1.000000000000000000001"}, {"h_d", "1"}, {"h", "0.000000000000000000001"}},
         false},
        {AppKey::SC, {{"r", "1234567890.123456789012"}, {"d", "2469135780.246913578024"}}, false},
        {AppKey::SC, {{"r", "1"}, {"h", "1"}, {"h_d", "0.5"}}, true},
        {AppKey::SC, {{"r", "1"}, {"d", "3"}}, true},
        {AppKey::CC,
         {{"r", "2.0000000002"}, {"s", "2.00000000020000000001"}, {"h", "0.00000000020000000001"}},
         false},
        {AppKey::CC,
         {{"r", "2.0000000002"}, {"s", "2.00000000020000000001"}, {"h", "0.00000000030000000001"}},
         true},
        {AppKey::FOAC,
         {{"r_1", "1.0000000000000000000003"}, {"r_2", "1"}, {"h", "0.0000000000000000000004"}},
         false},
        {AppKey::FOAC,
         {{"r_1", "1.0000000000000000000003"},
          {"r_2", "1"},
          {"h", "0.0000000000000000000004"},
          {"s", "0.0000000000000000000005"}},
         false},
        {AppKey::FOAC,
         {{"r_1", "1.0000000000000000000003"},
          {"r_2", "1"},
          {"h", "0.0000000000000000000004"},
          {"s", "0.0000000000000000000007"}},
         true},
        {AppKey::FOAP,
         {{"a_1", "1.0000000000000000000006"},
          {"a_2", "1"},
          {"h", "0.0000000000000000000004"},
          {"h_s", "0.0000000000000000000005"}},
         false},
        {AppKey::FOAP,
         {{"a_1", "1.0000000000000000000006"},
          {"a_2", "1"},
          {"h", "0.0000000000000000000004"},
          {"h_s", "0.0000000000000000000009"}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(named(c.key, c.typed));
        const auto result = solved(c.key, c.typed);
        // A contradiction may appear as an error or as a message among the steps, and either
        // counts. The word searched for is English, which works because the fixture sets the
        // language to "en".
        const bool flagged =
            result.errorId == std::optional<std::string>("oppositionError") ||
            (result.solutionSteps &&
             std::ranges::any_of(*result.solutionSteps, [](const SolutionStep& step) {
                 // Formula steps carry no message, so the key is looked up with find before it is
                 // read.
                 const auto message = step.find("messageString");
                 return message != step.end() &&
                        message->second.find("contradict") != std::string::npos;
             }));
        EXPECT_EQ(flagged, c.contradicting);
        // Not being flagged is not enough for agreeing values: a refusal for any other reason must
        // fail the case as well.
        if (!c.contradicting) {
            EXPECT_FALSE(result.errorId) << *result.errorId;
        }
    }
}

// A typed value keeps or breaks its bound as typed, also where its double lies on the bound
// (89.99999999999999999995° is 90° as a double) or inside it; "" for a value that is taken.
TEST_F(TypedBodies, TypedBoundsAreCheckedWithAllTheirDigits) {
    struct Case {
        AppKey key;
        std::map<std::string, std::string> typed;
        std::string refusal;
    };
    // Both pyramid cases add up to 90 once their angles are rounded to doubles. As typed, one sum
    // lies just above 90 and is taken, the other just below and is refused.
    const std::vector<Case> cases = {
        {AppKey::SC, {{"r", "1"}, {"beta", "89.99999999999999999995"}}, ""},
        {AppKey::SC, {{"r", "1"}, {"beta", "-89.99999999999999999995"}}, ""},
        {AppKey::SC, {{"r", "1"}, {"beta", "90.00000000000000000001"}}, "mustBeLessThanX"},
        {AppKey::SC, {{"r", "1"}, {"beta", "-90.00000000000000000001"}}, "mustBeAtLeastX"},
        {AppKey::SC, {{"r", "1"}, {"alpha", "360.00000000000000000001"}}, "mustBeAtMostX"},
        {AppKey::PM,
         {{"a", "1"}, {"b", "1"}, {"alpha", "45.00000000000000000001"}, {"beta", "45"}},
         ""},
        {AppKey::PM,
         {{"a", "1"}, {"b", "1"}, {"alpha", "44.99999999999999999999"}, {"beta", "45"}},
         "symbolRuleError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(named(c.key, c.typed));
        const auto result = solved(c.key, c.typed);
        // Only the start of the id is compared, as the bound may follow it. An empty refusal
        // matches every id, so the check after this one is what makes a taken value fail when an
        // error is reported.
        EXPECT_TRUE(result.errorId.value_or("").starts_with(c.refusal))
            << result.errorId.value_or("none");
        EXPECT_EQ(result.errorId.has_value(), !c.refusal.empty());
    }
}

} // namespace
} // namespace quarvel
