#pragma once

#include "calculators/frame/Solution.h"
#include "core/CalculationContext.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quarvel::frame {

// The answer of a screen not yet moved to Solution. Exactly one of error and steps is set.
struct CalculationOutcome {
    std::optional<std::string> error;
    // The fields at fault, by tag and/or by field id (screens use whichever their model gives).
    std::vector<std::int64_t> errorTags;
    std::vector<std::string> errorFieldIds;

    std::optional<SolutionSteps> steps;
    ChartRows chartRows;
    std::string summary;
    std::optional<std::map<int, double>> configuredRowHeights;
    std::optional<std::string> manualImageName;
    platform::PropertyDictionary setupParameters;
    std::optional<std::map<std::string, std::string>> inputParameters;

    static CalculationOutcome failure(std::string error, std::vector<std::int64_t> tags = {});
};

// The result an outcome stands for.
CalculationResult resultOfOutcome(CalculationOutcome outcome);

// The pure part of a calculation: built on the main thread from the input (and anything else the
// screen reads there), then run on the main thread or on the background queue with a context of
// its own. It must not touch views or the screen.
class CalculationJob {
public:
    using Function = std::function<CalculationResult(CalculationContext&)>;

    CalculationJob() = default;
    CalculationJob(std::nullptr_t) {}

    template <class F>
    requires std::is_invocable_r_v<CalculationResult, F&, CalculationContext&>
    CalculationJob(F function) : run_(std::move(function)) {}

    // A job of a screen not yet moved to Solution: it works on the shared step collector.
    template <class F>
    requires(std::is_invocable_r_v<CalculationOutcome, F&> &&
             !std::is_invocable_v<F&, CalculationContext&>) CalculationJob(F function)
        : run_(legacy(std::function<CalculationOutcome()>(std::move(function)))) {}

    explicit operator bool() const { return static_cast<bool>(run_); }
    CalculationResult operator()(CalculationContext& context) const { return run_(context); }

private:
    static Function legacy(std::function<CalculationOutcome()> job);

    Function run_;
};

} // namespace quarvel::frame
