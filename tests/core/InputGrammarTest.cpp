/*
 * Fixes how typed text becomes Digits and how errors are named. Tables of texts go through
 * parseFieldText and parseSingleInput, and each outcome is turned into one string, either the
 * described Digit or the raw error identifier. Tests of readFieldTexts cover the order of its work
 * over several fields: slashes in all texts are checked first, then the fields are read up to the
 * first bad one. The InputErrors tests take identifiers and their bounds to text and back.
 */
#include "core/InputGrammar.h"

#include "InputTestSupport.h"
#include "core/CalculationContext.h"
#include "core/KivoInputManager.h"

#include <gtest/gtest.h>
#include <set>

namespace quarvel {
namespace {

using testing::describe;

struct GrammarCase {
    std::string text;
    std::string expected; // the Digit described, or the error identifier
};

// Folds success and failure into one string so that a row can expect either. The flag is passed on
// as the choice to read the text as a fraction.
std::string readField(const std::string& text, bool asFraction) {
    auto digit = parseFieldText(text, asFraction);
    return digit ? describe(**digit) : std::string(rawValue(digit.error()));
}

// From 2^53 on a double holds only some whole numbers: a typed number it would change is
// refused, never silently replaced by its neighbour.
TEST(InputGrammar, NumbersBeyondTwoToThe53AreKeptExactlyOrRefused) {
    // 2^53 is 9007199254740992, and the next double is 9007199254740994, so ...993 is refused in a
    // numerator too. Size alone is no reason to refuse: 10^20 is 2^20 times 5^20, and 5^20 =
    // 95367431640625 fits well within 53 bits, so it is exact. 99999999999999999999 would round to
    // that same double and is refused. Zeros after the point change nothing, but ...994.5 would
    // lose its half.
    const GrammarCase cases[] = {
        {"9007199254740992", "9007199254740992 / 1"},
        {"9007199254740993", "valuesToBig"},
        {"-9007199254740993", "valuesToBig"},
        {"9007199254740993/9007199254740991", "valuesToBig"},
        {"9007199254740994.0", "9007199254740994 / 1"},
        {"9007199254740994.5", "valuesToBig"},
        {"1152921504606846976", "1152921504606847000 / 1"}, // 2^60, shortest digits shown
        {"100000000000000000000", "100000000000000000000 / 1"},
        {"99999999999999999999", "valuesToBig"},
        {"00099999999999999999999", "valuesToBig"},
        {"1" + std::string(400, '0'), "valuesToBig"},
        {"12345678.123456789123", "12345678.12345679 / 1"}, // decimals below 2^53 round as ever
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readField(c.text, false), c.expected) << "input: " << c.text;
    }
}

// An empty field is no error at this stage: it has no numerator and the denominator 1. A letter or
// constant without a number gets the factor 1, and -x gets -1. A minus may stand before a letter
// or constant, a plus only before digits.
TEST(InputGrammar, FieldTexts) {
    // The order within a part is number, letter, constant, so 2xπ is read and 2πx is not. e is a
    // constant and never starts an exponent: 2e5 is refused here, though numberValue in the
    // rewrite rules takes 1e3 as 1000. The same goes for 0x10. A zero denominator is reported even
    // when the numerator is a letter, as in x/0. Broken UTF-8 bytes must end in an error too.
    const GrammarCase cases[] = {
        // plain decimals
        {"", "none / 1"},
        {"0", "0 / 1"},
        {"-0", "-0 / 1"},
        {"2.5", "2.5 / 1"},
        {"-3", "-3 / 1"},
        {"+3", "3 / 1"},
        {"5.", "5 / 1"},
        {".5", "0.5 / 1"},
        {"0.1234567891", "0.1234567891 / 1"},
        {"999999999999999", "999999999999999 / 1"},     // 15 digits: read as a whole number
        {"-1234567890123456", "-1234567890123456 / 1"}, // 16 digits: read by strtod
        {"007", "7 / 1"},
        {".", "inputParameterError"},
        {"-", "inputParameterError"},
        {"+", "inputParameterError"},
        {"1.2.3", "inputParameterError"},
        {"2,5", "inputParameterError"},
        {" 2", "inputParameterError"},
        {"2 ", "inputParameterError"},
        {"1 000", "inputParameterError"},
        {"--2", "inputParameterError"},
        {"2^3", "inputParameterError"},
        {std::string(400, '9'), "valuesToBig"}, // beyond every double
        {"\xff", "inputParameterError"},
        {"\xcf", "inputParameterError"},
        {"\xd9\xa1\xd9\xa2", "inputParameterError"}, // Arabic-Indic digits
        // brackets are ignored
        {"()", "none / 1"},
        {"((2))", "2 / 1"},
        {"(-3)/4", "-3 / 4"},
        // fractions
        {"3/4", "3 / 4"},
        {"3/-4", "3 / -4"},
        {"-1.5/2", "-1.5 / 2"},
        {"3/", "fractionIncomplete"},
        {"/4", "fractionIncomplete"},
        {"/", "fractionIncomplete"},
        {"(/)", "fractionIncomplete"},
        {"3/0", "inputZeroInDenominator"},
        {"3/-0", "inputZeroInDenominator"},
        {"3/0.0", "inputZeroInDenominator"},
        {"3/4/5", "inputParameterError"},
        {"x/0", "inputZeroInDenominator"},
        {"3/x", "3 / 1x"},
        // constants
        {"π", "1π / 1"},
        {"-π", "-1π / 1"},
        {"2.5π", "2.5π / 1"},
        {"π/2", "1π / 2"},
        {"2/π", "2 / 1π"},
        {"+π", "inputParameterError"},
        {"ππ", "toManyNaturalConstantsInSubstring"},
        {"πe", "toManyNaturalConstantsInSubstring"},
        {"π2", "naturalConstantInWrongPositionOfSubstring"},
        {"2π3", "naturalConstantInWrongPositionOfSubstring"},
        {"e", "1e / 1"},
        {"-e", "-1e / 1"},
        {"2e5", "naturalConstantInWrongPositionOfSubstring"},
        {"1e-5", "naturalConstantInWrongPositionOfSubstring"},
        {".π", "inputParameterError"},
        // letters
        {"x", "1x / 1"},
        {"-x", "-1x / 1"},
        {"3x", "3x / 1"},
        {"0.5y", "0.5y / 1"},
        {"ä", "1ä / 1"},
        {"x3", "naturalConstantInWrongPositionOfSubstring"},
        {"xy", "toManyVariablesInSubstring"},
        {"inf", "toManyVariablesInSubstring"},
        {"0x10", "naturalConstantInWrongPositionOfSubstring"},
        {"3x/4y", "3x / 4y"},
        {"x^2", "naturalConstantInWrongPositionOfSubstring"},
        // letter and constant together: the constant comes last
        {"xπ", "1xπ / 1"},
        {"-xπ", "-1xπ / 1"},
        {"2xπ", "2xπ / 1"},
        {"2πx", "naturalConstantInWrongPositionOfSubstring"},
        {"xe", "1xe / 1"},
        {"ex", "naturalConstantInWrongPositionOfSubstring"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readField(c.text, false), c.expected) << "text \"" << c.text << "\"";
    }
}

// Reading as a fraction changes nothing for a text without a slash: it still stands over 1, and an
// empty one still has no numerator. Errors within a part keep their own identifier.
TEST(InputGrammar, FieldTextsReadAsFractions) {
    const GrammarCase cases[] = {
        {"5", "5 / 1"},
        {"", "none / 1"},
        {"()", "none / 1"},
        {"x", "1x / 1"},
        {"-π", "-1π / 1"},
        {"1/2", "1 / 2"},
        {"xy", "toManyVariablesInSubstring"},
        {"a/", "fractionIncomplete"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readField(c.text, true), c.expected) << "text \"" << c.text << "\"";
    }
}

TEST(InputGrammar, SecondSlashStopsTheStageBeforeAnyFieldIsRead) {
    std::vector<DigitPtr> digits;
    int fractions = 0;
    // "xy" is faulty as well and comes first, yet field 1 is reported, because the slashes of the
    // texts are checked before a field is read. The callback runs once, for "3/4/5"; "1/2" is not
    // reached, and no Digit has been added.
    const auto failure = readFieldTexts({"xy", "3/4/5", "1/2"}, true, digits, [&] { ++fractions; });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->error, InputError::inputParameterError);
    EXPECT_EQ(failure->field, 1u);
    EXPECT_EQ(fractions, 1) << "flags come from the texts up to the one at fault";
    EXPECT_TRUE(digits.empty());
}

