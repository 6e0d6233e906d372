/*
 * Checks the model that solves a^2 + b^2 = c^2 for whichever side is left empty, along with the
 * worked solution it writes. Each test passes three texts through run(), which builds a fresh
 * context and model, calculates, and copies the outcome into a plain result. Successful runs are
 * compared as step transcripts or by the sides and mode the model kept; refused runs by error key
 * and by the tag of the field at fault. The context outlives the call, so a test can also look at
 * the output the model wrote to.
 */
#include "calculators/plane_geometry/KivoPythagoras.h"

#include "../CalculatorModelFixture.h"
#include "core/CalculationContext.h"

#include <array>
#include <string>
#include <vector>

namespace quarvel::testsupport {
namespace {

// The tags differ from each other, so a tag in an error points to exactly one side.
constexpr std::int64_t kATag = 11;
constexpr std::int64_t kBTag = 12;
constexpr std::int64_t kCTag = 13;

// A calculation as the tests read it: the refusal with the tag of its field, or the steps, and
// the sides and mode the model kept.
struct PythagorasResult {
    // run() fills either the error key or the solution steps, never both. The tag can be missing
    // even when there is an error.
    std::optional<std::string> errorKey;
    std::optional<std::int64_t> errorTag;
    std::optional<SolutionSteps> solutionSteps;
    // The sides are copied on refusal as well, so they mean something only next to the error key.
    // A side left empty stays a default Fraction.
    Fraction a;
    Fraction b;
    Fraction c;
    bool withFraction = false;
};

class KivoPythagorasTest : public CalculatorModelTest {
protected:
    PythagorasResult run(const std::array<std::string, 3>& texts) {
        // An empty text becomes nullopt, which is how the model is told that a side is the one to
        // find.
        auto text = [](const std::string& t) {
            return t.empty() ? std::nullopt : std::optional<std::string>(t);
        };
        // Replaces the context of the previous run, so steps from an earlier case cannot leak into
        // this one. It has to exist before the model, which is constructed on its output.
        context.emplace();
        KivoPythagoras model(context->output);
        const auto result =
            model.calculate(text(texts[0]), kATag, text(texts[1]), kBTag, text(texts[2]), kCTag);
        // Copied after calculate(), because the model is local to this call and the sides reflect
        // what the calculation did to the input, such as expanding 0.5/2 to 5/20.
        PythagorasResult read{std::nullopt, std::nullopt, std::nullopt,        model.a(),
                              model.b(),    model.c(),    model.withFraction()};
        if (result) {
            read.solutionSteps = result.value().steps;
        } else {
            read.errorKey = std::string(result.error().identifier());
            // Errors about the input as a whole carry no tag, so front() is reached only when
            // there is one. Further tags are dropped.
            const auto tags = result.error().tags();
            read.errorTag = tags.empty() ? std::nullopt : std::optional<std::int64_t>(tags.front());
        }
        return read;
    }
    // Names the input in failure messages, since many cases share one loop.
    static std::string describe(const std::array<std::string, 3>& texts) {
        return "a '" + texts[0] + "', b '" + texts[1] + "', c '" + texts[2] + "'";
    }

