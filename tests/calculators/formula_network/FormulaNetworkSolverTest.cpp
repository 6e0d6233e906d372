/*
 * Checks the formula-network solver with GoogleTest on a small catalogue built round a cylinder. A
 * test builds a table of fields, typed or empty, hands it to the solver through the fixture and
 * compares what comes back: an error id with the tags of the fields to mark, or the solution steps
 * as LaTeX text. The tags depend on the sort order of the table's keys, so expected numbers change
 * with the set of fields. The catalogues are read before a test body runs, and rounding, rules and
 * network settings can be varied from call to call.
 */
#include "calculators/formula_network/FormulaNetworkSolver.h"

#include "../CalculatorModelFixture.h"
#include "NetworkResultView.h"
#include "core/FormulaCatalogues.h"
#include "platform/foundation/Resources.h"

#include <gmock/gmock.h>

namespace quarvel {
namespace {

using formula_network::FormulaNetworkSolver;
using formula_network::NetworkSettings;
using testing::ElementsAre;

using SolveResult = testsupport::NetworkResult;

// The bounds that solve() applies unless a test passes its own. A key with a plus sign bounds the
// sum of its parts: r = 60 and d = 120 give 180, which is not less than 100. There is no entry for
// z, so its missing number has to be caught without a rule.
const SymbolRules fixtureRules{
    {"r", {{RuleKey::greaterThanOrEqual, 0.0}}}, {"d", {{RuleKey::greaterThanOrEqual, 0.0}}},
    {"h", {{RuleKey::greaterThanOrEqual, 0.0}}}, {"q", {{RuleKey::greaterThanOrEqual, 0.0}}},
    {"r+d", {{RuleKey::lessThan, 100.0}}},
};

// The network of a cylinder from tests/data/calculators: r, d, h, G, V and a few keys that show
// the other formula types, a negative result (q = h - d) and a result without number
// (z = 1 / (h - d)).
class FormulaNetwork : public testsupport::CalculatorModelTest {
protected:
    void SetUp() override {
        CalculatorModelTest::SetUp();
        platform::Resources resources{QUARVEL_TEST_DATA "/calculators"};
        const auto formulas = KivoFormula::read(resources, "f_networkFixture");
        const auto symbols = KivoFormulaSymbol::read(resources, "s_networkFixture");
        // A failed assertion returns from SetUp before the results are dereferenced below, and
        // GoogleTest then skips the test body.
        ASSERT_TRUE(formulas);
        ASSERT_TRUE(symbols);
        catalogues.formulas = *formulas;
        catalogues.symbols = *symbols;
    }

    // Builds the input of a solve. The keys decide which fields exist, and so also their tags; a
    // key left out is not a field at all, while one that is present but not typed holds nullopt.
    // With typed d = "2" and the keys d and r, the table has d as "2" and r empty.
    static FieldTexts fields(std::initializer_list<std::pair<const char*, const char*>> typed,
                             std::vector<std::string> keys = {"G", "V", "d", "h", "r"}) {
        FieldTexts table;
        for (const auto& key : keys) {
            table[key] = std::nullopt;
        }
        // Runs after the empty entries are set, so that the typed text replaces nullopt. A typed
        // key that is not among the keys becomes an additional field and moves the tags of those
        // sorted after it.
        for (const auto& [key, text] : typed) {
            table[key] = std::string(text);
        }
        return table;
    }

    // The settings are the topic, the width of the searched list, the width of the missing list
    // and whether formula conditions are applied. Settings and rules are taken by value, so moving
    // them on leaves fixtureRules intact for the next call.
    SolveResult solve(const FieldTexts& table, int places = 2, bool noRounding = false,
                      NetworkSettings settings = {"Cylinder", 20, 15, true},
                      SymbolRules rules = fixtureRules) {
        return testsupport::solveNetwork<FormulaNetworkSolver>(
            catalogues, table, places, noRounding, std::move(settings), std::move(rules));
    }

    // The steps after the input steps, "title: latex" a line.
    static std::string networkSteps(const SolveResult& result) {
        const auto steps = result.solutionSteps.value_or(SolutionSteps{});
        std::size_t first = 0;
        // The size is tested before the element is read. If no step has this title, first ends at
        // the size of the list, past the last step.
        while (first < steps.size() && steps[first].at("title") != "Searched variables") {
            ++first;
        }
        return stepTranscript(result.solutionSteps, first);
    }

