#pragma once

#include "calculators/frame/Solution.h"
#include "core/CalculationContext.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quarvel {

// Failed expectations name the case.
inline void PrintTo(InputError error, std::ostream* out) {
    *out << rawValue(error);
}

namespace testsupport {

// One model calculation on a fresh context of its own, as the frame runs it, and the facts the
// power and logarithm tests read of its result.
class ModelRun {
public:
    template <class Calculate>
    explicit ModelRun(Calculate&& calculate)
        : context_(std::make_unique<CalculationContext>()), result_(calculate(*context_)) {}

    const CalculationResult& result() const { return result_; }
    CalculationContext& context() const { return *context_; }

    // The failure's case; absent on success.
    std::optional<InputError> error() const {
        return result_ ? std::nullopt : std::optional(result_.error().error);
    }
    // For messages: the failure's identifier with its bounds, "" on success.
    std::string errorText() const { return result_ ? "" : result_.error().rawIdentifier(); }
    std::optional<std::vector<std::string>> errorFieldIds() const {
        return result_ ? std::nullopt : std::optional(result_.error().ids());
    }
    std::optional<SolutionSteps> solutionSteps() const {
        return result_ ? std::optional(result_->steps) : std::nullopt;
    }
    // The history summary: the input step's LaTeX.
    std::optional<std::string> inputLatex() const {
        return result_ ? std::optional(result_->summary) : std::nullopt;
    }
    const ChartRows& chartSteps() const {
        static const ChartRows none;
        return result_ ? result_->charts : none;
    }

private:
    std::unique_ptr<CalculationContext> context_;
    CalculationResult result_;
};

} // namespace testsupport
} // namespace quarvel
