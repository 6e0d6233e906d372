#pragma once

#include "../CalculatorModelFixture.h"
#include "calculators/frame/Solution.h"
#include "calculators/probability/ProbabilityChartStyle.h"
#include "core/CalculationContext.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::testsupport {

// What the probability model tests read off a result.
struct ProbabilityResultReading {
    // The failure as its raw identifier ("mustBeLessThanX§200"); "<none>" for a solution.
    static std::string errorOf(const CalculationResult& result) {
        return result ? std::string("<none>") : result.error().rawIdentifier();
    }
    // The history summary of a solution; "<none>" for a failure.
    static std::string summaryOf(const CalculationResult& result) {
        return result ? result->summary : std::string("<none>");
    }
    // The steps of a solution; none for a failure.
    static std::optional<SolutionSteps> stepsOf(const CalculationResult& result) {
        return result ? std::optional<SolutionSteps>(result->steps) : std::nullopt;
    }
};

// Every calculation on a context of its own, as the frame runs it.
class CalculationContextOwner {
protected:
    // A fresh context for the next calculation; context() is it until the next call.
    CalculationContext& newContext() {
        context_ = std::make_unique<CalculationContext>();
        return *context_;
    }
    CalculationContext& context() { return context_ ? *context_ : newContext(); }

private:
    std::unique_ptr<CalculationContext> context_;
};

// A probability model run on a fresh context with fixed chart colours and a recorded analytics
// sink.
class ProbabilityModelTest : public CalculatorModelTest,
                             public CalculationContextOwner,
                             public ProbabilityResultReading {
protected:
    ProbabilityChartStyle style() {
        return {"#aa0004", "#aa0003", [this](std::string_view name) { events.emplace_back(name); }};
    }

    // Every step from the input step on, "title: latex", one a line.
    static std::string transcript(const CalculationResult& result) {
        return stepTranscript(stepsOf(result), 0);
    }

    // The chart of a row, as the expected subclass.
    template <class Chart>
    static std::shared_ptr<Chart> chartAt(const CalculationResult& result, std::size_t row) {
        if (!result || row >= result->charts.size() || result->charts[row].size() != 1) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<Chart>(result->charts[row].front());
    }

    std::vector<std::string> events;
};

} // namespace quarvel::testsupport
