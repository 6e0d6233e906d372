/*
 * Checks the way from typed field texts to numbers and written solution steps. A test fills a set
 * of arguments and calls parseInputs, which checks that enough fields are filled, parses them,
 * expands decimals, cancels fractions and writes the steps to output. Numbers are compared as
 * "numerator / denominator" and steps as "title | latex" lines. The manager and the math object
 * keep state from the last call, which some tests read after an error and one expects to be reset
 * by the next call. The tests at the end cover parsing functions that work without a manager.
 */
#include "core/KivoInputManager.h"

#include "InputTestSupport.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using testing::describe;

// Builds arguments and turns results into text; the manager, its output and the catalogues are
// inherited from the base fixture.
class InputPipelineTest : public testing::InputPipeline {
protected:
    // Formula mode with tags 10, 11, ... and input steps shown.
    static ParseInputsArguments formula(std::vector<std::string> texts, std::string line) {
        ParseInputsArguments arguments;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // The third field, for example, gets tag 12, which is the number that the expected
            // errors and the required ids below refer to.
            arguments.tags.push_back(10 + static_cast<std::int64_t>(i));
        }
        // Moved after the loop, since the loop still needs the size of texts.
        arguments.texts = std::move(texts);
        arguments.inputFormat = {std::move(line)};
        arguments.showInputSteps = true;
        return arguments;
    }

    // A field without a number comes out as "none / 1", so it keeps its place in the list.
    static std::vector<std::string> described(const std::vector<DigitPtr>& digits) {
        std::vector<std::string> texts;
        for (const auto& digit : digits) {
            texts.push_back(describe(*digit));
        }
        return texts;
    }

    // "title | latex" per step.
    std::vector<std::string> steps() const {
        std::vector<std::string> lines;
        for (const auto& step : output.solutionSteps) {
            // A step without a latexString, such as a pure message, makes at() throw, which fails
            // the test instead of hiding the step.
            lines.push_back(step.at("title") + " | " + step.at("latexString"));
        }
        return lines;
    }
};

using Texts = std::vector<std::string>;

TEST_F(InputPipelineTest, RequiredFieldCheck) {
    struct Case {
        const char* name;
        Texts texts;
        std::optional<std::int64_t> minimumFilled;
        Texts requiredIds;
        bool succeeds;
        std::vector<std::int64_t> errorTags; // none without tags
    };
    using Tags = std::vector<std::int64_t>;
    // Without a minimum and without required ids, each field must be filled. With a minimum,
    // reaching that count is enough, whichever fields are empty. Required ids narrow the check to
    // the named fields: with 10 and 12 required, the empty field 11 is not reported. The ids are
    // the tags written as text here. Brackets without content count as empty, and having no fields
    // fails even with a minimum of 0.
    const Case cases[] = {
        {"two of three with minimum 2", {"1", "", "2"}, 2, {}, true, {}},
        {"two of three, every field required", {"1", "", "2"}, std::nullopt, {}, false, Tags{11}},
        {"minimum reached before the empty field", {"1", "", ""}, 1, {}, true, {}},
        {"no fields at all", {}, std::nullopt, {}, false, {}},
        {"minimum 0 without fields", {}, 0, {}, false, {}},
        {"minimum 0 with one empty field", {""}, 0, {}, true, {}},
        {"brackets only are not filled", {"()", "2"}, std::nullopt, {}, false, Tags{10}},
        {"all empty", {"", ""}, 1, {}, false, Tags{10, 11}},
        {"required 10 and 12", {"1", "", ""}, std::nullopt, {"10", "12"}, false, Tags{12}},
        {"required fields filled", {"1", "", "3"}, std::nullopt, {"10", "12"}, true, {}},
    };
    for (const auto& c : cases) {
        auto arguments = formula(c.texts, "");
        arguments.minimumFilled = c.minimumFilled;
        arguments.requiredIds = c.requiredIds;
        const auto result = manager.parseInputs(arguments);
        EXPECT_EQ(result.hasValue(), c.succeeds) << c.name;
        if (c.succeeds) {
            // The checks below concern the error, which a successful case does not have.
            continue;
        }
        EXPECT_EQ(result.error().error, InputError::notEnoughInputValues) << c.name;
        EXPECT_EQ(result.error().tags(), c.errorTags) << c.name;
        EXPECT_FALSE(manager.isWithFraction()) << c.name;
    }
}