TEST(InputGrammar, FirstBadFieldEndsTheStageWithTheDigitsBeforeIt) {
    std::vector<DigitPtr> digits;
    int fractions = 0;
    // The slash check passes here and calls back once for "1/2", although reading then stops at
    // "xy" before that field. What was read earlier stays in digits, so a caller that sees a
    // failure can still find "2" there.
    const auto failure = readFieldTexts({"2", "xy", "1/2"}, true, digits, [&] { ++fractions; });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->error, InputError::toManyVariablesInSubstring);
    EXPECT_EQ(failure->field, 1u);
    EXPECT_EQ(fractions, 1);
    // ASSERT, because the next line takes the first element.
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_EQ(describe(*digits[0]), "2 / 1");
}

TEST(InputGrammar, OneSlashMakesEveryFieldAFractionOnlyWhenAsked) {
    for (const bool allFraction : {true, false}) {
        std::vector<DigitPtr> digits;
        // The returned optional holds a failure, so an empty one means success. An empty callback
        // must be accepted even though "1/2" contains a slash. The described Digits are the same
        // for both values of allFraction.
        ASSERT_FALSE(readFieldTexts({"5", "1/2", "x"}, allFraction, digits, {}));
        ASSERT_EQ(digits.size(), 3u);
        EXPECT_EQ(describe(*digits[0]), "5 / 1");
        EXPECT_EQ(describe(*digits[1]), "1 / 2");
        EXPECT_EQ(describe(*digits[2]), "1x / 1");
    }
}

