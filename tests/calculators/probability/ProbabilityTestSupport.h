#pragma once

#include "../CalculatorModelFixture.h"
#include "calculators/probability/ProbabilityResult.h"

#include <memory>
#include <string>
#include <vector>

namespace quarvel::testsupport {

// A probability model run on a fresh transcript with fixed chart colours and a recorded
// analytics sink.
class ProbabilityModelTest : public CalculatorModelTest {
protected:
    ProbabilityChartStyle style() {
        return {"#aa0004", "#aa0003", [this](std::string_view name) { events.emplace_back(name); }};
    }

    // Every step from the input step on, "title: latex", one a line.
    static std::string transcript(const ProbabilityResult& result) {
        return stepTranscript(result.solutionSteps, 0);
    }

    // The chart of a row, as the expected subclass.
    template <class Chart>
    static std::shared_ptr<Chart> chartAt(const ProbabilityResult& result, std::size_t row) {
        if (row >= result.chartSteps.size() || result.chartSteps[row].size() != 1) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<Chart>(result.chartSteps[row].front());
    }

    std::vector<std::string> events;
};

} // namespace quarvel::testsupport
