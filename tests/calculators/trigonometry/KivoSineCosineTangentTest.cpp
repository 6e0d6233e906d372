/*
 * Runs the sine, cosine and tangent analysis on typed texts for a, b, k and x, and checks what it
 * writes, draws and refuses. The fixture's calculate makes a new context and model for each run
 * and keeps both, so a test can still read them beside the result. Step checks turn the result
 * into one transcript and look for chosen lines in their order; lines between them may differ
 * freely. Chart checks read the single chart, and failure checks compare the error with the tag of
 * the field at fault.
 */
#include "calculators/trigonometry/KivoSineCosineTangent.h"

#include "../CalculatorModelFixture.h"
#include "core/CalculationContext.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <numbers>

namespace quarvel {
namespace {

// Texts in the order a, b, k, x; tags 1 to 4.
using Texts = std::array<std::optional<std::string>, 4>;

class SineCosineTangentTest : public testsupport::CalculatorModelTest {
protected:
    // Each calculation on a fresh context, as the frame runs it; the model stays for its values.
    CalculationResult calculate(const Texts& texts, TrigonometricType type) {
        // The model was built from the old context, so it goes first; replacing the context before
        // it would leave the model tied to a destroyed object.
        model.reset();
        context = std::make_unique<CalculationContext>();
        model = std::make_unique<KivoSineCosineTangent>(*context);
        // Tags follow the order of the texts, so a failure on b reports 2 and one on x reports 4.
        return model->calculate(texts[0], 1, texts[1], 2, texts[2], 3, texts[3], 4, type);
    }
    static std::string transcript(const CalculationResult& result) {
        // A failed calculation gives an empty transcript. The search for its first line then fails
        // with a message instead of reading steps that do not exist.
        return result ? stepTranscript(result->steps, 0) : std::string();
    }
    static const TrigonometricChartData& chart(const CalculationResult& result) {
        // Returned when the result has the wrong shape, so that the caller can go on comparing
        // after the recorded failure without following a null pointer.
        static const TrigonometricChartData none;
        if (!result || result->charts.size() != 1 || result->charts[0].size() != 1) {
            ADD_FAILURE() << "not one row of one chart";
            return none;
        }
        // The data is reached through the result, so the caller has to keep the result in a
        // variable for as long as it uses the reference.
        const auto* data = dynamic_cast<const TrigonometricChartData*>(result->charts[0][0].get());
        if (data == nullptr) {
            ADD_FAILURE() << "not a trigonometric chart";
            return none;
        }
        return *data;
    }