TEST(InputErrors, RawValuesRoundTripAndAreUnique) {
    std::set<std::string_view> seen;
    for (const auto error : allInputErrors()) {
        const auto raw = rawValue(error);
        // insert reports false in second when the text is already there, so two errors sharing a
        // raw value fail here. Such a pair could not be told apart when read back.
        EXPECT_TRUE(seen.insert(raw).second) << raw;
        EXPECT_EQ(inputErrorFromRawValue(raw), error) << raw;
    }
    // The texts that the string tables and stored data use.
    EXPECT_EQ(rawValue(InputError::toManyNaturalConstantsInSubstring),
              "toManyNaturalConstantsInSubstring");
    EXPECT_EQ(rawValue(InputError::notEnoughInputValues), "notEnoughInputValues");
    EXPECT_EQ(rawValue(InputError::oppositionError), "oppositionError");
    EXPECT_EQ(inputErrorFromRawValue("InputParameterError"), std::nullopt) << "case matters";
    EXPECT_EQ(inputErrorFromRawValue(""), std::nullopt);
}

// A failure can point to a field by tag or by name. Tags keep the order given, 12 before 10, and
// ids writes them as decimal text. The entry "radius" has no tag, so tags skips it while ids
// returns the name.
TEST(InputErrors, FailuresNameTheirFieldsByTagOrIdentifier) {
    const auto tagged = InputFailure::withTags(InputError::symbolRuleError, {12, 10});
    EXPECT_EQ(tagged.identifier(), "symbolRuleError");
    EXPECT_EQ(tagged.tags(), (std::vector<std::int64_t>{12, 10}));
    EXPECT_EQ(tagged.ids(), (std::vector<std::string>{"12", "10"}));
    const InputFailure named{InputError::notEnoughInputValues, {{"radius", std::nullopt}}};
    EXPECT_TRUE(named.tags().empty());
    EXPECT_EQ(named.ids(), std::vector<std::string>{"radius"});
}

