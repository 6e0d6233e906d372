/*
 * Runs the right, isosceles and arbitrary triangle solvers on tables of typed texts and checks the
 * error keys and tags, the titles and LaTeX of the solution steps and the recorded triangle type.
 * The fixture loads a shape's catalogues first, then a fresh context takes them over, a solver is
 * built on it and its outcome is flattened into a NetworkResult. An outcome carries either an
 * error or solution steps, so the tests rule out an error before they read the first or last step.
 * The last test goes through the solver base class and feeds in values taken from reference
 * triangles.
 */
#include "calculators/plane_geometry/KivoTriangles.h"

#include "../CalculatorModelFixture.h"
#include "../formula_network/NetworkResultView.h"
#include "TriangleReferences.h"
#include "core/KivoFormula.h"
#include "core/KivoFormulaSymbol.h"

#include <array>
#include <charconv>
#include <gmock/gmock.h>

namespace quarvel::testsupport {
namespace {

using testing::ElementsAre;
using FormulaNetworkResult = NetworkResult;

// The model's calculate on a fresh context, read as the tests read it.
template <class Model, class... Arguments>
FormulaNetworkResult calculated(const FormulaCatalogues& catalogues, const FieldTexts& table,
                                int places, bool noRounding, Arguments... arguments) {
    // The context gets its catalogues before the model is built on it, and both stay alive until
    // readNetworkResult is done, because the reader takes the model as well as the result.
    CalculationContext context;
    context.catalogues = catalogues;
    Model model(context, arguments...);
    const auto result = model.calculate(table, places, noRounding);
    return readNetworkResult(result, model);
}

// Each solver with its shape's catalogues loaded, as its screen loads them.
class KivoTrianglesTest : public CatalogueModelTest {
public:
    // Both catalogue names come from one stem: rightTriangle gives f_rightTriangle for the
    // formulas and s_rightTriangle for the symbols. ASSERT_TRUE returns from the function it
    // stands in without a value, so it needs a void helper and could not stand in right, isosceles
    // or arbitrary.
    void load(const std::string& name) {
        ASSERT_TRUE(loadCatalogues("f_" + name, "s_" + name)) << name;
    }

    // An entry without text is not the same as no entry: 16 keys without text give an error with
    // 16 tags, an empty table gives the same error with no tags. That is why every key gets its
    // entry before the typed texts are set.
    static FieldTexts fields(const std::vector<std::string>& keys,
                             std::initializer_list<std::pair<const char*, const char*>> typed) {
        FieldTexts table;
        for (const auto& key : keys) {
            table[key] = std::nullopt;
        }
        // The typed text replaces the empty entry. operator[] would also insert a key that is not
        // in the list, so a misspelt key ends up as an extra row instead of failing here.
        for (const auto& [key, text] : typed) {
            table[key] = std::string(text);
        }
        return table;
    }
    FormulaNetworkResult right(const FieldTexts& table, int places = 2, bool noRounding = false) {
        load("rightTriangle");
        return calculated<KivoRightTriangle>(catalogues, table, places, noRounding);
    }
    // The obtuse flag goes to the constructor and not to calculate. The table has to be made from
    // the key list for the same flag, since the two types have different fields.
    FormulaNetworkResult isosceles(const FieldTexts& table, bool obtuse, int places = 2,
                                   bool noRounding = false) {
        load("isoscelesTriangle");
        return calculated<KivoIsoscelesTriangle>(catalogues, table, places, noRounding, obtuse);
    }
    FormulaNetworkResult arbitrary(const FieldTexts& table, int places = 2,
                                   bool noRounding = false) {
        load("arbitraryTriangle");
        return calculated<KivoArbitraryTriangle>(catalogues, table, places, noRounding);
    }

