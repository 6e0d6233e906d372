/*
 * Tests the checks made on typed values: which bound of a symbol is broken, which formula has
 * conditions that hold, whether a typed value strays too far from the one a formula computes, and
 * which field tags belong to failing keys. Most tests walk a table of cases whose symbol values
 * come from valuesOf. The contradiction tests share a fixture that supplies the sphere's formulas,
 * and they pass 0.1 as the allowed relative deviation.
 */
#include "core/KivoFormulaCheck.h"

#include "FormulaTestSupport.h"

#include <limits>

namespace quarvel {
namespace {

using testing::sphereFormula;
using testing::valuesOf;
using R = RuleKey;

// NaN fails each ordering comparison, so it has to break a bound whichever way the bound points.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Works on its own copy of the map, so a case can add 2π to a table written in place. A check that
// read the 2 alone would let r < 6 hold; with π applied the value is 6.28 and the bound breaks.
SymbolValues withTwoPi(SymbolValues values, const std::string& key) {
    values.insert_or_assign(key, testing::twoPi());
    return values;
}

TEST(CheckRules, FirstBrokenBoundPerKey) {
    struct Case {
        const char* name;
        SymbolValues values;
        SymbolRules rules;
        BrokenRules expected;
    };
    // A key with a plus sign is tested as the sum of its parts: a = 1 and b = 2 give 3, which
    // breaks a+b < 3 but not a+b <= 3. If a part has no value, the sum is not tested, just as a
    // key without a value is not. Where r = 5 breaks both > 6 and < 4, the result names > 6 alone.
    const Case cases[] = {
        {"0 > 0",
         valuesOf({{"r", 0}}),
         {{"r", {{R::greaterThan, 0}}}},
         {{"r", {R::greaterThan, 0}}}},
        {"0 >= 0", valuesOf({{"r", 0}}), {{"r", {{R::greaterThanOrEqual, 0}}}}, {}},
        {"400 < 360",
         valuesOf({{"alpha", 400}}),
         {{"alpha", {{R::lessThan, 360}}}},
         {{"alpha", {R::lessThan, 360}}}},
        {"90 <= 90", valuesOf({{"alpha", 90}}), {{"alpha", {{R::lessThanOrEqual, 90}}}}, {}},
        {"bound 0.5",
         valuesOf({{"r", 0.25}}),
         {{"r", {{R::greaterThanOrEqual, 0.5}}}},
         {{"r", {R::greaterThanOrEqual, 0.5}}}},
        {"sum tested",
         valuesOf({{"a", 1}, {"b", 2}}),
         {{"a+b", {{R::lessThan, 3}}}},
         {{"a+b", {R::lessThan, 3}}}},
        {"sum holds", valuesOf({{"a", 1}, {"b", 2}}), {{"a+b", {{R::lessThanOrEqual, 3}}}}, {}},
        {"sum part missing", valuesOf({{"a", 1}}), {{"a+b", {{R::lessThan, 0}}}}, {}},
        {"no value", valuesOf({{"d", -1}}), {{"r", {{R::greaterThan, 0}}}}, {}},
        {"NaN breaks all",
         valuesOf({{"r", nan}}),
         {{"r", {{R::greaterThanOrEqual, 0}, {R::lessThan, 1}}}},
         {{"r", {R::greaterThanOrEqual, 0}}}},
        {"first broken rule",
         valuesOf({{"r", 5}}),
         {{"r", {{R::greaterThan, 6}, {R::lessThan, 4}}}},
         {{"r", {R::greaterThan, 6}}}},
        {"one per key",
         valuesOf({{"r", -1}, {"d", -2}}),
         {{"r", {{R::greaterThanOrEqual, 0}}}, {"d", {{R::greaterThan, 0}}}},
         {{"d", {R::greaterThan, 0}}, {"r", {R::greaterThanOrEqual, 0}}}},
        {"2pi is 6.28", withTwoPi({}, "r"), {{"r", {{R::lessThan, 6}}}}, {{"r", {R::lessThan, 6}}}},
        {"2pi in a sum",
         withTwoPi(valuesOf({{"a", 0}}), "b"),
         {{"a+b", {{R::greaterThan, 6}}}},
         {}},
    };
    for (const auto& c : cases) {
        // Keys whose bounds hold do not appear in the result, so an empty map means that nothing
        // testable was broken.
        EXPECT_EQ(KivoFormulaCheck::checkRules(c.values, c.rules), c.expected) << c.name;
    }
}

TEST(CheckRules, RefusalNamesTheBound) {
    // In this table only >= 0 has a wording without a number; > 0 still names its bound. The
    // number follows the § in its short form, 90 or 0.5.
    const std::pair<BrokenRule, const char*> cases[] = {
        {{R::greaterThanOrEqual, 0}, "mustNotBeNegative"},
        {{R::greaterThanOrEqual, 90}, "mustBeAtLeastX§90"},
        {{R::greaterThan, 0}, "mustBeGreatherThanX§0"},
        {{R::lessThanOrEqual, 360}, "mustBeAtMostX§360"},
        {{R::lessThan, 0.5}, "mustBeLessThanX§0.5"},
    };
    for (const auto& [broken, expected] : cases) {
        const auto failure = ruleFailure(broken, {InputField::tagged(12)});
        EXPECT_EQ(failure.rawIdentifier(), expected)
            << rawValue(broken.rule) << " " << broken.bound;
        // The tag handed in with the field must come back with the failure, whichever bound was
        // broken.
        EXPECT_EQ(failure.tags(), std::vector<std::int64_t>{12}) << expected;
    }
}

TEST(FirstMatchingFormula, FirstFormulaWhoseConditionsAllHold) {
    using Conditions = std::optional<std::vector<std::string>>;
    // The formulas differ in their conditions and in the LaTeX text, which serves here as a name
    // to recognise the match by and is not evaluated.
    const auto formula = [](const char* latex, Conditions conditions) {
        return sphereFormula("d", {"r"}, latex, std::move(conditions));
    };
    struct Case {
        const char* name;
        std::vector<Formula> formulas;
        SymbolValues values;
        std::optional<std::string> expectedLatex;
    };
    // A condition is a key, a rule and a bound parted by single blanks; pieces after the third are
    // ignored. One whose key has no value yet does not stop a formula, but one that cannot be read
    // does, be it an unknown rule, a doubled blank or a bound such as "two" or "nan". Two
    // conditions with the same rule both count: r = 1 passes > 0 but fails > 5, so the later one
    // must not replace the earlier.
    const Case cases[] = {
        {"none at once",
         {formula("none", std::nullopt), formula("later", {{"r greaterThan 0"}})},
         valuesOf({{"r", 1}}),
         "none"},
        {"empty list", {formula("empty", {{}})}, valuesOf({{"r", 1}}), "empty"},
        {"failing skipped",
         {formula("fails", {{"r lessThan 0"}}), formula("holds", {{"r lessThan 2"}})},
         valuesOf({{"r", 1}}),
         "holds"},
        {"both on one key",
         {formula("both", {{"r greaterThan 0", "r lessThan 10"}})},
         valuesOf({{"r", 20}}),
         std::nullopt},
        {"same rule twice",
         {formula("twice", {{"r greaterThan 5", "r greaterThan 0"}})},
         valuesOf({{"r", 1}}),
         std::nullopt},
        {"all hold",
         {formula("all", {{"r greaterThan 0", "r lessThan 10", "d lessThan 1"}})},
         valuesOf({{"r", 5}}),
         "all"},
        {"no value yet",
         {formula("unknown", {{"alpha lessThan 90"}})},
         valuesOf({{"r", 5}}),
         "unknown"},
        {"sum key",
         {formula("sum", {{"alpha+beta lessThan 180"}})},
         valuesOf({{"alpha", 100}, {"beta", 90}}),
         std::nullopt},
        {"extra pieces",
         {formula("extra", {{"r lessThan 2 because"}})},
         valuesOf({{"r", 1}}),
         "extra"},
        {"exponent", {formula("exp", {{"r lessThan 1e1"}})}, valuesOf({{"r", 9}}), "exp"},
        {"constants applied",
         {formula("pi", {{"r lessThan 6"}})},
         withTwoPi({}, "r"),
         std::nullopt},
        {"unknown rule",
         {formula("bad rule", {{"r lessthan 2"}})},
         valuesOf({{"r", 1}}),
         std::nullopt},
        {"double blank",
         {formula("blanks", {{"r  lessThan 2"}})},
         valuesOf({{"r", 1}}),
         std::nullopt},
        {"no number", {formula("text", {{"r lessThan two"}})}, valuesOf({{"r", 1}}), std::nullopt},
        {"nan bound", {formula("nan", {{"r lessThan nan"}})}, valuesOf({{"r", 1}}), std::nullopt},
        {"two pieces", {formula("short", {{"r lessThan"}})}, valuesOf({{"r", 1}}), std::nullopt},
        {"empty list of formulas", {}, valuesOf({{"r", 1}}), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = KivoFormulaCheck::firstMatchingFormula(c.formulas, c.values);
        // A miss becomes an empty optional, so a single comparison covers both a wrong formula and
        // a wrong refusal.
        EXPECT_EQ(found ? std::optional(found->latex) : std::nullopt, c.expectedLatex) << c.name;
    }
}

class ContradictionCheck : public testing::SphereCatalogue {};

// d = 2 · r is the sphere's formula for d; the typed d is compared with 2 · r.
TEST_F(ContradictionCheck, TypedValueAgainstComputedOne) {
    struct Case {
        double typedD;
        double r;
        int places;
        bool contradicts;
    };
    // The deviation is measured against the size of the typed value: for a typed 10, a computed
    // 10.99 passes and 11.01 does not. A typed 0 offers no size to divide by, so its rows pin down
    // that case separately: 0.08 away still passes, 0.5 away does not.
    const Case cases[] = {
        {10, 5.45, 2, false},                       // 10.9: 9 %
        {10, 5.75, 2, true},                        // 11.5: 15 %
        {10, 5.495, 2, false},                      // 10.99: 9.9 %
        {10, 5.505, 2, true},                       // 11.01: 10.1 %
        {-10, -5.75, 2, true},                      // relative to |typed|
        {-10, -5.45, 2, false}, {0, 0.25, 2, true}, // 0.5 from a typed 0
        {0, -2.5, 2, true},                         // -5 from a typed 0
        {0, 0.04, 2, false},                        // 0.08
        {0, -0.04, 2, false},                       // -0.08
        {0.3, 0.15, 0, false},                      // compared unrounded: 0.3, not 0
        {1, 0.5, 0, false},
    };
    for (const auto& c : cases) {
        const auto values = valuesOf({{"d", c.typedD}, {"r", c.r}});
        // The typed d is among the values too, but the sphere's formula for d needs r alone, so
        // the computed value does not depend on what was typed for d.
        const auto found = KivoFormulaCheck::findOpposingFormula(
            formulas(), "d", values.at("d"), values, c.places, false, "Geometry", 0.1, "Sphere");
        EXPECT_EQ(found.has_value(), c.contradicts) << "d = " << c.typedD << ", r = " << c.r;
        if (found) {
            EXPECT_EQ(found->identifier, "sphere_diameter");
        }
    }
}

TEST_F(ContradictionCheck, CandidatesThatCannotSpeak) {
    // The first three must be passed over: the condition of the first fails for r = 5.5, the
    // second divides by zero, and the third needs u, which has no value. If the first did speak,
    // its 550 against the typed 10 would be reported.
    std::vector<Formula> candidates = {
        sphereFormula("d", {"r"}, "d = 100 \\cdot r", {{"r greaterThan 1000"}}),
        sphereFormula("d", {"r"}, "d = \\frac{r}{0}"),
        sphereFormula("d", {"u"}, "d = 100 \\cdot u"),
        sphereFormula("d", {"r"}, "d = 2 \\cdot r", std::nullopt),
    };
    // An identifier of its own shows that it was this candidate that spoke.
    candidates.back().identifier = "last";
    // The last candidate computes 2 · 5.5 = 11, exactly a tenth above 10. The limit itself is
    // still allowed, so nothing is found.
    auto values = valuesOf({{"d", 10}, {"r", 5.5}});
    EXPECT_EQ(KivoFormulaCheck::findOpposingFormula(candidates, "d", values.at("d"), values, 2,
                                                    false, "Geometry", 0.1, "Sphere"),
              std::nullopt);
    // With r = 6 the computed 12 is a fifth above 10, past the limit.
    values.insert_or_assign("r", Digit(6.0, 1.0));
    const auto found = KivoFormulaCheck::findOpposingFormula(
        candidates, "d", values.at("d"), values, 2, false, "Geometry", 0.1, "Sphere");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->identifier, "last");
    // The same contradicting values find nothing under another topic, since the candidates belong
    // to the sphere.
    EXPECT_EQ(KivoFormulaCheck::findOpposingFormula(candidates, "d", values.at("d"), values, 2,
                                                    false, "Geometry", 0.1, "Cone"),
              std::nullopt);
    // A digit without a numerator gives nothing to compare, even though the values still hold 10
    // for d.
    EXPECT_EQ(KivoFormulaCheck::findOpposingFormula(candidates, "d", Digit(std::nullopt, 1.0),
                                                    values, 2, false, "Geometry", 0.1, "Sphere"),
              std::nullopt);
}

TEST_F(ContradictionCheck, TypedTwoPiIsItsFullValue) {
    // 2 · 3.1416 is 6.2832 and agrees with 2π. Were the typed value read as 2, the deviation would
    // be more than twice that value and count as a contradiction.
    const auto values = withTwoPi(valuesOf({{"r", 3.1416}}), "d");
    EXPECT_EQ(KivoFormulaCheck::findOpposingFormula(formulas(), "d", values.at("d"), values, 2,
                                                    false, "Geometry", 0.1, "Sphere"),
              std::nullopt);
}

// Both d and r contradict each other; the keys are tried in ascending order.
TEST_F(ContradictionCheck, FirstContradictionInAscendingKeyOrder) {
    // V sorts before the lower-case keys but fits r = 7, as 4/3 · π · 343 is 1436.76. So d is the
    // first to fail: r gives 14 against the typed 10.
    const auto values = valuesOf({{"r", 7}, {"d", 10}, {"V", 1436.76}});
    const auto found = KivoFormulaCheck::findOpposition(formulas(), values, values, 2, false,
                                                        "Geometry", "Sphere", 0.1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->key, "d");
    EXPECT_EQ(found->formula.identifier, "sphere_diameter");

    // Here d, u and V all follow from r = 7, apart from rounding far below the tenth allowed, so
    // no key may be reported.
    const auto consistent = valuesOf({{"r", 7}, {"d", 14}, {"V", 1436.76}, {"u", 43.98}});
    EXPECT_EQ(KivoFormulaCheck::findOpposition(formulas(), consistent, consistent, 2, false,
                                               "Geometry", "Sphere", 0.1),
              std::nullopt);
}

TEST(FieldTags, TenPlusPositionAmongSortedFieldKeys) {
    // Positions count from zero, so b, the last of five keys, gets 14. Whether a field holds a
    // text makes no difference to its position.
    const FieldTexts fields = {
        {"b", std::nullopt}, {"A", "1"}, {"a", std::nullopt}, {"a_1", std::nullopt}, {"B", "2"}};
    // Sorted by character code: A, B, a, a_1, b.
    struct Case {
        BrokenRules failures;
        std::vector<int> expected;
    };
    // The tags come out ascending even where the failures are written b, a, B. A failing key that
    // is not among the fields gets no tag.
    const Case cases[] = {
        {{{"b", {}}}, {14}},
        {{{"A", {}}}, {10}},
        {{{"b", {}}, {"a", {}}, {"B", {}}}, {11, 12, 14}},
        {{{"a_1", {}}, {"missing", {}}}, {13}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // The 99 stands for tags collected earlier, which must stay in front of the new ones.
        std::vector<int> tags = {99};
        appendFieldTags(c.failures, tags, fields);
        std::vector<int> expected = {99};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(tags, expected) << c.failures.size() << " failures";
    }
    // Among three fields the same b gets 12 instead of 14. A tag therefore has a meaning only
    // together with the set of fields it was made from.
    std::vector<int> tags;
    appendFieldTags({{"b", {}}}, tags, {{"A", {}}, {"a", {}}, {"b", {}}});
    EXPECT_EQ(tags, std::vector<int>{12});
}

TEST(EmptyTextAsNil, StoresTextsAndAbsence) {
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> stored;
    };
    // Only the empty text turns into an absent one; a single blank is kept as it is and not
    // trimmed.
    const Case cases[] = {
        {"", std::nullopt}, {std::nullopt, std::nullopt}, {" ", " "}, {"2/3", "2/3"}};
    for (const auto& c : cases) {
        // r starts with an old text to show that an absent one overwrites it. The key itself must
        // stay in the map, because appendFieldTags counts positions among the keys.
        FieldTexts target = {{"r", "old"}, {"d", "kept"}};
        emptyTextAsNil("r", c.text, target);
        const FieldTexts expected = {{"r", c.stored}, {"d", "kept"}};
        EXPECT_EQ(target, expected) << "text: " << c.text.value_or("<none>");
    }
}

} // namespace
} // namespace quarvel