    std::unique_ptr<CalculationContext> context;
    std::unique_ptr<KivoSineCosineTangent> model;
};

// Whether the transcript holds the lines in this order.
::testing::AssertionResult holdsInOrder(const std::string& transcript,
                                        const std::vector<std::string>& lines) {
    std::size_t from = 0;
    for (const auto& line : lines) {
        // The added newline pins the end of the line but not its start. Without it ": \\ldots = 0"
        // would already be found in ": \\ldots = 0 \\cdot \\pi", which the cosine case lists as a
        // separate line before it.
        const auto at = transcript.find(line + "\n", from);
        if (at == std::string::npos) {
            return ::testing::AssertionFailure()
                   << "missing after offset " << from << ": " << line << "\nin\n"
                   << transcript;
        }
        // The next search starts at the newline just matched, so a line listed twice, such as the
        // two empty ": " lines, must also occur twice.
        from = at + line.size();
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SineCosineTangentTest, DefaultsWithoutXForEveryFunction) {
    struct Case {
        TrigonometricType type;
        std::vector<std::string> lines;
    };
    // Fields left out count as a = 1, b = 1 and k = 0, and x is shown as a question mark. With
    // these values the sine has its maximum at π/2 and its minimum at 3π/2, the cosine at 0 and π.
    // The tangent has neither, and lists its pole as Step 5 instead.
    const std::vector<Case> cases{
        {TrigonometricType::sin,
         {"Your Input: a = 1 \\quad b = 1 \\quad k = 0 \\quad x =  ? ",
          "Step 1    Domain of definition: D = \\mathbb{R}",
          "Step 2    Range of values: W = [-a; a]", ": W = [-1; 1]",
          "Step 3    Period length: T = \\frac{2\\pi}{\\mid b\\mid}",
          ": T = \\frac{2\\pi}{\\mid 1\\mid}", ": T = 2\\pi",
          "Step 4    Zero: b \\cdot x_{k} = k \\cdot \\pi", ": ", ": ",
          "Insert: x_{0} = \\frac{0}{1} \\cdot \\pi", "Calculate: \\ldots = 0",
          "Step 5    Maximum: b \\cdot x_{k} = \\frac{\\pi}{2} + k \\cdot 2 \\cdot \\pi",
          ": \\ldots = \\frac{\\pi}{2}",
          "Step 6    Minimum: b \\cdot x_{k} = \\frac{3 \\cdot \\pi}{2} + k \\cdot 2 \\cdot \\pi",
          ": \\ldots = \\frac{3\\pi}{2}"}},
        {TrigonometricType::cos,
         {"Step 4    Zero: b \\cdot x_{k} = \\frac{\\pi}{2} + k \\cdot \\pi",
          ": \\ldots = \\frac{\\pi}{2}",
          "Step 5    Maximum: b \\cdot x_{k} = k \\cdot 2 \\cdot \\pi",
          "Insert: x_{0} = \\frac{2 \\cdot 0}{1} \\cdot \\pi",
          "Calculate: \\ldots = \\frac{0}{1} \\cdot \\pi", ": \\ldots = 0 \\cdot \\pi",
          ": \\ldots = 0", "Step 6    Minimum: b \\cdot x_{k} = \\pi + k \\cdot 2 \\cdot \\pi",
          ": \\ldots = \\pi"}},
        {TrigonometricType::tan,
         {"Step 1    Domain of definition: D = \\mathbb{R}\\setminus \\{ \\frac{\\pi}{2 \\cdot b} "
          "+ "
          "k \\cdot \\frac{\\pi}{b}, k \\in \\mathbb{Z} \\}",
          ": D = \\mathbb{R}\\setminus \\{ \\frac{\\pi}{2} + k \\cdot \\pi, k \\in \\mathbb{Z} \\}",
          "Step 2    Range of values: W = \\mathbb{R}",
          "Step 3    Period length: T = \\frac{\\pi}{\\mid b\\mid}", ": T = \\pi",
          "Step 4    Zero: b \\cdot x_{k} = k \\cdot \\pi",
          "Step 5    Pole: b \\cdot x_{k} = \\frac{\\pi}{2} + k \\cdot \\pi",
          ": \\ldots = \\frac{\\pi}{2}"}},
    };
    for (const auto& item : cases) {
        // Mixes missing and empty texts on purpose: both have to count as not given.
        const auto result = calculate({std::nullopt, "", std::nullopt, ""}, item.type);
        ASSERT_TRUE(result);
        const auto steps = transcript(result);
        EXPECT_TRUE(holdsInOrder(steps, item.lines));
        // Without x there is no point to mirror, so no symmetry step may appear.
        EXPECT_EQ(steps.find("Symmetry"), std::string::npos);
        EXPECT_TRUE(context->operation.withFraction());
        // The model still holds an x when none was typed; it is its missing z that says there is
        // no number.
        ASSERT_TRUE(model->x);
        EXPECT_FALSE(model->x->z);
    }
}

TEST_F(SineCosineTangentTest, WithXAndKOne) {
    struct Case {
        TrigonometricType type;
        std::vector<std::string> lines;
    };
    // Here a = 2, b = 3, k = 1 and x = 1/2, so b · x = 3/2 and the sine's period is 2π/3. Its zero
    // lies at π/3, its maximum at (π/2 + 2π)/3 = 5π/6 and its minimum at (3π/2 + 2π)/3 = 7π/6. A
    // given x adds three steps, for the value, the symmetry and the period, which moves the zero
    // from Step 4 to Step 7 and the cosine's maximum and the tangent's pole from Step 5 to Step 8.
    const std::vector<Case> cases{
        {TrigonometricType::sin,
         {"Step 3    Period length: T = \\frac{2\\pi}{\\mid b\\mid}", ": T = \\frac{2\\pi}{3}",
          "Step 4    Chosen Formula: f(x) = a \\cdot \\sin(b \\cdot x)",
          "Insert: f(x = \\frac{1}{2}) = 2 \\cdot \\sin(3 \\cdot \\frac{1}{2})",
          "Calculate: \\ldots = 2 \\cdot \\sin(\\frac{3}{2})",
          // sin(3/2) is rounded; π stays a symbol until its step writes it rounded.
          ": \\ldots \\approx 2 \\cdot 0.9974949866", ": \\ldots \\approx 1.9949899732",
          "Step 5    Symmetry: f(y) = a \\cdot \\sin(b \\cdot y)", ": y = -x",
          "Insert: f(y = -x) = a \\cdot \\sin(b \\cdot -x)",
          ": f(y = -\\frac{1}{2}) = 2 \\cdot \\sin(3 \\cdot -\\frac{1}{2})",
          ": \\ldots \\approx -1.9949899732", "Step 6    Period: f(z) = a \\cdot \\sin(b \\cdot z)",
          ": z = x + T",
          ": f(z = \\frac{1}{2} + \\frac{2\\pi}{3}) = 2 \\cdot \\sin(3 \\cdot (\\frac{1}{2} + "
          "\\frac{2\\pi}{3}))",
          "Calculate: \\ldots = 2 \\cdot \\sin(\\frac{3}{2} + 2\\pi)",
          ": \\ldots \\approx 2 \\cdot \\sin(\\frac{3}{2} + 6.2831853072)",
          ": \\ldots \\approx 1.9949899732", "Step 7    Zero: b \\cdot x_{k} = k \\cdot \\pi",
          "Calculate: \\ldots = \\frac{1}{3} \\cdot \\pi", ": \\ldots = \\frac{\\pi}{3}",
          "Insert: x_{1} = \\frac{1}{3} \\cdot (\\frac{\\pi}{2} + 1 \\cdot 2 \\cdot \\pi)",
          "Calculate: \\ldots = \\frac{1}{3} \\cdot (\\frac{\\pi}{2} + 2\\pi)",
          ": \\ldots = \\frac{1}{3} \\cdot (\\frac{5\\pi}{2})", ": \\ldots = \\frac{5\\pi}{6}",
          ": \\ldots = \\frac{7\\pi}{6}"}},
        {TrigonometricType::cos,
         {"Step 4    Chosen Formula: f(x) = a \\cdot \\cos(b \\cdot x)",
          ": \\ldots \\approx 0.1414744033",
          "Step 8    Maximum: b \\cdot x_{k} = k \\cdot 2 \\cdot \\pi",
          "Calculate: \\ldots = \\frac{2}{3} \\cdot \\pi", ": \\ldots = \\frac{2\\pi}{3}"}},
        {TrigonometricType::tan,
         {": D = \\mathbb{R}\\setminus \\{ \\frac{\\pi}{6} + k \\cdot \\frac{\\pi}{3}, k \\in "
          "\\mathbb{Z} \\}",
          ": T = \\frac{\\pi}{3}", ": \\ldots \\approx 28.2028398943",
          "Calculate: \\ldots = 2 \\cdot \\tan(\\frac{3}{2} + \\pi)",
          "Step 8    Pole: b \\cdot x_{k} = \\frac{\\pi}{2} + k \\cdot \\pi",
          ": \\ldots = \\frac{\\pi}{2}"}},
    };
    for (const auto& item : cases) {
        const auto result = calculate({"2", "3", "1", "1/2"}, item.type);
        ASSERT_TRUE(result);
        EXPECT_TRUE(holdsInOrder(transcript(result), item.lines));
    }
}

TEST_F(SineCosineTangentTest, NegativeFactorsAndPiInBX) {
    // With a negative a the range is written with bars around a, since [-a; a] would have its ends
    // the wrong way round. The bars around b likewise keep the period at 2π for b = -1.
    const auto steps = transcript(calculate({"-2", "-1", "1", "π"}, TrigonometricType::sin));
    EXPECT_TRUE(holdsInOrder(steps, {"Step 2    Range of values: W = [-\\mid a\\mid; \\mid a\\mid]",
                                     ": W = [-2; 2]", ": T = 2\\pi",
                                     "Calculate: \\ldots = -2 \\cdot \\sin(-\\pi + 2\\pi)",
                                     ": \\ldots = -2 \\cdot \\sin(\\pi)"}));
    // b · x carries π, so the period is not written as a decimal.
    EXPECT_EQ(steps.find("6.2831853072"), std::string::npos);
}

// f at a multiple of π is exact where it is rational, 0, ±1/2 or ±1, and rounded elsewhere.
TEST_F(SineCosineTangentTest, ValuesAreExactWhereTheyAreRational) {
    struct Case {
        TrigonometricType type;
        Texts texts;
        std::vector<std::string> lines;
    };
    const auto sin = TrigonometricType::sin;
    // In the first case a = 2 and x = π/6, so f is 2 · 1/2 = 1, the mirrored point gives -1, and
    // one period further the argument is π/6 + 2π = 13π/6. The tangent case has b · x = 3 · π/12 =
    // π/4, where the tangent is 1. The sine of π/5 is irrational, so its lines use the rounded
    // sign and ten decimals.
    const std::vector<Case> cases{
        {sin,
         {"2", "1", "", "π/6"},
         {": \\ldots = 2 \\cdot \\frac{1}{2}", ": \\ldots = 1",
          ": \\ldots = 2 \\cdot (-\\frac{1}{2})", ": \\ldots = -1",
          ": \\ldots = 2 \\cdot \\sin(\\frac{13\\pi}{6})"}},
        {TrigonometricType::cos,
         {"2", "1", "", "π/3"},
         {": \\ldots = 2 \\cdot \\frac{1}{2}", ": \\ldots = 1"}},
        // sin(π) is 0, never a rounded 1.2246 \cdot 10^{-16}.
        {sin, {"3", "1", "", "π"}, {": \\ldots = 3 \\cdot 0", ": \\ldots = 0"}},
        {TrigonometricType::tan,
         {"1", "3", "", "π/12"},
         {": \\ldots = 1 \\cdot 1", ": \\ldots = 1"}},
        {sin, {"1", "1", "", "0"}, {": \\ldots = 1 \\cdot 0"}},
        {sin,
         {"1", "1", "", "π/5"},
         {": \\ldots \\approx 1 \\cdot 0.5877852523",
          ": \\ldots \\approx 1 \\cdot (-0.5877852523)"}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.texts[3].value_or(""));
        EXPECT_TRUE(holdsInOrder(transcript(calculate(item.texts, item.type)), item.lines));
    }
}

// Elsewhere f is worked out from the exact b · x, reduced by π to more than a hundred bits: the
// digits shown are true, and a steep tangent shows only the digits its argument leaves true.
TEST_F(SineCosineTangentTest, RoundedValuesShowOnlyTrueDigits) {
    struct Case {
        TrigonometricType type;
        Texts texts;
        std::string line;
    };
    // b · x is formed exactly before any rounding: 5 · 33/5 is 33, and 10^11 · 10^11 is 10^22.
    // Reducing 10^22 with a π of only double precision would leave no digit right. The last angle
    // is π/10^6 short of the pole at π/2, so the tangent is about 10^6/π. There the result stops
    // after five decimals, where the other rows round to ten and drop a trailing zero.
    const std::vector<Case> cases{
        // -300 · tan(33) = 22593.904440025526...
        {TrigonometricType::tan,
         {"-2700/9", "5", "", "33/5"},
         ": \\ldots \\approx 22593.9044400255"},
        // sin(10^22) = -0.852200849767...
        {TrigonometricType::sin,
         {"1", "100000000000", "", "100000000000"},
         ": \\ldots \\approx -0.8522008498"},
        // 355 is close to 113 π: sin(355) = -0.0000301443533...
        {TrigonometricType::sin, {"1", "355", "", "1"}, ": \\ldots \\approx -0.0000301444"},
        // cos(2^53 · 10^12) = -0.99973260798504...
        {TrigonometricType::cos,
         {"1", "9007199254740992", "", "1000000000000"},
         ": \\ldots \\approx -0.999732608"},
        // tan(499999π / 10^6) = 318309.88618274347...: eleven digits hold.
        {TrigonometricType::tan,
         {"1", "1", "", "499999π/1000000"},
         ": \\ldots \\approx 318309.88618"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.line);
        EXPECT_TRUE(holdsInOrder(transcript(calculate(item.texts, item.type)), {item.line}));
    }
}

TEST_F(SineCosineTangentTest, ChartData) {
    struct Case {
        std::string a;
        std::string b;
        TrigonometricType type;
        double periodLength;
        double amplitude;
        // A factor of 1 is left out and -1 shrinks to a minus sign. A fraction is written as a
        // decimal, so 1/3 appears as 0.3333333333.
        std::string name; // the function the legend names, as typed
    };
    const double pi = std::numbers::pi;
    // The period is 2π / |b|, so b = 0.5 gives 4π and b = 1/3 gives 6π. The period stays positive,
    // so a negative b shows in the amplitude instead: sin(-2x) = -sin(2x) turns a = 2 into -2, and
    // the tangent does the same. The cosine is even and keeps 2.
    const std::vector<Case> cases{
        {"", "", TrigonometricType::sin, 2 * pi, 1, "f(x) = sin(x)"},
        {"3", "2", TrigonometricType::cos, pi, 3, "f(x) = 3·cos(2x)"},
        // the tangent too uses 2π / |b|
        {"1", "4", TrigonometricType::tan, pi / 2, 1, "f(x) = tan(4x)"},
        // a · sin(b · x) with b < 0
        {"2", "-2", TrigonometricType::sin, pi, -2, "f(x) = 2·sin(-2x)"},
        {"2", "-2", TrigonometricType::tan, pi, -2, "f(x) = 2·tan(-2x)"},
        {"2", "-2", TrigonometricType::cos, pi, 2, "f(x) = 2·cos(-2x)"},
        {"2", "0.5", TrigonometricType::sin, 4 * pi, 2, "f(x) = 2·sin(0.5x)"},
        {"-1", "1/3", TrigonometricType::sin, 6 * pi, -1, "f(x) = -sin(0.3333333333x)"},
    };
    for (const auto& item : cases) {
        // Held in a variable because the chart data read below is reached through it.
        const auto result = calculate({item.a, item.b, "", ""}, item.type);
        const auto& data = chart(result);
        EXPECT_DOUBLE_EQ(data.frameRatio, 1.0);
        // The drawn length and the offset are the same for every row, whatever a and b are. A
        // missing length reads as 0 and fails the comparison.
        EXPECT_DOUBLE_EQ(data.lengthOfGraph.value_or(0), 4 * pi);
        EXPECT_DOUBLE_EQ(data.offset, -pi / 2);
        EXPECT_DOUBLE_EQ(data.periodLength, item.periodLength) << item.b;
        EXPECT_DOUBLE_EQ(data.amplitude, item.amplitude) << item.a << " " << item.b;
        EXPECT_EQ(data.type, item.type);
        EXPECT_EQ(data.functionName, item.name);
    }
}

TEST_F(SineCosineTangentTest, ParserErrorsNameTheirField) {
    struct Case {
        Texts texts;
        InputError error;
        std::int64_t tag;
    };
    // Each case has one faulty field among empty ones, so the tag shows that the error is tied to
    // the field and not to its place among the filled ones.
    const std::vector<Case> cases{
        {{"", "1/0", "", ""}, InputError::inputZeroInDenominator, 2},
        {{"", "", "", "1a2"}, InputError::naturalConstantInWrongPositionOfSubstring, 4},
        {{"2a", "", "", ""}, InputError::inputParameterError, 1}, // the analysis needs numbers
    };
    for (const auto& item : cases) {
        const auto result = calculate(item.texts, TrigonometricType::sin);
        // A failure has neither steps nor charts.
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().error, item.error);
        EXPECT_EQ(result.error().tags(), std::vector<std::int64_t>{item.tag});
        // Even when the fault lies in b or x, the model must not be left holding a value for a.
        EXPECT_FALSE(model->a);
    }
}

// a = 0 makes every x a zero and b = 0 leaves no period; a tangent point on a pole lies outside
// the domain. Each is refused on its field before any step or chart.
TEST_F(SineCosineTangentTest, DegenerateInputsNameTheirField) {
    struct Case {
        Texts texts;
        TrigonometricType type;
        std::optional<InputError> error; // none: calculated
        // Read only when an error is expected; the calculated cases carry 0 as a filler.
        std::int64_t tag;
    };
    const auto sin = TrigonometricType::sin;
    const auto cos = TrigonometricType::cos;
    const auto tan = TrigonometricType::tan;
    const auto notZero = InputError::mustNotBeZero;
    const auto outside = InputError::notInDomainOfDefinition;
    // Zero counts in every spelling, as 0, -0 or 0/5, and when a and b are both zero, a is
    // reported. For the tangent the product decides, not x alone: 2 · π/4 and π · 1/2 both reach
    // the pole at π/2. The decimal 1.5707963268 is a rational number and so cannot equal π/2,
    // which is why it is calculated. The sine has no poles and accepts π/2.
    const std::vector<Case> cases{
        {{"0", "1", "1", "0"}, sin, notZero, 1},
        {{"0/5", "", "", ""}, cos, notZero, 1},
        {{"-0", "2", "", "π"}, tan, notZero, 1},
        {{"0", "0", "", ""}, sin, notZero, 1}, // the first field at fault
        {{"", "0", "", ""}, sin, notZero, 2},
        {{"2", "0/3", "", "1"}, cos, notZero, 2},
        {{"", "-0", "", ""}, tan, notZero, 2},
        {{"", "", "", "π/2"}, tan, outside, 4},
        {{"", "", "", "-π/2"}, tan, outside, 4},
        {{"", "", "", "3π/2"}, tan, outside, 4},
        {{"", "2", "", "π/4"}, tan, outside, 4}, // b · x = π/2
        {{"", "π", "", "1/2"}, tan, outside, 4}, // π carried by b
        {{"", "", "", "π/2"}, sin, std::nullopt, 0},
        {{"", "", "", "π"}, tan, std::nullopt, 0},
        {{"", "", "", "π/3"}, tan, std::nullopt, 0},
        {{"", "", "", "1.5707963268"}, tan, std::nullopt, 0}, // near the pole, not on it
        {{"", "e", "", "π/2"}, tan, std::nullopt, 0},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.texts[1].value_or("") + " " + item.texts[3].value_or(""));
        const auto result = calculate(item.texts, item.type);
        // A success has steps; a failure has neither steps nor charts.
        ASSERT_EQ(result.hasValue(), !item.error);
        // A success has no error to read, so the loop moves on before the lines that take it
        // apart.
        if (!item.error) {
            EXPECT_FALSE(result->steps.empty());
            continue;
        }
        EXPECT_EQ(result.error().error, *item.error);
        EXPECT_EQ(result.error().tags(), std::vector<std::int64_t>{item.tag});
    }
}

} // namespace
} // namespace quarvel
