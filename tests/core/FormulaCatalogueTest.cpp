/*
 * Checks how formula catalogues are read and how single formulas are picked from them.
 * KivoFormula::read turns a resource name into either a catalogue or an error value, and
 * filterFormulas narrows a list by subcategory, topic, searched quantity and known keys. The
 * loading tests share a fixture that points at the test data, while the filter test builds its
 * formulas in memory and needs no files.
 */
#include "FormulaTestSupport.h"

#include <variant>

namespace quarvel {
namespace {

using testing::formulaDataRoot;
using testing::sphereFormula;

class FormulaLoading : public ::testing::Test {
protected:
    platform::Resources resources{formulaDataRoot};

    // A failed load is recorded and yields an empty list, because ASSERT cannot be used in a
    // function that returns a value. Callers must check the size before they index into the
    // result.
    std::vector<Formula> formulasOf(std::string_view resourceName) const {
        const auto loaded = KivoFormula::read(resources, resourceName);
        EXPECT_TRUE(loaded) << resourceName;
        return loaded ? (*loaded)->formulas : std::vector<Formula>{};
    }
};

TEST_F(FormulaLoading, DecodesEveryField) {
    const auto formulas = formulasOf("f_sphereCalculator");
    // Must stop the test on a mismatch: front() on an empty vector is undefined.
    ASSERT_EQ(formulas.size(), 8U);

    const Formula& volume = formulas.front();
    EXPECT_EQ(volume.category, "Mathematics");
    EXPECT_EQ(volume.subcategory, "Geometry");
    EXPECT_EQ(volume.topic, "Sphere");
    EXPECT_EQ(volume.type, "Equation");
    EXPECT_EQ(volume.imageName, "");
    EXPECT_EQ(volume.searched, "V");
    EXPECT_EQ(volume.given, std::vector<std::string>{"r"});
    EXPECT_EQ(volume.latex, "V = \\frac{4}{3} \\cdot \\pi \\cdot r^{3}");
    EXPECT_EQ(volume.identifier, "sphere_volume");
    EXPECT_EQ(volume.conditions, std::nullopt);
}

TEST_F(FormulaLoading, ConditionsMayBeMissingNullOrEmpty) {
    const auto formulas = formulasOf("f_conditionForms");
    using Conditions = std::optional<std::vector<std::string>>;
    // In file order. An absent entry and a null both read as no conditions at all, while [] reads
    // as a list that is present but empty; the comparison keeps these two apart.
    const std::vector<std::pair<std::string, Conditions>> expected = {
        {"missing", std::nullopt},
        {"null", std::nullopt},
        {"empty", std::vector<std::string>{}},
        {"two", std::vector<std::string>{"r greaterThan 0", "r lessThan 1e3"}},
    };
    ASSERT_EQ(formulas.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(formulas[i].identifier, expected[i].first);
        EXPECT_EQ(formulas[i].conditions, expected[i].second) << expected[i].first;
    }
}

// Every failure is an error value.
TEST_F(FormulaLoading, FailuresAreErrorValues) {
    struct Case {
        const char* resourceName;
        bool configurationFailed; // else the decoder's error
    };
    // A name that leads to no resource gives FormulaError::configurationFailed. A resource that is
    // found but has the wrong shape gives the other kind of error.
    const Case cases[] = {
        {"f_noSuchCatalogue", true},
        {"../core/f_sphereCalculator", true}, // a path, not a resource name
        {"", true},
        {"f_truncated", false},
        {"f_notAnArray", false},
        {"f_missingDescription", false},
        {"f_nullSearched", false},
        {"f_givenNotArray", false},
        {"f_conditionNotString", false},
    };
    for (const auto& c : cases) {
        const auto result = KivoFormula::read(resources, c.resourceName);
        ASSERT_FALSE(result) << c.resourceName;
        // get_if returns null when the variant holds another alternative, so the pointer itself
        // tells which kind of error came back.
        const auto* formulaError = std::get_if<FormulaError>(&result.error());
        EXPECT_EQ(formulaError != nullptr, c.configurationFailed)
            << c.resourceName << ": " << describe(result.error());
        if (formulaError != nullptr) {
            EXPECT_EQ(*formulaError, FormulaError::configurationFailed);
        }
    }
}

TEST(FilterFormulas, SelectsByShapeSearchedAndKnownKeys) {
    const std::vector<Formula> formulas = {
        sphereFormula("r", {"d"}, "r = \\frac{d}{2}"),
        sphereFormula("r", {"u"}, "r = \\frac{u}{2 \\cdot \\pi}"),
        sphereFormula("r", {}, "r = 1"),
        sphereFormula("r", {"d", "u"}, "r = d + u"),
        sphereFormula("d", {"r"}, "d = 2 \\cdot r"),
    };
    // Differs from the first formula only in its topic. If the filter ignored the topic, the same
    // LaTeX would turn up a second time at the end of the Sphere results.
    Formula cone = sphereFormula("r", {"d"}, "r = \\frac{d}{2}");
    cone.topic = "Circular Cone";
    std::vector<Formula> withCone = formulas;
    withCone.push_back(cone);

    struct Case {
        const char* name;
        const char* subcategory;
        const char* topic;
        const char* searched;
        // A formula passes when all its given keys are in here. With {"d"}, "r = d + u" drops out
        // for lack of u, while "r = 1" needs nothing and passes even when the list is empty.
        std::vector<std::string> known;
        std::vector<std::string> expectedLatex;
    };
    const Case cases[] = {
        {"known d", "Geometry", "Sphere", "r", {"d"}, {"r = \\frac{d}{2}", "r = 1"}},
        {"nothing known", "Geometry", "Sphere", "r", {}, {"r = 1"}},
        {"all known, duplicates",
         "Geometry",
         "Sphere",
         "r",
         {"u", "d", "u"},
         {"r = \\frac{d}{2}", "r = \\frac{u}{2 \\cdot \\pi}", "r = 1", "r = d + u"}},
        {"other searched", "Geometry", "Sphere", "d", {"r"}, {"d = 2 \\cdot r"}},
        {"topic case differs", "Geometry", "sphere", "r", {"d"}, {}},
        {"subcategory differs", "geometry", "Sphere", "r", {"d"}, {}},
        {"other topic", "Geometry", "Circular Cone", "r", {"d"}, {"r = \\frac{d}{2}"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> actual;
        for (const auto& formula :
             filterFormulas(withCone, c.subcategory, c.topic, c.searched, c.known)) {
            actual.push_back(formula.latex);
        }
        // Compares order and count too: known keys {"u", "d", "u"} still give the formulas in
        // catalogue order, each once.
        EXPECT_EQ(actual, c.expectedLatex) << c.name;
    }
}

} // namespace
} // namespace quarvel