TEST(InputErrors, BoundsTravelAsTheRawIdentifierAndBack) {
    // A raw identifier is the case name followed by its bounds, each after a §:
    // "mustBeBiggerThanXAndLessThanY§0§1" is between(0, 1). Names are matched as spelled, Greather
    // included. Whole bounds are written without a decimal point, 200 and not 200.0. An absent
    // failure marks a text that must be refused.
    const struct {
        const char* raw;
        std::optional<InputFailure> failure;
    } cases[] = {
        {"mustBeLessThanX§200", InputFailure::lessThan(200, {})},
        {"mustBeAtMostX§1000", InputFailure::atMost(1000, {})},
        {"mustBeGreatherThanX§0", InputFailure::greaterThan(0, {})},
        {"mustBeBiggerThanXAndLessThanY§0§1", InputFailure::between(0, 1, {})},
        {"mustBeBetweenXAndYInclusive§0§1", InputFailure::betweenInclusive(0, 1, {})},
        {"mustBeLessThanX§0.5", InputFailure::lessThan(0.5, {})},
        {"valuesToBig", InputFailure{InputError::valuesToBig, {}}},
        // A bound too many or too few, or one that is no number, names no failure.
        {"mustBeLessThanX", std::nullopt},
        {"mustBeBiggerThanXAndLessThanY§0", std::nullopt},
        {"valuesToBig§3", std::nullopt},
        {"mustBeLessThanX§x", std::nullopt},
        {"noSuchCase", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.raw);
        // The text carries no fields, so the failure read back has an empty list, as in the
        // expected ones.
        EXPECT_EQ(InputFailure::fromRawIdentifier(row.raw), row.failure);
        if (row.failure) {
            // Checked only where there is a failure to write out again; it must give the very text
            // it was read from.
            EXPECT_EQ(row.failure->rawIdentifier(), row.raw);
        }
    }
}

// The text is optional because an absent field and an empty one are separate inputs, even though
// both end in notEnoughInputValues.
struct SingleCase {
    std::optional<std::string> text;
    bool withFraction;
    std::string expected;
};

TEST(SingleTextParse, TrailingLetterIsTheVariable) {
    // The last letter belongs to the numerator even after a fraction: 3/4x means three quarters of
    // x and gives 3x / 4. The field grammar differs, as it keeps a letter where it was typed and
    // reads 3x/4y as 3x / 4y. Without withFraction a slash is an error, so 3/4 appears with both
    // settings.
    const SingleCase cases[] = {
        {"3x", true, "3x / 1"},
        {"-x", true, "-1x / 1"},
        {"x", true, "1x / 1"},
        {"3/4", true, "3 / 4"},
        {"3/4x", true, "3x / 4"},
        {"-1.5/2y", true, "-1.5y / 2"},
        {"2.5y", false, "2.5y / 1"},
        {"7", false, "7 / 1"},
        {"3/4/5", true, "inputParameterError"},
        {"3/4", false, "inputParameterError"},
        {"3/", true, "fractionIncomplete"},
        {"/4", true, "fractionIncomplete"},
        {"3/0", true, "inputZeroInDenominator"},
        {"3)", true, "inputParameterError"},
        {"3?", false, "inputParameterError"},
        {"abc", false, "inputParameterError"},
        {"-", false, "inputParameterError"},
        {"+x", false, "inputParameterError"},
        {"", false, "notEnoughInputValues"},
        {"()", true, "notEnoughInputValues"},
        {std::nullopt, true, "notEnoughInputValues"},
        {"2π", false, "2π / 1"}, // no constants here: π is the trailing letter
    };
    const CalculationContext context;
    // A reference into context, which therefore has to outlive it.
    const KivoInputManager& manager = context.inputManager;
    for (const auto& c : cases) {
        const auto result = manager.parseSingleInput(c.text, c.withFraction);
        const std::string actual =
            result ? describe(**result) : std::string(rawValue(result.error()));
        EXPECT_EQ(actual, c.expected) << "text \"" << c.text.value_or("<absent>") << "\"";
    }
}

// A variable left over from "3x" would show up in the Digit for "5". The first Digit is described
// after the second call, so a call that reused or changed the earlier object would fail as well.
TEST(SingleTextParse, KeepsNoStateBetweenCalls) {
    const CalculationContext context;
    const KivoInputManager& manager = context.inputManager;
    const auto first = manager.parseSingleInput("3x", false);
    const auto second = manager.parseSingleInput("5", false);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(describe(**second), "5 / 1");
    EXPECT_EQ(describe(**first), "3x / 1");
    // The two results must be separate objects, not one shared Digit.
    EXPECT_NE(first->get(), second->get());
}

} // namespace
} // namespace quarvel
