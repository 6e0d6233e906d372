/*
 * Supplies the shared factorising screen with KivoFactorizeQuadratics as its model. Each call
 * builds a new one on the given context, so nothing carries over from an earlier calculation.
 */
#include "calculators/quadratics/FQCalculateViewController.h"

#include "calculators/quadratics/KivoFactorizeQuadratics.h"

namespace quarvel {

FQCalculateViewController::FQCalculateViewController(frame::CalculatorHost& host)
    : FactorizationScreen(
          [](CalculationContext& context, const std::string& a, std::int64_t aTag,
             const std::string& b, std::int64_t bTag, const std::string& c, std::int64_t cTag) {
              return KivoFactorizeQuadratics(context).calculate(a, aTag, b, bTag, c, cTag);
          },
          true, host) {}

} // namespace quarvel