TEST_F(InputPipelineTest, RequiredIdsWithoutTagsReportOnlyTheMissingRequiredOnes) {
    ParseInputsArguments arguments;
    arguments.texts = {"1", "", ""};
    // Without tags the fields are known by these ids, so the error names "c" with no tag beside
    // it.
    arguments.ids = {"a", "b", "c"};
    arguments.requiredIds = {"a", "c"};
    const auto result = manager.parseInputs(arguments);
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().identifier(), "notEnoughInputValues");
    EXPECT_EQ(result.error().fields, (std::vector<InputField>{{"c", std::nullopt}}));
    EXPECT_FALSE(manager.isTagUsed());
    // One field is filled and the minimum is 2, so with no required ids both empty fields are
    // reported, b included.
    EXPECT_EQ(manager.checkRequiredInputs(2, {}).error().ids(), (Texts{"b", "c"}))
        << "the direct check reads what the last call stored";
}

// Fields are parsed in order. "1/2" and "2" succeed and are kept, then "3/" stops the call with
// the tag of the third field. The slash already met leaves the fraction flag set in spite of the
// error.
TEST_F(InputPipelineTest, GrammarErrorNamesTheFieldAtFault) {
    const auto result = manager.parseInputs(formula({"1/2", "2", "3/"}, "%0 %1 %2"));
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error(),
              (InputFailure{InputError::fractionIncomplete, {InputField::tagged(12)}}));
    EXPECT_TRUE(manager.isWithFraction());
    EXPECT_TRUE(output.solutionSteps.empty()) << "no step on error";
    EXPECT_EQ(manager.allInputs().size(), 2u) << "the fields before the one at fault";
}

TEST_F(InputPipelineTest, PlainInputWritesOnlyYourInput) {
    auto arguments = formula({"0.5", "2", ""}, "a=%0, b=%1, c=%2");
    // Lets the third field stay empty; its placeholder is shown as " ? " in the step.
    arguments.minimumFilled = 2;
    const auto result = manager.parseInputs(arguments);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(described(result->inputs), (Texts{"0.5 / 1", "2 / 1", "none / 1"}));
    // No text has a slash and elimination is not forced, so 0.5 stays a decimal and neither an
    // Expand nor a Modified Input step is written.
    EXPECT_FALSE(result->withFraction);
    EXPECT_EQ(steps(), Texts{"Your Input | a=0.5, b=2, c= ? "});
    EXPECT_EQ(result->solutionSteps, output.solutionSteps);
}

// Traced for 0.5: times 10 above and below gives 5/10, and cancelling by 5 gives 1/2. The 2 is
// whole already and gets no step of its own, but it appears again in the Modified Input line.
TEST_F(InputPipelineTest, ForcedDecimalEliminationExpandsAndCancels) {
    auto arguments = formula({"0.5", "2"}, "%0 + %1");
    arguments.isDecimalEliminationForced = true;
    const auto result = manager.parseInputs(arguments);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(described(result->inputs), (Texts{"1 / 2", "2 / 1"}));
    EXPECT_TRUE(result->withFraction);
    const auto lines = steps();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Your Input | 0.5 + 2");
    EXPECT_EQ(lines[1], "Expand | 0.5 = \\frac{0.5 \\cdot 10}{1 \\cdot 10} = \\frac{5}{10}");
    // The beginning alone is compared, which leaves the wording of the rest of the cancel step
    // free.
    EXPECT_TRUE(lines[2].starts_with("Cancel | \\frac{5}{10}= ")) << lines[2];
    EXPECT_EQ(lines[3], "Modified Input | \\frac{1}{2} + 2");
}

// A decimal inside a typed fraction is expanded in any case: 1.5/2 becomes 15/20 and, cancelled by
// 5, 3/4.
TEST_F(InputPipelineTest, DecimalFractionIsExpandedEvenWithoutTheFlags) {
    auto arguments = formula({"1.5/2"}, "%0");
    arguments.isAllFractionIfOccuredOnce = false;
    const auto result = manager.parseInputs(arguments);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(described(result->inputs), Texts{"3 / 4"});
    const auto lines = steps();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Your Input | \\frac{1.5}{2}");
    EXPECT_EQ(lines[1],
              "Expand | \\frac{1.5}{2} = \\frac{1.5 \\cdot 10}{2 \\cdot 10} = \\frac{15}{20}");
    EXPECT_TRUE(lines[2].starts_with("Cancel | \\frac{15}{20}= ")) << lines[2];
    EXPECT_EQ(lines[3], "Modified Input | \\frac{3}{4}");
}

// The values need more than six significant digits, so any shortened formatting on the way would
// show. 1234567.5 becomes 12345675/10 and then, cancelled by 5, 2469135/2. The other two share no
// divisor with 10000000 and stay over it.
TEST_F(InputPipelineTest, NoDigitsAreCutWhenDecimalsAreExpanded) {
    auto arguments = formula({"0.1234567", "1234567.5", "-2.0000001"}, "%0");
    arguments.isDecimalEliminationForced = true;
    const auto result = manager.parseInputs(arguments);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(described(result->inputs),
              (Texts{"1234567 / 10000000", "2469135 / 2", "-20000001 / 10000000"}));
}

