/*
 * Feeds random keypad texts to the input pipeline and checks promises that hold for whatever was
 * typed, not particular results. One test sends one to four fields with random options through
 * parseInputs; the other sends texts through parseSingleInput and parseDigits. Both draw from one
 * generator with a fixed seed, so the texts can be produced again.
 */
#include "InputTestSupport.h"
#include "core/InputGrammar.h"
#include "core/KivoInputManager.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace quarvel {
namespace {

// Random keypad texts through every entry of the pipeline: nothing may crash, and each text
// gives either Digits that keep the pipeline's promises or one of the known identifiers.
class InputFuzzTest : public testing::InputPipeline {
protected:
    // GoogleTest builds a new fixture for each test, so each starts from this seed whichever tests
    // ran before. Adding or removing a draw changes all inputs after it.
    std::mt19937_64 random{20240611};

    // The bound must not be 0. The result runs from 0 to bound - 1.
    std::uint64_t below(std::uint64_t bound) { return random() % bound; }

    std::string keypadText() {
        static const char* const keys[] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                           "8", "9", ".", "/", "-", "+", "(", ")",
                                           "π", "e", "x", "y", "a", "^", "",  "00"};
        std::string text;
        // Draws 0 to 8 keys. The empty key shortens the text and "00" lengthens it, so length
        // counts keys, not characters.
        const auto length = below(9);
        for (std::uint64_t i = 0; i < length; ++i) {
            text += keys[below(std::size(keys))];
        }
        return text;
    }

    // The input pipeline reports its own errors, never those of the formula checks.
    static bool isPipelineError(InputError error) {
        return error != InputError::symbolRuleError && error != InputError::oppositionError;
    }
};

TEST_F(InputFuzzTest, RandomKeypadTextsGiveDigitsOrPipelineErrors) {
    for (int round = 0; round < 3000; ++round) {
        output.reset();
        ParseInputsArguments arguments;
        const auto fields = 1 + below(4);
        for (std::uint64_t i = 0; i < fields; ++i) {
            arguments.texts.push_back(keypadText());
            // Tags run from 10 to 13, apart from the field indexes 0 to 3, so the two cannot be
            // mistaken for each other.
            arguments.tags.push_back(static_cast<std::int64_t>(10 + i));
        }
        arguments.inputFormat = {"%0 %1 %2 %3"};
        arguments.showInputSteps = below(2) == 0;
        arguments.isAllFractionIfOccuredOnce = below(2) == 0;
        arguments.isDecimalEliminationForced = below(2) == 0;
        // The + 1 lets the minimum reach the number of fields, so from none to all of them may be
        // required.
        arguments.minimumFilled = static_cast<std::int64_t>(below(fields + 1));
        const auto result = manager.parseInputs(arguments);
        const std::string context = ::testing::PrintToString(arguments.texts);

        if (!result) {
            const auto& failure = result.error();
            EXPECT_TRUE(isPipelineError(failure.error))
                << context << " -> " << failure.identifier();
            // A failure has to name at least one field by its tag.
            EXPECT_FALSE(failure.tags().empty()) << context;
            continue;
        }
        ASSERT_EQ(result->inputs.size(), arguments.texts.size()) << context;
        for (const auto& digit : result->inputs) {
            ASSERT_NE(digit, nullptr) << context;
            // The field grammar reads 3/-4 with a denominator of -4, so its sign must be gone by
            // the time the pipeline returns Digits.
            EXPECT_TRUE(std::isfinite(digit->n) && digit->n > 0) << context << " n " << digit->n;
            // A field left empty has no z, which is allowed here.
            if (digit->z) {
                EXPECT_TRUE(std::isfinite(*digit->z)) << context;
            }
        }
    }
}

TEST_F(InputFuzzTest, RandomTextsThroughTheSingleParseAndParseDigits) {
    for (int round = 0; round < 3000; ++round) {
        const std::string text = keypadText();
        const auto single = manager.parseSingleInput(text, below(2) == 0);
        if (single) {
            // Unlike a field of parseInputs, a single text without a value is an error, so a
            // result must have z.
            EXPECT_TRUE((*single)->z && std::isfinite(*(*single)->z)) << text;
            EXPECT_NE((*single)->n, 0.0) << text;
        } else {
            EXPECT_TRUE(isPipelineError(single.error()))
                << text << " -> " << rawValue(single.error());
        }
        // Only the count is checked: two texts give two Digits, and an error is accepted as it is.
        const auto digits = parseDigits({text, keypadText()}, below(2) == 0);
        if (digits) {
            EXPECT_EQ(digits->size(), 2u) << text;
        }
    }
}

} // namespace
} // namespace quarvel