    // The context of the last run.
    std::optional<CalculationContext> context;
};

// The transcript is the entire solution, so a change in wording, spacing or step numbering breaks
// the case.
struct SolutionCase {
    std::array<std::string, 3> texts;
    std::string transcript;
};

// Covers the two routes. For the hypotenuse the squares are added: 1/2 and 3/4 give 1/4 + 9/16 =
// 16/64 + 36/64 = 52/64 = 0.8125, with root 0.9013878189. For a leg the other square is
// subtracted: 2/3 and 1/3 give 4/9 - 1/9 = 3/9, with no common-denominator step because the
// denominators already match.
TEST_F(KivoPythagorasTest, SolutionsStepByStep) {
    // The relation sign follows exactness. 52/64 is exactly 0.8125, so "=" holds until the root is
    // taken, while 100.84/9 has to be rounded, so the approximate sign starts one step earlier. A
    // decimal inside a fraction is expanded first: 0.5/2 times 10/10 becomes 5/20, which is not
    // reduced, and this adds two steps before the theorem.
    const std::vector<SolutionCase> cases{
        {{"3", "4", ""},
         "Your Input: a = 3 \\quad b = 4 \\quad c =  ? \n"
         "Step 1    Pythagoras' theorem: a^2 + b^2 = c^2 \\quad | \\sqrt{...}\n"
         "Step 2    Extract a root: \\sqrt{a^2 + b^2} = \\sqrt{c^2} \n"
         "Step 3    : \\sqrt{a^2 + b^2} = c \n"
         "Step 4    Insert: \\sqrt{3^2 + 4^2} = c\n"
         "Step 5    Square: \\sqrt{3^2 + 4^2} = \\sqrt{9 + 16} = c\n"
         "Step 6    Addition: \\sqrt{{9} + {16}} = \\sqrt{{25}} = c\n"
         "Step 7    Extract a root: \\sqrt{25} = 5 = c\n"
         "Result: 5 = c \n"},
        {{"", "4", "5"},
         "Your Input: a =  ?  \\quad b = 4 \\quad c = 5\n"
         "Step 1    Pythagoras' theorem: a^2 + b^2 = c^2 \\quad | - b^2\n"
         "Step 2    Subtraction: a^2 = c^2 - b^2 \\quad | \\sqrt{...}\n"
         "Step 3    Extract a root: \\sqrt{a^2} = \\sqrt{c^2 - b^2}\n"
         "Step 4    : a = \\sqrt{c^2 - b^2}\n"
         "Step 5    Insert: a = \\sqrt{{5}^2 - {4}^2}\n"
         "Step 6    Square: a = \\sqrt{{5}^2 - {4}^2} = \\sqrt{{25} - {16}}\n"
         "Step 7    Subtraction: a = \\sqrt{{25} - {16}} = \\sqrt{{9}}\n"
         "Step 8    Extract a root: a = \\sqrt{{9}} = 3\n"
         "Step 9    Result: a = 3\n"},
        {{"5", "", "5"},
         "Your Input: a = 5 \\quad b =  ?  \\quad c = 5\n"
         "Step 1    Pythagoras' theorem: a^2 + b^2 = c^2 \\quad | - a^2\n"
         "Step 2    Subtraction: b^2 = c^2 - a^2 \\quad | \\sqrt{...}\n"
         "Step 3    Extract a root: \\sqrt{b^2} = \\sqrt{c^2 - a^2}\n"
         "Step 4    : b = \\sqrt{c^2 - a^2}\n"
         "Step 5    Insert: b = \\sqrt{{5}^2 - {5}^2}\n"
         "Step 6    Square: b = \\sqrt{{5}^2 - {5}^2} = \\sqrt{{25} - {25}}\n"
         "Step 7    Subtraction: b = \\sqrt{{25} - {25}} = \\sqrt{{0}}\n"
         "Step 8    Extract a root: b = \\sqrt{{0}} = 0\n"
         "Step 9    Result: b = 0\n"},
        // The plain product 4 * 16 as common denominator; the root is not exact.
        {{"1/2", "3/4", ""},
         "Your Input: a = \\frac{1}{2} \\quad b = \\frac{3}{4} \\quad c =  ? \n"
         "Step 1    Pythagoras' theorem: a^2 + b^2 = c^2 \\quad | \\sqrt{...}\n"
         "Step 2    Extract a root: \\sqrt{a^2 + b^2} = \\sqrt{c^2} \n"
         "Step 3    : \\sqrt{a^2 + b^2} = c \n"
         "Step 4    Insert: \\sqrt{\\left(\\frac{1}{2}\\right)^2 + "
         "\\left(\\frac{3}{4}\\right)^2} = c\n"
         "Step 5    Square: \\sqrt{\\left(\\frac{1}{2}\\right)^2 + "
         "\\left(\\frac{3}{4}\\right)^2} = \\sqrt{\\frac{1}{4} + \\frac{9}{16}} = c\n"
         "Step 6    Bring to a common denominator: \\sqrt{\\frac{1}{4} + \\frac{9}{16}} = "
         "\\sqrt{\\frac{1 \\cdot 16}{4  \\cdot 16} + \\frac{9 \\cdot 4}{16  \\cdot 4}} = c\n"
         "Step 7    : \\sqrt{\\frac{1 \\cdot 16}{4  \\cdot 16} + \\frac{9 \\cdot 4}{16  \\cdot 4}} "
         "= \\sqrt{\\frac{16}{64} + \\frac{36}{64}} = c\n"
         "Step 8    Addition: \\sqrt{\\frac{16}{64} + \\frac{36}{64}} = \\sqrt{\\frac{52}{64}} = "
         "c\n"
         "Step 9    Calculate: \\sqrt{\\frac{52}{64}} = \\sqrt{{0.8125}} = c\n"
         "Step 10    Extract a root: \\sqrt{{0.8125}} \\approx 0.9013878189 \\approx c\n"
         "Result: 0.9013878189 \\approx c \n"},
        {{"0.5/2", "3", ""},
         "Your Input: a = \\frac{0.5}{2} \\quad b = 3 \\quad c =  ? \n"
         "Step 1    Expand: a = \\frac{0.5 \\cdot 10}{2 \\cdot 10} \\quad b = 3 \\quad c =  ? \n"
         "Step 2    Modified Input: a = \\frac{5}{20} \\quad b = 3 \\quad c =  ? \n"
         "Step 3    Pythagoras' theorem: a^2 + b^2 = c^2 \\quad | \\sqrt{...}\n"
         "Step 4    Extract a root: \\sqrt{a^2 + b^2} = \\sqrt{c^2} \n"
         "Step 5    : \\sqrt{a^2 + b^2} = c \n"
         "Step 6    Insert: \\sqrt{\\left(\\frac{5}{20}\\right)^2 + {3}^2} = c\n"
         "Step 7    Square: \\sqrt{\\left(\\frac{5}{20}\\right)^2 + {3}^2} = "
         "\\sqrt{\\frac{25}{400} + {9}} = c\n"
         "Step 8    Bring to a common denominator: \\sqrt{\\frac{25}{400} + \\frac{9}{1}} = "
         "\\sqrt{\\frac{25 \\cdot 1}{400  \\cdot 1} + \\frac{9 \\cdot 400}{1  \\cdot 400}} = c\n"
         "Step 9    : \\sqrt{\\frac{25 \\cdot 1}{400  \\cdot 1} + \\frac{9 \\cdot 400}{1  \\cdot "
         "400}} = \\sqrt{\\frac{25}{400} + \\frac{3600}{400}} = c\n"
         "Step 10    Addition: \\sqrt{\\frac{25}{400} + \\frac{3600}{400}} = "
         "\\sqrt{\\frac{3625}{400}} = c\n"
         "Step 11    Calculate: \\sqrt{\\frac{3625}{400}} = \\sqrt{{9.0625}} = c\n"
         "Step 12    Extract a root: \\sqrt{{9.0625}} \\approx 3.0103986447 \\approx c\n"
         "Result: 3.0103986447 \\approx c \n"},
        {{"1", "1", ""},
         "Your Input: a = 1 \\quad b = 1 \\quad c =  ? \n"
         "Step 1    Pythagoras' theorem: a^2 + b^2 = c^2 \\quad | \\sqrt{...}\n"
         "Step 2    Extract a root: \\sqrt{a^2 + b^2} = \\sqrt{c^2} \n"
         "Step 3    : \\sqrt{a^2 + b^2} = c \n"
         "Step 4    Insert: \\sqrt{1^2 + 1^2} = c\n"
         "Step 5    Square: \\sqrt{1^2 + 1^2} = \\sqrt{1 + 1} = c\n"
         "Step 6    Addition: \\sqrt{{1} + {1}} = \\sqrt{{2}} = c\n"
         "Step 7    Extract a root: \\sqrt{2} \\approx 1.4142135624 \\approx c\n"
         "Result: 1.4142135624 \\approx c \n"},
        // A leg from fractions whose quotient is not exact.
        {{"", "1/3", "2/3"},
         "Your Input: a =  ?  \\quad b = \\frac{1}{3} \\quad c = \\frac{2}{3}\n"
         "Step 1    Pythagoras' theorem: a^2 + b^2 = c^2 \\quad | - b^2\n"
         "Step 2    Subtraction: a^2 = c^2 - b^2 \\quad | \\sqrt{...}\n"
         "Step 3    Extract a root: \\sqrt{a^2} = \\sqrt{c^2 - b^2}\n"
         "Step 4    : a = \\sqrt{c^2 - b^2}\n"
         "Step 5    Insert: a = \\sqrt{\\left(\\frac{2}{3}\\right)^2 - "
         "\\left(\\frac{1}{3}\\right)^2}\n"
         "Step 6    Square: a = \\sqrt{\\left(\\frac{2}{3}\\right)^2 - "
         "\\left(\\frac{1}{3}\\right)^2} = \\sqrt{ \\frac{4}{9} - \\frac{1}{9}}\n"
         "Step 7    Subtraction: a = \\sqrt{\\frac{4}{9} - \\frac{1}{9}} = \\sqrt{\\frac{3}{9}}\n"
         "Step 8    Calculate: a = \\sqrt{ \\frac{3}{9} } \\approx \\sqrt{{0.3333333333}}\n"
         "Step 9    Extract a root: a \\approx \\sqrt{{0.3333333333}} \\approx 0.5773502692\n"
         "Step 10    Result: a \\approx 0.5773502692\n"},
        // Products keep every digit they have, without binary noise.
        {{"2.4", "7/3", ""},
         "Your Input: a = 2.4 \\quad b = \\frac{7}{3} \\quad c =  ? \n"
         "Step 1    Pythagoras' theorem: a^2 + b^2 = c^2 \\quad | \\sqrt{...}\n"
         "Step 2    Extract a root: \\sqrt{a^2 + b^2} = \\sqrt{c^2} \n"
         "Step 3    : \\sqrt{a^2 + b^2} = c \n"
         "Step 4    Insert: \\sqrt{{2.4}^2 + \\left(\\frac{7}{3}\\right)^2} = c\n"
         "Step 5    Square: \\sqrt{{2.4}^2 + \\left(\\frac{7}{3}\\right)^2} = "
         "\\sqrt{{5.76} + \\frac{49}{9}} = c\n"
         "Step 6    Bring to a common denominator: \\sqrt{\\frac{5.76}{1} + \\frac{49}{9}} = "
         "\\sqrt{\\frac{5.76 \\cdot 9}{1  \\cdot 9} + \\frac{49 \\cdot 1}{9  \\cdot 1}} = c\n"
         "Step 7    : \\sqrt{\\frac{5.76 \\cdot 9}{1  \\cdot 9} + \\frac{49 \\cdot 1}{9  \\cdot "
         "1}} "
         "= \\sqrt{\\frac{51.84}{9} + \\frac{49}{9}} = c\n"
         "Step 8    Addition: \\sqrt{\\frac{51.84}{9} + \\frac{49}{9}} = "
         "\\sqrt{\\frac{100.84}{9}} = c\n"
         "Step 9    Calculate: \\sqrt{\\frac{100.84}{9}} \\approx \\sqrt{{11.2044444444}} \\approx c\n"
         "Step 10    Extract a root: \\sqrt{{11.2044444444}} \\approx 3.3473040562 \\approx c\n"
         "Result: 3.3473040562 \\approx c \n"},
    };
    for (const auto& c : cases) {
        const auto result = run(c.texts);
        // The message is evaluated only when the check fails, and then the key is set, so
        // dereferencing it here does not touch an empty optional.
        EXPECT_FALSE(result.errorKey) << describe(c.texts) << ": " << *result.errorKey;
        EXPECT_EQ(stepTranscript(result.solutionSteps, 0), c.transcript) << describe(c.texts);
    }
}

// For cases where a single line of the solution matters and the rest would be noise.
struct ValueCase {
    std::array<std::string, 3> texts;
    std::string expectedStep; // one step, "title: latex"
};

// Guards against shortened or noisy numbers. 1234567 squared is 1524155677489, well below 2^53, so
// a double holds it exactly and every digit must appear. A zero numerator collapses to a plain 0,
// and a tiny denominator is written as a power of ten.
TEST_F(KivoPythagorasTest, NumbersAreWrittenInFull) {
    const std::vector<ValueCase> cases{
        // Seven digits stay seven digits; so does the square, a whole number a double holds.
        {{"1234567", "1", ""},
         "Step 5    Square: \\sqrt{1234567^2 + 1^2} = \\sqrt{1524155677489 + 1} = c"},
        {{"1234.5678", "1", ""}, "Step 4    Insert: \\sqrt{1234.5678^2 + 1^2} = c"},
        {{"0/7", "4", ""}, "Your Input: a = 0 \\quad b = 4 \\quad c =  ? "},
        {{"1/1e-40", "1", ""},
         "Your Input: a = \\frac{1}{{1 \\cdot 10^{-40}}} \\quad b = 1 \\quad c =  ? "},
    };
    for (const auto& c : cases) {
        const auto transcript = stepTranscript(run(c.texts).solutionSteps, 0);
        // The added line break ties the match to the end of a line, so a step with extra text
        // after the expected part does not pass.
        EXPECT_NE(transcript.find(c.expectedStep + "\n"), std::string::npos)
            << describe(c.texts) << "\n"
            << transcript;
    }
}

// Pins what the model keeps after a run: the sides as calculated with, unreduced, and whether the
// solution used fractions.
TEST_F(KivoPythagorasTest, ResultRecordsTheSidesAndTheMode) {
    auto result = run({"3/1", "4", ""});
    EXPECT_FALSE(result.withFraction); // only denominators of 1: decimal solution
    EXPECT_EQ(result.a, (Fraction{3.0, 1.0}));
    // c is the side sought, and its value of 5 is not written back into the model's sides.
    EXPECT_EQ(result.c, Fraction{});

    result = run({"0.5/2", "3", ""});
    EXPECT_TRUE(result.withFraction);
    // The expanded form is kept, neither the typed 0.5/2 nor the reduced 1/4.
    EXPECT_EQ(result.a, (Fraction{5.0, 20.0}));

    result = run({"-2/-4", "", "3"}); // unreduced, the negative denominator as typed
    // Two minus signs make a positive length of 0.5, so the input is accepted and both signs
    // survive.
    EXPECT_EQ(result.a, (Fraction{-2.0, -4.0}));
    EXPECT_EQ(result.b, Fraction{});

    // A tiny denominator is read in every field alike.
    for (const auto& texts : std::vector<std::array<std::string, 3>>{
             {"1/1e-40", "1", ""}, {"1", "1/1e-40", ""}, {"", "1", "1/1e-40"}}) {
        // 1/1e-40 stands for 1e40, whose square of 1e80 still fits a double. The three inputs put
        // it in a, b and c in turn, and only acceptance is checked.
        EXPECT_FALSE(run(texts).errorKey) << describe(texts);
    }
}

// An empty tag means the error concerns the input as a whole, such as too few or too many values.
struct ErrorCase {
    std::array<std::string, 3> texts;
    std::string errorKey;
    std::optional<std::int64_t> errorTag;
};

// The order decides which field is blamed when several are wrong. After the "/" count, a is read
// before b, so "x" in a wins over 1/0 in b. Number reading is stricter than strtod, which would
// take "inf", "nan", "0x10" and a leading blank.
TEST_F(KivoPythagorasTest, ErrorsInOrderWithTheirFields) {
    // Size is judged by the square: 1e200 fits a double but 1e400 does not, in a numerator or a
    // denominator. The hypotenuse is too short when the difference is negative, as with 9 - 25 =
    // -16, and c is blamed. Negative sides need their own check because squaring hides the sign:
    // -3 and 4 would still give 5. The sign is that of the whole fraction, so 1/-2 is refused.
    const std::vector<ErrorCase> cases{
        // The "/" count of every field comes before reading any of them.
        {{"x", "4", "1//2"}, "inputParameterError", kCTag},
        {{"3//4", "4", ""}, "inputParameterError", kATag},
        {{"x", "4", ""}, "inputParameterError", kATag},
        {{"3", "inf", ""}, "inputParameterError", kBTag},
        {{"3", "nan", ""}, "inputParameterError", kBTag},
        {{"3", "0x10", ""}, "inputParameterError", kBTag},
        {{"3", " 4", ""}, "inputParameterError", kBTag},
        {{"3", "4 ", ""}, "inputParameterError", kBTag},
        {{"2,5", "4", ""}, "inputParameterError", kATag},
        {{"(3)", "4", ""}, "inputParameterError", kATag},
        {{"3", "1/x", ""}, "inputParameterError", kBTag},
        {{"3", "/", ""}, "inputParameterError", kBTag},
        {{"5/", "4", ""}, "fractionIncomplete", kATag},
        {{"3", "/5", ""}, "fractionIncomplete", kBTag},
        {{"3", "1/0", ""}, "inputZeroInDenominator", kBTag},
        {{"", "4", "3/0"}, "inputZeroInDenominator", kCTag},
        {{"x", "1/0", ""}, "inputParameterError", kATag},
        {{"1e200", "4", ""}, "valuesToBig", kATag},
        {{"3", "1e400", ""}, "valuesToBig", kBTag},
        {{"3", "1/1e200", ""}, "valuesToBig", kBTag},
        // Expanding the tiny denominator makes the numerator too big to square.
        {{"", "3", "1/1e-200"}, "valuesToBig", kCTag},
        {{"3", "4", "5"}, "nothingToCalculate", std::nullopt},
        {{"3", "", ""}, "notEnoughInputValues", std::nullopt},
        {{"", "", ""}, "notEnoughInputValues", std::nullopt},
        {{"", "5", "3"}, "hypotenuseTooShort", kCTag},
        {{"5/2", "", "2"}, "hypotenuseTooShort", kCTag},
        // Sides are lengths.
        {{"-3", "4", ""}, "mustNotBeNegative", kATag},
        {{"", "-4", "5"}, "mustNotBeNegative", kBTag},
        {{"3", "", "-5"}, "mustNotBeNegative", kCTag},
        {{"3", "-1/2", ""}, "mustNotBeNegative", kBTag},
        {{"3", "1/-2", ""}, "mustNotBeNegative", kBTag},
    };
    for (const auto& c : cases) {
        const auto result = run(c.texts);
        // "none" stands for a run that succeeded, so an unexpected success shows up as a readable
        // mismatch.
        EXPECT_EQ(result.errorKey.value_or("none"), c.errorKey) << describe(c.texts);
        // Comparing optionals means that an error expected without a tag fails if one is reported.
        EXPECT_EQ(result.errorTag, c.errorTag) << describe(c.texts);
        EXPECT_FALSE(result.solutionSteps) << describe(c.texts);
        // Looks past the returned result at the output itself: a refused calculation must leave no
        // half-written steps there.
        EXPECT_TRUE(context->output.solutionSteps.empty()) << describe(c.texts);
    }
}

// The boundary next to hypotenuseTooShort: 25 - 25 = 0 is still accepted, here with a as the side
// sought.
TEST_F(KivoPythagorasTest, EqualSquaresGiveZero) {
    const auto result = run({"", "5", "5"});
    // Stops the test on an error, because the steps dereferenced below exist only after a success.
    ASSERT_FALSE(result.errorKey);
    EXPECT_EQ(result.solutionSteps->back().at("latexString"), "a = 0");
}

} // namespace
} // namespace quarvel::testsupport
