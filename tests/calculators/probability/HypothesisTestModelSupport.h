/*
 * Runs the hypothesis test model on five texts and a mode, and flattens the result into strings
 * that tests can compare directly.
 */
#pragma once

#include "ProbabilityTestSupport.h"
#include "calculators/probability/KivoHypothesisTestTypeIError.h"

#include <cstdint>
#include <string>

namespace quarvel::testsupport {

// The five texts of one hypothesis test calculation, in the screen's field order.
struct HypothesisTestInput {
    std::int64_t mode = 0;
    std::string alpha;
    std::string h0;
    std::string k1;
    std::string k2;
    std::string n;
};

class HypothesisTestModelTest : public CalculatorModelTest,
                                public CalculationContextOwner,
                                public ProbabilityResultReading {
protected:
    // Takes a new context for each call; the id after each text is the field name used for it.
    CalculationResult calculate(const HypothesisTestInput& input) {
        return KivoHypothesisTestTypeIError(newContext())
            .calculate(input.alpha, "alphaTextField", input.h0, "h0TextField", input.k1,
                       "k1TextField", input.k2, "k2TextField", input.n, "nTextField", input.mode);
    }

    // The steps after the input step.
    static std::string transcript(const CalculationResult& result) {
        return stepTranscript(stepsOf(result), 1);
    }
    static std::size_t stepsAfterInput(const CalculationResult& result) {
        // The count is unsigned, so subtracting 1 from 0 would wrap around; a failed result and an
        // empty step list both give 0.
        const auto count = result ? result->steps.size() : 0;
        return count == 0 ? 0 : count - 1;
    }
    static std::string step(const CalculationResult& result, std::size_t index) {
        // A failed result or an index past the end gives a text such as "<no step 7>", so the
        // comparison fails readably instead of reading out of range.
        if (!result || index >= result->steps.size()) {
            return "<no step " + std::to_string(index) + ">";
        }
        const auto& entry = result->steps[index];
        return entry.at("title") + ": " + entry.at("latexString");
    }
};

} // namespace quarvel::testsupport