// Expanding 0.12345678901234567 would need the numerator 12345678901234567, which is above 2^53
// (9007199254740992) and so may not be exact in a double. The number is therefore kept as a
// decimal even though elimination is forced.
TEST_F(InputPipelineTest, TooManyDigitsToStayExactAreLeftAsTyped) {
    auto arguments = formula({"0.12345678901234567", "3"}, "%0");
    arguments.isDecimalEliminationForced = true;
    const auto result = manager.parseInputs(arguments);
    ASSERT_TRUE(result.hasValue());
    // The typed text ends in 67, but the nearest double has ...66 as its shortest text.
    EXPECT_EQ(describe(*(result->inputs)[0]), "0.12345678901234566 / 1");
    EXPECT_FALSE(manager.isAnyNumberChanged());
    // The double's shortest digits (1234567.123456789) would expand within 2^53, but they are
    // not the typed ones.
    auto lost = formula({"1234567.123456789012"}, "%0");
    // The shortened digits would give 1234567123456789, which is below 2^53, whereas the typed
    // digits give 1234567123456789012, far above it. The decision has to rest on the typed text.
    lost.isDecimalEliminationForced = true;
    ASSERT_TRUE(manager.parseInputs(lost).hasValue());
    EXPECT_FALSE(manager.isAnyNumberChanged());
}

// The first step shows the denominator as typed. Moving the sign counts as a change, so a Modified
// Input step follows, although 3 and 4 have nothing to cancel and no Cancel step appears.
TEST_F(InputPipelineTest, NegativeDenominatorMovesItsSignToTheNumerator) {
    const auto result = manager.parseInputs(formula({"3/-4"}, "x = %0"));
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(described(result->inputs), Texts{"-3 / 4"});
    EXPECT_EQ(steps(),
              (Texts{"Your Input | x = \\frac{3}{-4}", "Modified Input | x = -\\frac{3}{4}"}));
}

// Turning the input steps off drops both the Your Input and the Modified Input line; the steps
// that explain the expansion and the cancelling remain.
TEST_F(InputPipelineTest, WithoutInputStepsOnlyTheChangesAreWritten) {
    auto arguments = formula({"1.5/2"}, "%0");
    arguments.showInputSteps = false;
    const auto result = manager.parseInputs(arguments);
    ASSERT_TRUE(result.hasValue());
    const auto lines = steps();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("Expand | ")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("Cancel | ")) << lines[1];
}

// The slash in the first field switches the whole input to fractions, so 0.25 becomes 25/100 and
// then 1/4 without being forced. The empty brackets are not counted as filled, hence the minimum
// of 2.
TEST_F(InputPipelineTest, OneSlashTurnsEveryDecimalIntoAFraction) {
    auto arguments = formula({"1/2", "0.25", "()"}, "%0, %1, %2");
    arguments.minimumFilled = 2;
    const auto result = manager.parseInputs(arguments);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(described(result->inputs), (Texts{"1 / 2", "1 / 4", "none / 1"}));
    // The flag has to reach the math object as well, since later operations choose their way of
    // writing by it.
    EXPECT_TRUE(math.withFraction());
    EXPECT_TRUE(manager.isWithFraction());
}

// The math object outlives a call, so the second input, which has no slash, must switch the mode
// off again.
TEST_F(InputPipelineTest, FractionModeOfAnEarlierCalculationIsReset) {
    ASSERT_TRUE(manager.parseInputs(formula({"1/2"}, "%0")).hasValue());
    ASSERT_TRUE(math.withFraction());
    const auto result = manager.parseInputs(formula({"2"}, "%0"));
    ASSERT_TRUE(result.hasValue());
    EXPECT_FALSE(math.withFraction());
    EXPECT_FALSE(result->withFraction);
}

TEST_F(InputPipelineTest, PlaceholdersBeyondNineAreFilledWhole) {
    Texts texts;
    std::string line;
    for (int i = 0; i < 12; ++i) {
        texts.push_back(std::to_string(i + 100));
        line += "%" + std::to_string(i) + ";";
    }
    // There are 12 texts, so index 12 does not exist: "%12" is read as %1 followed by a 2, giving
    // 101 and 2, or "1012". "%01" is %0 followed by a 1, giving "1001". In contrast, "%10" and
    // "%11" must be taken whole.
    line += "%12 %01";
    ASSERT_TRUE(manager.parseInputs(formula(texts, line)).hasValue());
    EXPECT_EQ(steps(), Texts{"Your Input | 100;101;102;103;104;105;106;107;108;109;110;111;"
                             "1012 1001"});
}