    static std::vector<std::string> titles(const SolveResult& result) {
        std::vector<std::string> list;
        // A refused result has no steps and gives an empty list here, so a comparison fails with a
        // readable message instead of dereferencing an empty optional.
        for (const auto& step : result.solutionSteps.value_or(SolutionSteps{})) {
            list.push_back(step.at("title"));
        }
        return list;
    }

    // GoogleTest creates a new fixture object for each test, so a test may replace a catalogue
    // here without affecting the others.
    FormulaCatalogues catalogues;
};

// Tags start at 10 and follow the sorted keys, whatever order they were listed in. Capitals have
// lower character codes than small letters, so V comes before d and h. An unknown key has no tag.
TEST_F(FormulaNetwork, FieldTagsCountEveryKeyInCharacterCodeOrder) {
    const FieldTexts table = fields({}, {"h", "V", "d"});
    EXPECT_EQ(formula_network::fieldTag(table, "V"), 10);
    EXPECT_EQ(formula_network::fieldTag(table, "d"), 11);
    EXPECT_EQ(formula_network::fieldTag(table, "h"), 12);
    EXPECT_EQ(formula_network::fieldTag(table, "zz"), std::nullopt);
    EXPECT_THAT(formula_network::allFieldTags(table), ElementsAre(10, 11, 12));
}

// With the five default fields the tags are G 10, V 11, d 12, h 13 and r 14. The case r = 60, d =
// 50 fixes the order of the checks: it breaks d = 2r, since 120 is not 50, and also r + d < 100,
// since the sum is 110, yet the contradiction is what gets reported. A table with all values typed
// is refused too, because nothing is left to search.
TEST_F(FormulaNetwork, RefusedInputsNameTheirFields) {
    struct Case {
        const char* name;
        FieldTexts table;
        std::string errorId;
        std::vector<int> tags;
    };
    const std::vector<Case> cases = {
        {"nothing typed", fields({}), "notEnoughInputValues", {10, 11, 12, 13, 14}},
        {"everything typed and consistent",
         fields({{"r", "1"}, {"d", "2"}, {"h", "1"}, {"G", "3.14159"}, {"V", "3.14159"}}),
         "notEnoughInputValues",
         {10, 11, 12, 13, 14}},
        {"nothing connected", fields({{"h", "2"}}), "notEnoughInputValues", {10, 11, 12, 13, 14}},
        {"text that does not read",
         fields({{"d", "2"}, {"h", "1..2"}}),
         "inputParameterError",
         {13}},
        {"rule of one symbol", fields({{"d", "2"}, {"h", "-1"}}), "mustNotBeNegative", {13}},
        {"one bound broken twice",
         fields({{"d", "-2"}, {"h", "-1"}}),
         "mustNotBeNegative",
         {12, 13}},
        {"contradiction before the rules",
         fields({{"r", "60"}, {"d", "50"}}),
         "oppositionError",
         {12}},
        {"sum rule", fields({{"r", "60"}, {"d", "120"}}), "symbolRuleError", {12, 14}},
    };
    for (const auto& c : cases) {
        const auto result = solve(c.table);
        EXPECT_EQ(result.errorId, c.errorId) << c.name;
        EXPECT_EQ(result.errorTags, c.tags) << c.name;
        // A refusal leaves both the steps and the input parameters unset, so no partial solution
        // accompanies an error id.
        EXPECT_FALSE(result.solutionSteps) << c.name;
        EXPECT_FALSE(result.inputParameters) << c.name;
    }
}

// The message names the bound of the first broken rule, so it marks only the fields that break
// that bound.
TEST_F(FormulaNetwork, RuleRefusalNamesTheFirstBrokenBound) {
    const SymbolRules rules{{"d", {{RuleKey::lessThan, 1.0}}},
                            {"h", {{RuleKey::greaterThan, 5.0}}}};
    // Both values break their rules, d = 2 the bound below 1 and h = 1 the bound above 5. Only d
    // is marked, and the 1 after the section sign is the bound of d.
    const auto result =
        solve(fields({{"d", "2"}, {"h", "1"}}), 2, false, {"Cylinder", 20, 15, true}, rules);
    EXPECT_EQ(result.errorId, "mustBeLessThanX§1");
    EXPECT_EQ(result.errorTags, (std::vector<int>{12}));
}

// G + h = 30 misses the lower bound of 90 while it keeps the upper one. Neither part is wrong by
// itself, so both fields are marked: G is 10 and h is 13.
TEST_F(FormulaNetwork, SumRuleMarksTheFieldsOfItsParts) {
    const SymbolRules rules{{"G+h", {{RuleKey::greaterThan, 90.0}, {RuleKey::lessThan, 180.0}}}};
    const auto result =
        solve(fields({{"G", "10"}, {"h", "20"}}), 2, false, {"Cylinder", 20, 15, true}, rules);
    EXPECT_EQ(result.errorId, "symbolRuleError");
    EXPECT_EQ(result.errorTags, (std::vector<int>{10, 13}));
}

TEST_F(FormulaNetwork, ContradictionAllowsTenPercent) {
    struct Case {
        const char* h;
        const char* V;
        std::optional<std::string> errorId;
    };
    // G = 1: V = G h is compared with the typed V.
    const std::vector<Case> cases = {
        {"10.99", "10", std::nullopt},
        {"11.01", "10", "oppositionError"},
        {"1", "0", "oppositionError"}, // a typed 0 against 1
        {"0", "0", std::nullopt},      // a typed 0 against 0
    };
    for (const auto& c : cases) {
        const auto result = solve(fields({{"G", "1"}, {"h", c.h}, {"V", c.V}}));
        // Two optionals are compared, so an expected nullopt demands that there is no error.
        EXPECT_EQ(result.errorId, c.errorId) << c.h << " " << c.V;
        if (c.errorId) {
            EXPECT_EQ(result.errorTags, std::vector<int>{11}) << "the tag of V";
        }
    }
}

// A computed value is shown rounded in its own step and in the steps that use it, but the
// later values come from the unrounded one: V = 2π is 6.3, not 3.1 · 2 = 6.2.
TEST_F(FormulaNetwork, ComputedValuesAreUsedUnrounded) {
    const auto rounded = solve(fields({{"r", "1"}, {"h", "2"}}), 1);
    ASSERT_FALSE(rounded.errorId);
    EXPECT_EQ(
        networkSteps(rounded),
        "Searched variables: G,V,d\n"
        "Base area: G = \\pi \\cdot r^{2} \\\\  \\ldots =  \\pi \\cdot (1\\,\\mathrm{m})^{2} "
        "\\approx "
        "3.1\\,\\mathrm{m}^{2}\n"
        "Volume: V = G \\cdot h \\\\  \\ldots \\approx  3.1\\,\\mathrm{m}^{2} \\cdot "
        "2\\,\\mathrm{m} \\approx 6.3\\,\\mathrm{m}^{3}\n"
        "Diameter: d = 2 \\cdot r \\\\  \\ldots =  2 \\cdot 1\\,\\mathrm{m} = 2\\,\\mathrm{m}\n"
        "Finished: \n");
    EXPECT_EQ(rounded.inputParameters->size(), 2U) << "only the typed values";

    // With noRounding set the places argument of 0 does not count: the value is written with ten
    // decimals.
    const auto unrounded = solve(fields({{"r", "1"}, {"h", "2"}}), 0, true);
    EXPECT_THAT(networkSteps(unrounded),
                testing::HasSubstr("\\approx 6.2831853072\\,\\mathrm{m}^{3}"));
}

// Covers a constant, k = 3, which needs no input, and a formula with plain numbers put in. Keys
// and written symbols differ here: t is written as x and w as \omega, so 360 times the typed 2
// gives 720 degrees.
TEST_F(FormulaNetwork, FormulaStepsOfEveryType) {
    const auto result = solve(fields({{"t", "2"}}, {"k", "t", "w"}));
    ASSERT_FALSE(result.errorId);
    EXPECT_EQ(networkSteps(result), "Searched variables: k,\\omega\n"
                                    "Untranslated symbol name: k = 3 \\\\ = 3\n"
                                    "Angle: \\omega = 360 \\cdot x \\\\\\omega = 360 \\cdot 2 = "
                                    "720^{\\circ}\n"
                                    "Finished: \n");
}

TEST_F(FormulaNetwork, ResultSignsAndNumbers) {
    struct Case {
        FieldTexts table;
        int places;
        bool noRounding;
        std::string tail;
    };
    const std::vector<Case> cases = {
        {fields({{"d", "25"}}, {"d", "r"}), 2, false,
         "\\frac{25\\,\\mathrm{m}}{2} = 12.5\\,\\mathrm{m}"},
        {fields({{"G", "3"}, {"V", "1"}}, {"G", "V", "h"}), 2, false,
         "\\frac{1\\,\\mathrm{m}^{3}}{3\\,\\mathrm{m}^{2}} \\approx 0.33\\,\\mathrm{m}"},
        // No rounding shows ten places: a rounding too.
        {fields({{"G", "3"}, {"V", "1"}}, {"G", "V", "h"}), 0, true,
         "\\frac{1\\,\\mathrm{m}^{3}}{3\\,\\mathrm{m}^{2}} \\approx 0.3333333333\\,\\mathrm{m}"},
        // Where the places show no digit of a value, it is written a \\cdot 10^{n}.
        {fields({{"G", "3"}, {"V", "1.5"}}, {"G", "V", "h"}), 0, false,
         "\\frac{1.5\\,\\mathrm{m}^{3}}{3\\,\\mathrm{m}^{2}} = 5 \\cdot 10^{-1}\\,\\mathrm{m}"},
        {fields({{"d", "20000000000000"}}, {"d", "r"}), 2, false,
         "= 1 \\cdot 10^{13}\\,\\mathrm{m}"},
        // Tiny values are neither 0 nor shown as 0; typed ones stand as typed.
        {fields({{"d", "0.00000000002"}}, {"d", "r"}), 0, true,
         "\\frac{0.00000000002\\,\\mathrm{m}}{2} = 1 \\cdot 10^{-11}\\,\\mathrm{m}"},
        {fields({{"d", "0.00000000005"}}, {"d", "r"}), 2, false,
         "\\frac{0.00000000005\\,\\mathrm{m}}{2} = 2.5 \\cdot 10^{-11}\\,\\mathrm{m}"},
        {fields({{"d", "0.999999999999"}}, {"d", "r"}), 2, false,
         "\\frac{0.999999999999\\,\\mathrm{m}}{2} \\approx 0.50\\,\\mathrm{m}"},
        {fields({{"d", "0.000000000051"}}, {"d", "r"}), 0, false,
         "\\frac{0.000000000051\\,\\mathrm{m}}{2} \\approx 3 \\cdot 10^{-11}\\,\\mathrm{m}"},
    };
    for (const auto& c : cases) {
        // The rules are empty so that a value such as 20000000000000 is not held to the fixture's
        // bound of 100 for r + d.
        const auto result = solve(c.table, c.places, c.noRounding, {"Cylinder", 20, 15, true}, {});
        ASSERT_FALSE(result.errorId) << c.tail;
        // Appending the start of the closing step pins the expected text to the very end of the
        // last calculated step.
        EXPECT_THAT(networkSteps(result), testing::HasSubstr(c.tail + "\nFinished")) << c.tail;
    }
}

// An implausible result is not a refusal: there is no error id, and the steps start with a warning
// and stop at the abort. With h = d = 2, q = 0 still satisfies its rule and its step is written;
// the calculation then stops at z, which would divide by 0.
TEST_F(FormulaNetwork, ImplausibleResultsEndTheCalculation) {
    struct Case {
        const char* name;
        const char* h;
        std::string lastSteps;
    };
    const std::vector<Case> cases = {
        // q = -1 m breaks its rule: the calculation ends before the value is written.
        {"negative", "1", "Searched variables: q,z\nCalculation was aborted: \n"},
        {"no number", "2",
         "Difference: q = h - d \\\\  \\ldots =  2\\,\\mathrm{m} - 2\\,\\mathrm{m} = "
         "0\\,\\mathrm{m}\n"
         "Calculation was aborted: \n"},
    };
    for (const auto& c : cases) {
        const auto result = solve(fields({{"d", "2"}, {"h", c.h}}, {"d", "h", "q", "z"}));
        ASSERT_FALSE(result.errorId) << c.name;
        const auto steps = *result.solutionSteps;
        EXPECT_EQ(steps.front().at("title"), "Attention") << c.name;
        EXPECT_EQ(steps.front().at("messageString"), "Implausible results") << c.name;
        EXPECT_THAT(networkSteps(result), testing::EndsWith(c.lastSteps)) << c.name;
    }
}

TEST_F(FormulaNetwork, ContradictionAfterTheCalculationIsAWarning) {
    // V = G h: 2 against 1.9 passes alone; the computed G = pi makes V = 6.28 against 2.
    const auto result = solve(fields({{"r", "1"}, {"h", "2"}, {"V", "2"}}));
    ASSERT_FALSE(result.errorId);
    // Calling front() on an empty list is undefined, so the test has to stop here if there are no
    // steps.
    ASSERT_FALSE(result.solutionSteps->empty());
    EXPECT_EQ(result.solutionSteps->front().at("messageString"),
              "Your inputs contradict each other");
}

// G alone gives r, and r gives d, hence Radius before Diameter. V and h stay open because V = G h
// links them to each other and neither is typed.
TEST_F(FormulaNetwork, StepOrderAndMissingInput) {
    const auto result = solve(fields({{"G", "4"}}));
    ASSERT_FALSE(result.errorId);
    EXPECT_THAT(titles(result), ElementsAre("Your Input", "Searched variables", "Radius",
                                            "Diameter", "Missing input to calculate ..."));
    EXPECT_EQ(result.solutionSteps->back().at("latexString"), "V,h");
}

// The same table is refused with the last setting true and solved with it false, so that flag
// alone decides whether a formula's condition can rule it out.
TEST_F(FormulaNetwork, ConditionsChooseOnlyWhereTheShapeAsksForThem) {
    const FieldTexts table = fields({{"w", "800"}}, {"t", "w"});
    EXPECT_EQ(solve(table).errorId, "notEnoughInputValues");
    EXPECT_FALSE(solve(table, 2, false, {"Cylinder", 20, 15, false}).errorId);
}

TEST_F(FormulaNetwork, SearchedAndMissingListsWrapAtTheirWidths) {
    std::vector<Symbol> wide;
    std::vector<std::string> keys;
    for (char c = 'a'; c <= 'l'; ++c) {
        const std::string key(1, c);
        keys.push_back(key);
        wide.push_back(Symbol{"", "Geometry", "Wide", key, key + "_{long}", key, "", {}});
    }
    catalogues.symbols = std::make_shared<const KivoFormulaSymbol>(wide);
    FieldTexts table;
    // One field has to be typed, since a table without input is refused. The other eleven, b to l,
    // remain for both lists.
    for (const auto& key : keys) {
        table[key] = key == "a" ? std::optional<std::string>("1") : std::nullopt;
    }
    // Varies only the width of the searched list and keeps that of the missing list at 15, which
    // shows that the two wrap independently. The searched list is the step at index 1, after the
    // input step, and the missing list is the last step.
    const auto steps = [&](int searchedWidth) {
        CalculationContext context;
        context.catalogues = catalogues;
        FormulaNetworkSolver solver({"Wide", searchedWidth, 15, true}, {}, context);
        solver.solve(table, 2, false);
        return context.output.solutionSteps;
    };
    // Each symbol counts five letters (b, l, o, n, g); a line closes once it holds more.
    const auto narrow = steps(15);
    EXPECT_EQ(narrow.at(1).at("latexString"),
              "b_{long},c_{long},d_{long},e_{long},\\\\f_{long},g_{long},h_{long},i_{long},\\\\"
              "j_{long},k_{long},l_{long}");
    EXPECT_EQ(narrow.back().at("latexString"), narrow.at(1).at("latexString"));
    const auto wider = steps(20);
    EXPECT_EQ(
        wider.at(1).at("latexString"),
        "b_{long},c_{long},d_{long},e_{long},f_{long},\\\\g_{long},h_{long},i_{long},j_{long},"
        "k_{long},\\\\l_{long}");
    // The missing list still breaks after four symbols, because its own width has not changed.
    EXPECT_EQ(wider.back().at("latexString"), narrow.back().at("latexString"));
}

// A field whose key the symbol catalogue lacks stops the whole solve, even though r is typed
// correctly. The sorted keys are r and zz, so the tag 11 points at the unknown field.
TEST_F(FormulaNetwork, FieldWithoutSymbolIsRefused) {
    const auto result = solve(fields({{"r", "1"}}, {"r", "zz"}));
    EXPECT_EQ(result.errorId, "catalogueUnavailable");
    EXPECT_EQ(result.errorTags, std::vector<int>{11});
}

// The error is the same as for a table with nothing typed, but without fields there are no tags to
// mark.
TEST_F(FormulaNetwork, EmptyFieldTableNeedsInput) {
    const auto result = solve(FieldTexts{});
    EXPECT_EQ(result.errorId, "notEnoughInputValues");
    EXPECT_EQ(result.errorTags, std::vector<int>{});
}

} // namespace
} // namespace quarvel
