/*
 * Supplies the shared factorising screen with the AC method as its model. Each call builds a new
 * KivoACMethod on the given context, so no results carry over between calculations.
 */
#include "calculators/quadratics/ACCalculateViewController.h"

#include "calculators/quadratics/KivoACMethod.h"

namespace quarvel {

ACCalculateViewController::ACCalculateViewController(frame::CalculatorHost& host)
    : FactorizationScreen(
          [](CalculationContext& context, const std::string& a, std::int64_t aTag,
             const std::string& b, std::int64_t bTag, const std::string& c, std::int64_t cTag) {
              return KivoACMethod(context).calculate(a, aTag, b, bTag, c, cTag);
          },
          false, host) {}

} // namespace quarvel
