/*
 * Pins how a Calculation is stored as a property dictionary of four named fields and read back.
 * Reading is lenient: a field that is missing or of the wrong type becomes empty while the others
 * are kept, and a single bad element inside inputParameters or solutionSteps is dropped on its
 * own. The malformed cases mostly change one field of sample()'s stored form and compare the
 * result with a sample changed to match.
 */
#include "core/Calculation.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quarvel {

// Readable failure output for table rows.
void PrintTo(const Calculation& c, std::ostream* out) {
    *out << "{inputs:";
    // GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in Calculation's
    // own namespace and outside the unnamed one below.
    for (const auto& [key, text] : c.inputParameters) {
        *out << ' ' << key << '=' << text;
    }
    *out << "; latex: " << c.latexString << "; steps: " << c.solutionSteps.size()
         << "; setup keys:";
    // Only the setup keys are printed, so two records that differ just in a setup value look the
    // same in this output.
    for (const auto& entry : c.setupParameter) {
        *out << ' ' << entry.first;
    }
    *out << '}';
}

namespace {

using platform::PropertyArray;
using platform::PropertyDictionary;
using platform::PropertyValue;

// All four fields are filled, so a field lost in storing or reading makes the comparison fail.
Calculation sample() {
    return Calculation{
        {{"aTextField", "3"}, {"bTextField", "-2/5"}},
        "a = 3, b = -\\frac{2}{5}",
        {PropertyDictionary{{"title", "Step 1"}, {"latexString", "x = 1"}}},
        {{"appKey", "LI"}, {"inputCalculationSelection", 5}},
    };
}

TEST(CalculationTest, StoredFormHoldsTheFourFieldsAndReadsBack) {
    const auto record = sample();
    const auto stored = record.dictionary();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored.at("latexString"), PropertyValue("a = 3, b = -\\frac{2}{5}"));
    // The inputs sit one level down in a dictionary of their own and stay as typed: -2/5 is stored
    // as text, not as a number.
    EXPECT_EQ(stored.at("inputParameters").read<std::string>("bTextField").value(), "-2/5");
    EXPECT_EQ(stored.at("setupParameter").read<std::int64_t>("inputCalculationSelection").value(),
              5);
    EXPECT_EQ(Calculation::fromDictionary(stored), record);

    const Calculation empty;
    EXPECT_EQ(Calculation::fromDictionary(empty.dictionary()), empty);
}

TEST(CalculationTest, MalformedStoredFormsFallBackFieldByField) {
    const auto good = sample().dictionary();
    // Both helpers copy good before changing it, so no case affects another. They hold it by
    // reference and must not outlive this test.
    auto with = [&good](const char* key, PropertyValue value) {
        auto dictionary = good;
        dictionary[key] = std::move(value);
        return dictionary;
    };
    auto without = [&good](const char* key) {
        auto dictionary = good;
        dictionary.erase(key);
        return dictionary;
    };
    // The parameter is auto because every lambda passed in has a type of its own. Each call starts
    // from a fresh sample.
    auto expected = [](auto change) {
        auto record = sample();
        change(record);
        return record;
    };

    struct Case {
        const char* name;
        PropertyDictionary stored;
        Calculation expected;
    };
    const std::vector<Case> cases{
        {"empty dictionary", {}, Calculation{}},
        {"latexString is a number", with("latexString", 42),
         expected([](Calculation& c) { c.latexString.clear(); })},
        {"latexString missing", without("latexString"),
         expected([](Calculation& c) { c.latexString.clear(); })},
        {"inputParameters is a text", with("inputParameters", "a=3"),
         expected([](Calculation& c) { c.inputParameters.clear(); })},
        {"inputParameters is a list", with("inputParameters", PropertyArray{"3"}),
         expected([](Calculation& c) { c.inputParameters.clear(); })},
        // One value of another type drops only that entry, not the typed texts beside it.
        {"inputParameters with one number",
         with("inputParameters",
              PropertyDictionary{{"aTextField", "3"}, {"bTextField", "-2/5"}, {"cTextField", 7}}),
         sample()},
        {"inputParameters with a nested dictionary",
         with("inputParameters",
              PropertyDictionary{{"aTextField", "3"}, {"x", PropertyDictionary{}}}),
         expected([](Calculation& c) {
             // This case replaces the whole field, so b is gone from the stored form as well. The
             // nested dictionary under x is not a text and is dropped, which leaves a = 3 alone.
             c.inputParameters = {{"aTextField", "3"}};
         })},
        {"solutionSteps is a dictionary", with("solutionSteps", PropertyDictionary{}),
         expected([](Calculation& c) { c.solutionSteps.clear(); })},
        {"solutionSteps holds a text among dictionaries",
         with("solutionSteps", PropertyArray{"junk", PropertyDictionary{{"title", "Step 1"},
                                                                        {"latexString", "x = 1"}}}),
         sample()},
        {"setupParameter is a flag", with("setupParameter", true),
         expected([](Calculation& c) { c.setupParameter.clear(); })},
        {"setupParameter is a date",
         with("setupParameter", platform::PropertyDate(std::chrono::seconds(5))),
         expected([](Calculation& c) { c.setupParameter.clear(); })},
        {"unknown extra key", with("somethingElse", 1), sample()},
    };
    for (const auto& c : cases) {
        // The name tells which row failed, and EXPECT lets the remaining rows still run.
        EXPECT_EQ(Calculation::fromDictionary(c.stored), c.expected) << c.name;
    }
}

TEST(CalculationTest, SetupParameterKeepsValuesOfAnyType) {
    auto stored = sample().dictionary();
    // The replacement mixes a text, an integer and a fraction. In inputParameters the numbers
    // would be dropped as non-texts; here 2.5 must come back as a number beside the text.
    stored["setupParameter"] = PropertyDictionary{
        {"appKey", "CO"}, {"inputCalculationSelection", 1}, {"inputCalculationSelection2", 2.5}};
    const auto record = Calculation::fromDictionary(stored);
    EXPECT_EQ(record.setupParameter.at("appKey"), PropertyValue("CO"));
    EXPECT_EQ(record.setupParameter.at("inputCalculationSelection2"), PropertyValue(2.5));
}

} // namespace
} // namespace quarvel