// In this mode each field has its own line, so %0 stands for that line's own field. The expansion
// is appended to the input line instead of becoming a step, while cancelling still gets one: 2.5/2
// becomes 25/20 and then 5/4. A symbol supplies the LaTeX name and the unit; "nope" has no symbol
// and is therefore shown without a unit.
TEST_F(InputPipelineTest, VariablesModeWritesOneLinePerFieldWithItsUnit) {
    const auto symbols = KivoFormulaSymbol::read(resources, "s_good");
    ASSERT_TRUE(symbols.hasValue());
    catalogues.symbols = *symbols;
    catalogues.lengthUnit = units.units[1]; // cm
    ParseInputsArguments arguments;
    arguments.texts = {"2.5/2", "3", "1"};
    arguments.ids = {"r", "h_a", "nope"};
    arguments.inputFormat = {"r = %0", "h_a = %0", "nope = %0"};
    arguments.showInputSteps = true;
    arguments.formatMode = FormatMode::variables;
    arguments.subcategory = "Geometry";
    arguments.topic = "Circular Cone";
    const auto result = manager.parseInputs(arguments);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(described(result->inputs), (Texts{"5 / 4", "3 / 1", "1 / 1"}));
    const auto lines = steps();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Your Input | r = \\frac{2.5}{2}\\,\\mathrm{cm} = "
                        "\\frac{2.5 \\cdot 10}{2 \\cdot 10} = \\frac{25}{20}\\,\\mathrm{cm}");
    EXPECT_EQ(lines[1], " | h_{a} = 3\\,\\mathrm{cm}\n");
    EXPECT_EQ(lines[2], " | nope = 1\n") << "a line without symbol keeps its text";
    EXPECT_TRUE(lines[3].starts_with("Cancel | \\frac{25}{20}= ")) << lines[3];
    // An entry is kept for the id without a symbol too, so that symbols and fields share their
    // index.
    ASSERT_EQ(manager.inputSymbols().size(), 3u);
    EXPECT_EQ(manager.inputSymbols()[1].latex, "h_{a}");
}

// The appended value takes its unit from the symbol passed in, here m^{2}, not from the line. The
// line break at the end of the old text is dropped, or the addition would land behind it. The
// third step has the prefix in a messageString, which does not count as an input line.
TEST_F(InputPipelineTest, AppendValueToInputLinesTouchesOnlyLinesWithThePrefix) {
    const SolutionSteps before = {
        {{"title", "Your Input"}, {"latexString", "r = 2\\,\\mathrm{m}\n"}},
        {{"title", ""}, {"latexString", "h = 3\\,\\mathrm{m}\n"}},
        {{"title", "Note"}, {"messageString", "r = text"}},
    };
    Symbol radius;
    radius.unit = "m^{2}";
    const auto after = appendValueToInputLines(before, "r = ", "x", radius, catalogues);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].at("latexString"), "r = 2\\,\\mathrm{m} = x\\,\\mathrm{m}^{2}");
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]);
}

TEST(ParseDigits, ReadsTextsWithoutIdentifiers) {
    // No texts is valid input and gives an empty list, as opposed to the nullopt for a text that
    // cannot be parsed.
    EXPECT_EQ(parseDigits({}, true)->size(), 0u);
    // One bad text rejects the whole list, even though "1" alone would parse.
    EXPECT_FALSE(parseDigits({"1", "3/4/5"}, true).has_value());
    EXPECT_FALSE(parseDigits({"x/0"}, true).has_value());
    const auto digits = parseDigits({"(2)", "", "1/3"}, true);
    ASSERT_TRUE(digits.has_value());
    ASSERT_EQ(digits->size(), 3u);
    EXPECT_EQ(describe(*(*digits)[0]), "2 / 1");
    // An empty text stays in the list without a numerator, so positions still match the texts
    // passed in.
    EXPECT_EQ(describe(*(*digits)[1]), "none / 1");
    EXPECT_EQ(describe(*(*digits)[2]), "1 / 3");
}

// Results are looked up by identifier here, so an empty field can be left out without shifting
// others. An empty text, a missing one and bare brackets are treated alike.
TEST(ParseFieldDigits, SortsByIdentifierAndLeavesEmptyFieldsOut) {
    const auto digits =
        parseFieldDigits({{"b", "1/2"}, {"a", "3"}, {"c", ""}, {"d", std::nullopt}, {"e", "()"}});
    ASSERT_TRUE(digits.has_value());
    ASSERT_EQ(digits->size(), 2u);
    EXPECT_EQ(describe(*digits->at("a")), "3 / 1");
    EXPECT_EQ(describe(*digits->at("b")), "1 / 2");
    // A zero denominator is an error for the whole set, not a field to leave out.
    EXPECT_FALSE(parseFieldDigits({{"a", "1/0"}}).has_value());
    EXPECT_EQ(parseFieldDigits({})->size(), 0u);
}

} // namespace
} // namespace quarvel
