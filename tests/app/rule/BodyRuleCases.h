#pragma once

// A body solved through its formula table from typed lengths, against the body worked out in
// long double from textbook formulas.

#include "../../calculators/bodies/BodyReferences.h"
#include "../NumberRuleCheck.h"

#include <string>
#include <utility>
#include <vector>

namespace quarvel::testsupport::rule {

// Every value of the body the pupil did not type, after the last relation of its own step
// ("V = \frac{1}{3} \cdot G \cdot h \\ \ldots \approx 37.70\,\mathrm{m}^{3}").
RuleCase bodyCase(const std::vector<std::pair<std::string, TypedNumber>>& typed,
                  const QuantitiesOf<Wide>& body);

} // namespace quarvel::testsupport::rule
