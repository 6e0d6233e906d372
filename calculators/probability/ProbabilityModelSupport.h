#pragma once

#include "calculators/frame/Solution.h"
#include "calculators/probability/ProbabilityChartStyle.h"
#include "core/Digit.h"
#include "core/InputFailure.h"
#include "core/NumericRoutines.h"
#include "platform/foundation/Expected.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

class KivoInputManager;
class KivoMathOperation;
class KivoStringOutput;

// The texts of one probability calculation parsed the way all of its models read them: one
// formula template for the input step, decimals kept as typed; one Digit a text, an empty one
// for a missing value. On failure the parser's error and fields.
using ParsedProbabilityInputs = platform::Expected<std::vector<Digit>, InputFailure>;
ParsedProbabilityInputs parseProbabilityInputs(const std::vector<std::optional<std::string>>& texts,
                                               const std::vector<std::string>& ids,
                                               const std::string& inputTemplate,
                                               std::int64_t minimumFilled,
                                               KivoInputManager& inputManager);

// The field with this id; the probability screens name their fields by id.
InputField fieldWithId(std::string id);

// The checks of a bound k, a number of trials n and a probability p, in this order: k ≤ 200,
// n ≤ 200, n > 0, k ≤ n, 0 ≤ p ≤ 1; then k not negative and k and n whole numbers, so that the
// steps never count with a bound below 0 or a fraction of a trial. Switches the fraction mode
// off. ids are those of k, n and p.
std::optional<InputFailure> checkBinomialInputs(const Digit& k, const Digit& n, const Digit& p,
                                                const std::vector<std::string>& ids,
                                                KivoMathOperation& operation);

// A finite value without fraction part.
bool isWhole(double value);

// A value (or, without one, a numerator) that is present and not in 0 ... 1: 2/3 is a
// probability, e is none.
bool outsideUnitInterval(const Digit& digit);

// The value of the input at the index when it holds a number (so that p = 1/3 counts as a third,
// not as its numerator); absent for a missing input or index.
std::optional<double> presentValue(const std::vector<Digit>& inputs, std::size_t index);

// A checked count as a whole number (truncated toward zero).
int wholeCount(const Digit& digit);

// The points [i, P(X = i)] for i = 0 ... n, each probability rounded to 5 places.
ChartPoints binomialTermPoints(int n, double p);

// The points [i, P(X <= i)], or with `above` [i, P(X > i)], for i = 0 ... n: each sum taken
// unrounded and rounded once to `places` inside 0 ... 1, so that no value climbs past 1.
ChartPoints cumulativePoints(int n, double p, bool above, int places);

// An empty histogram (bars over k) and an empty distribution-function chart (steps over x) with
// the title of their kind, the given name and the places of the calculator's steps; the caller
// adds the data.
std::shared_ptr<HistogramChartData> emptyHistogram(std::string dataName, int places);
std::shared_ptr<DistributionFunctionChartData>
emptyDistributionFunction(std::string dataName, std::string colorHex, int places);

// The "latexString" of the first step of the collector (the input step), or the empty text.
std::string inputStepLatex(const KivoStringOutput& output);

// The solution of a calculation that went through: the collector's steps, the input step's LaTeX
// as summary, and the chart rows that could be built (absent ones are left out).
Solution finishedSolution(const KivoStringOutput& output,
                          std::vector<std::optional<ChartRow>> rows);

// "\approx" for an approximate value, else "=".
std::string approximationSign(bool isApproximate);

} // namespace quarvel