    // Without solution steps the list is empty and front() or back() on it would be undefined, so
    // callers first assert that there is no errorId. The loop runs over a temporary that the
    // range-for keeps alive.
    static std::vector<std::string> titles(const FormulaNetworkResult& result) {
        std::vector<std::string> list;
        for (const auto& step : result.solutionSteps.value_or(SolutionSteps{})) {
            list.push_back(step.at("title"));
        }
        return list;
    }
    // Takes the first step that has both the title and a latexString; a step with the right title
    // but no LaTeX is passed over.
    static std::string latexOf(const FormulaNetworkResult& result, const std::string& title) {
        for (const auto& step : result.solutionSteps.value_or(SolutionSteps{})) {
            if (step.at("title") == title && step.contains("latexString")) {
                return step.at("latexString");
            }
        }
        // The fallback names the title, so a failed comparison shows which step was not there.
        return "(no step " + title + ")";
    }
};

// The key lists are handed out by reference, because the order test takes their addresses.
const std::vector<std::string>& rtKeys() {
    return KivoRightTriangle::fieldKeys();
}
const std::vector<std::string>& atKeys() {
    return KivoArbitraryTriangle::fieldKeys();
}
const std::vector<std::string>& itKeys(bool obtuse) {
    return KivoIsoscelesTriangle::fieldKeys(obtuse);
}

// Tags follow the ascending key order from 10 upwards without gaps, so tagRange(11) is 10 to 20.
// In the right triangle alpha is the eighth key and has tag 17, b is the ninth and has 18. A new
// key therefore shifts the tags of the keys sorted after it.
std::vector<int> tagRange(int count) {
    std::vector<int> tags;
    for (int tag = 10; tag < 10 + count; ++tag) {
        tags.push_back(tag);
    }
    return tags;
}

TEST_F(KivoTrianglesTest, FieldKeysAreInAscendingOrder) {
    for (const auto* keys : {&rtKeys(), &atKeys(), &itKeys(false), &itKeys(true)}) {
        EXPECT_TRUE(std::is_sorted(keys->begin(), keys->end()));
    }
    // The obtuse isosceles triangle shows 9 fields, half as many as the acute one, yet its rules
    // still number 18. A change to a field list has to be carried over to these counts and to the
    // tags below.
    EXPECT_EQ(rtKeys().size(), 16U);
    EXPECT_EQ(itKeys(false).size(), 18U);
    EXPECT_EQ(itKeys(true).size(), 9U);
    EXPECT_EQ(atKeys().size(), 11U);
    EXPECT_EQ(KivoRightTriangle::symbolRules().size(), 16U);
    EXPECT_EQ(KivoIsoscelesTriangle::symbolRules(true).size(), 18U);
    EXPECT_EQ(KivoArbitraryTriangle::symbolRules().size(), 11U);
}

// The run function gets the fixture, so a case can call right, isosceles or arbitrary with its own
// table. The tags are compared as a whole vector, order included.
struct ErrorCase {
    std::string name;
    std::function<FormulaNetworkResult(KivoTrianglesTest&)> run;
    std::string errorKey;
    std::vector<int> tags;
};

TEST_F(KivoTrianglesTest, ErrorsWithTheTagsOfTheFieldsAtFault) {
    // Where a rule is broken, the number after the § in the error key is the bound: 90 for an
    // angle that is too large, 45 or 0 for a value that is too small. When the input does not
    // suffice, the tags of all fields in the table come back, the filled ones included.
    const std::vector<ErrorCase> cases{
        {"RT all empty", [](auto& t) { return t.right(fields(rtKeys(), {})); },
         "notEnoughInputValues", tagRange(16)},
        {"RT alpha 90",
         [](auto& t) {
             return t.right(fields(rtKeys(), {{"alpha", "90"}}));
         },
         "mustBeLessThanX§90",
         {17}},
        {"RT a 0 passes its rule, but reaches nothing",
         [](auto& t) {
             return t.right(fields(rtKeys(), {{"a", "0"}}));
         },
         "notEnoughInputValues", tagRange(16)},
        {"AT a 0",
         [](auto& t) {
             return t.arbitrary(fields(atKeys(), {{"a", "0"}, {"b", "8"}}));
         },
         "mustBeGreatherThanX§0",
         {12}},
        {"IT gamma 90, acute",
         [](auto& t) {
             return t.isosceles(fields(itKeys(false), {{"a", "5"}, {"gamma", "90"}}), false);
         },
         "mustBeLessThanX§90",
         {23}},
        {"IT alpha 40, acute",
         [](auto& t) {
             // The two base angles are equal, so alpha 40 leaves 180 - 2 * 40 = 100 for gamma,
             // which is beyond the acute range. Alpha has to stay above 45 for the same reason
             // that gamma has to stay below 90.
             return t.isosceles(fields(itKeys(false), {{"a", "5"}, {"alpha", "40"}}), false);
         },
         "mustBeGreatherThanX§45",
         {19}},
        {"RT area 10.4 % off a * b / 2",
         [](auto& t) {
             // The sides give 3 * 4 / 2 = 6, and the difference of 0.7 is 10.4 % of the typed 6.7.
             // Only the area, tag 10, is reported, not the two sides it disagrees with.
             return t.right(fields(rtKeys(), {{"A", "6.7"}, {"a", "3"}, {"b", "4"}}));
         },
         "oppositionError",
         {10}},
        {"RT a letter",
         [](auto& t) {
             // The text at fault is 1.2.3 with its two points, which is no number. Only b, tag 18,
             // is blamed, while the readable a stays out of the tags.
             return t.right(fields(rtKeys(), {{"a", "3"}, {"b", "1.2.3"}}));
         },
         "inputParameterError",
         {18}},
        {"AT two sides alone reach nothing",
         [](auto& t) {
             // Two sides leave the angle between them open, so no formula has all its inputs yet.
             return t.arbitrary(fields(atKeys(), {{"a", "5"}, {"b", "8"}}));
         },
         "notEnoughInputValues", tagRange(11)},
        {"empty field table",
         [](auto& t) { return t.right(FieldTexts{}); },
         "notEnoughInputValues",
         {}},
    };
    for (const auto& c : cases) {
        const auto result = c.run(*this);
        // The fallbacks turn a missing error or missing tags into an ordinary mismatch, so the
        // loop goes on to the next case.
        EXPECT_EQ(result.errorId.value_or("none"), c.errorKey) << c.name;
        EXPECT_EQ(result.errorTags.value_or(std::vector<int>{}), c.tags) << c.name;
        EXPECT_FALSE(result.solutionSteps) << c.name;
    }
}

TEST_F(KivoTrianglesTest, EveryFieldFilledIsNothingToCompute) {
    const auto reference = arbitraryTriangle(5, 8, 7);
    FieldTexts table;
    for (const auto& [key, value] : reference) {
        // to_chars writes a decimal point whatever the locale and adds no terminating zero, so the
        // string is cut at the returned end pointer.
        std::array<char, 32> text{};
        const auto end = std::to_chars(text.data(), text.data() + text.size(), value,
                                       std::chars_format::fixed, 12)
                             .ptr;
        table[key] = std::string(text.data(), end);
    }
    const auto result = arbitrary(table, 0, true);
    // With no empty field there is nothing to search for, and the solver reports this with the
    // same error as too little input.
    EXPECT_EQ(result.errorId.value_or("none"), "notEnoughInputValues");
    EXPECT_EQ(result.errorTags.value_or(std::vector<int>{}), tagRange(11));
}

// The same a and gamma are refused on the acute rows. Here gamma 90 is accepted and the base is 5
// times the root of 2, about 7.07.
TEST_F(KivoTrianglesTest, ObtuseApexAngleNeedsTheSwitch) {
    const auto result = isosceles(fields(itKeys(true), {{"a", "5"}, {"gamma", "90"}}), true);
    ASSERT_FALSE(result.errorId) << *result.errorId;
    EXPECT_EQ(titles(result).back(), "Finished");
    EXPECT_THAT(latexOf(result, "Base c"), testing::HasSubstr("\\approx 7.07"));
}

// A valid triangle of the other type, typed on one type's rows, is solved as what it is and
// recorded so (a = 1, c = 1.9999 is obtuse); a degenerate one stays implausible on either.
TEST_F(KivoTrianglesTest, AnIsoscelesTriangleOfTheOtherTypeIsSolvedAsThatType) {
    // The model is built here and not through isosceles, because the checks below read
    // setupEntries and manualImageName from the raw result.
    load("isoscelesTriangle");
    struct Case {
        bool obtuseRows;
        const char* a;
        const char* c;
        bool recordedObtuse;
        const char* ending;
    };
    // The apex turns obtuse once c exceeds a times the root of 2: about 1.41 for a = 1, so 1.9999
    // is obtuse and 1 is acute, and about 7.07 for a = 5, so 6 is acute and 8 is obtuse. At c = 2
    // * a the triangle is flat, and the record keeps the type of the rows.
    const std::vector<Case> cases{
        {false, "1", "1.9999", true, "Finished"},
        {true, "1", "1", false, "Finished"},
        {false, "5", "6", false, "Finished"},
        {true, "5", "8", true, "Finished"},
        {false, "1", "2", false, "Implausible results"},
        {true, "1", "2", true, "Implausible results"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.a) + ", " + item.c + (item.obtuseRows ? " obtuse" : ""));
        CalculationContext context;
        context.catalogues = catalogues;
        KivoIsoscelesTriangle model(context, item.obtuseRows);
        const auto result = model.calculate(
            fields(itKeys(item.obtuseRows), {{"a", item.a}, {"c", item.c}}), 2, false);
        ASSERT_TRUE(result);
        const auto& steps = result->steps;
        // An aborted run is known by its first step, whose message is then compared; otherwise the
        // title of the last step counts.
        const auto ending = steps.front().at("title") == "Attention"
                                ? steps.front().at("messageString")
                                : steps.back().at("title");
        EXPECT_EQ(ending, item.ending);
        // The recorded selection and the help image both follow the type that was solved, not the
        // type of the rows.
        EXPECT_EQ(result->setupEntries.at("inputCalculationSelection"),
                  platform::PropertyValue(item.recordedObtuse));
        EXPECT_EQ(result->manualImageName,
                  std::string(KivoIsoscelesTriangle::helpImage(item.recordedObtuse)));
    }
}

TEST_F(KivoTrianglesTest, AToleranceOfTenPercentIsAccepted) {
    // The typed 6.5 is 0.5 away from 3 * 4 / 2 = 6, about 7.7 % of the typed value, so it passes
    // where 6.7 in the error cases does not.
    const auto result = right(fields(rtKeys(), {{"A", "6.5"}, {"a", "3"}, {"b", "4"}}));
    EXPECT_FALSE(result.errorId);
}

TEST_F(KivoTrianglesTest, PartOfTheTriangleEndsWithTheMissingInput) {
    const auto result = arbitrary(fields(atKeys(), {{"A", "12"}, {"a", "4"}}));
    ASSERT_FALSE(result.errorId);
    // One formula applied, so this is a result and not an error. Area and one side give the
    // altitude on that side, but nothing about b, c or the angles.
    EXPECT_THAT(titles(result), ElementsAre("Your Input", "", "Searched variables", "Altitude h_a",
                                            "Missing input to calculate ..."));
    // The step shows the general formula first and then the numbers with their units: 2 * 12 / 4 =
    // 6, written with an equals sign because nothing was rounded.
    EXPECT_EQ(latexOf(result, "Altitude h_a"),
              "h_{a} = \\frac{2 \\cdot A}{a} \\\\  \\ldots =  \\frac{2 \\cdot "
              "12\\,\\mathrm{m}^{2}}{4\\,\\mathrm{m}} = 6\\,\\mathrm{m}");
}

TEST_F(KivoTrianglesTest, AValueOutsideItsRuleAbortsWithAttentionOnTop) {
    // The angle sum leaves nothing for gamma.
    const auto result = arbitrary(fields(atKeys(), {{"alpha", "100"}, {"beta", "100"}}));
    ASSERT_FALSE(result.errorId);
    const auto list = titles(result);
    EXPECT_EQ(list.front(), "Attention");
    EXPECT_EQ(result.solutionSteps->front().at("messageString"), "Implausible results");
    EXPECT_EQ(list.back(), "Calculation was aborted");
    // The impossible gamma = -20° is never written.
    EXPECT_EQ(std::count(list.begin(), list.end(), "Angle gamma"), 0);

    // A root of a negative number ends it alike: b from c and the piece c_b comes out longer
    // than c, so a has no value.
    const auto shorter = right(fields(rtKeys(), {{"c", "5"}, {"c_b", "6"}}));
    ASSERT_FALSE(shorter.errorId) << *shorter.errorId;
    EXPECT_EQ(titles(shorter).front(), "Attention");
    EXPECT_EQ(titles(shorter).back(), "Calculation was aborted");
}

TEST_F(KivoTrianglesTest, RoundedValuesAreShownAsApproximateAndUsedRounded) {
    const auto rounded = arbitrary(fields(atKeys(), {{"a", "1"}, {"b", "1"}, {"c", "1.14159"}}));
    ASSERT_FALSE(rounded.errorId);
    EXPECT_THAT(latexOf(rounded, "Perimeter of the triangle"),
                testing::EndsWith("\\approx 3.14\\,\\mathrm{m}"));
    // The sum 1 + 1 + 1.14159 is now shown in full. With noRounding set, the 0 places have no
    // effect, otherwise the perimeter would read 3.
    const auto exact =
        arbitrary(fields(atKeys(), {{"a", "1"}, {"b", "1"}, {"c", "1.14159"}}), 0, true);
    EXPECT_THAT(latexOf(exact, "Perimeter of the triangle"),
                testing::EndsWith("= 3.14159\\,\\mathrm{m}"));
}

TEST_F(KivoTrianglesTest, SearchedVariablesInAscendingKeyOrder) {
    const auto result = right(fields(rtKeys(), {{"a", "3"}, {"b", "4"}}));
    ASSERT_FALSE(result.errorId);
    // The given a and b are left out, which leaves 14 of the 16 keys. The order is that of the
    // keys and not of their LaTeX, so \\alpha stands where alpha sorts, and a LaTeX line break
    // follows the eleventh symbol.
    EXPECT_EQ(latexOf(result, "Searched variables"),
              "A,A_{a},A_{b},U,U_{a},U_{b},\\alpha,\\beta,c,c_{a},c_{b},\\\\\\gamma_{a},"
              "\\gamma_{b},h");
    EXPECT_EQ(titles(result).back(), "Finished");
}

TEST_F(KivoTrianglesTest, TheFirstStartExamplesSolveWithoutAttention) {
    const auto at = arbitrary(fields(atKeys(), {{"a", "5"}, {"b", "8"}, {"c", "7"}}));
    ASSERT_FALSE(at.errorId);
    EXPECT_NE(titles(at).front(), "Attention");
    // 60° exactly, from the sides as typed.
    EXPECT_THAT(latexOf(at, "Angle gamma"), testing::EndsWith("= 60^{\\circ}"));
    // A field also takes a fraction, so 9/3 stands for a side of 3.
    const auto rt = right(fields(rtKeys(), {{"a", "9/3"}, {"beta", "30"}}));
    ASSERT_FALSE(rt.errorId);
    EXPECT_NE(titles(rt).front(), "Attention");
    const auto it = isosceles(fields(itKeys(false), {{"a", "9/3"}, {"alpha", "55"}}), false);
    ASSERT_FALSE(it.errorId);
    EXPECT_NE(titles(it).front(), "Attention");
}

// Every usual given set of each shape, solved without rounding, reaches every field with the
// value of the reference triangle and raises no opposition.
TEST_F(KivoTrianglesTest, EveryGivenSetSolvesTheReferenceTriangle) {
    for (const auto& shape : triangleShapes()) {
        // The index ties fieldSets and references together: the set at one position is checked
        // with the reference triangle at the same position.
        for (std::size_t set = 0; set < shape.fieldSets.size(); ++set) {
            const auto& keys = shape.fieldSets[set];
            const auto& reference = shape.references[set];
            for (const auto& given : shape.givenSets) {
                FieldTexts table;
                for (const auto& key : keys) {
                    table[key] = std::nullopt;
                }
                std::string name = shape.topic;
                for (const auto& key : given) {
                    std::array<char, 32> text{};
                    // Ten decimals keep the typed values so close to the reference that the solver
                    // finds no opposition between them.
                    const auto end = std::to_chars(text.data(), text.data() + text.size(),
                                                   reference.at(key), std::chars_format::fixed, 10)
                                         .ptr;
                    table[key] = std::string(text.data(), end);
                    name += " " + key;
                }
                ASSERT_TRUE(loadCatalogues(shape.formulas, shape.symbols)) << name;
                // The second set holds the obtuse fields. Only the isosceles solver reads the
                // flag.
                const bool obtuse = set == 1;
                CalculationContext context;
                context.catalogues = catalogues;
                std::unique_ptr<formula_network::FormulaNetworkSolver> solver;
                if (shape.topic == KivoRightTriangle::topic) {
                    solver = std::make_unique<KivoRightTriangle>(context);
                } else if (shape.topic == KivoIsoscelesTriangle::topic) {
                    solver = std::make_unique<KivoIsoscelesTriangle>(context, obtuse);
                } else {
                    solver = std::make_unique<KivoArbitraryTriangle>(context);
                }
                const auto result = readNetworkResult(solver->solve(table, 0, true), *solver);
                ASSERT_FALSE(result.errorId) << name << ": " << *result.errorId;
                EXPECT_NE(titles(result).front(), "Attention") << name;
                // A run that reached only some of the fields would end with the missing input step
                // instead.
                EXPECT_EQ(titles(result).back(), "Finished") << name;
            }
        }
    }
}

} // namespace
} // namespace quarvel::testsupport
