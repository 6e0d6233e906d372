#pragma once

#include "calculators/quadratics/KivoQuadraticFactorization.h"

namespace quarvel {

// Factorises a·x² + b·x + c by the AC method: the two numbers whose product is a·c and whose
// sum is b split the middle term, then the terms are grouped and factored out.
class KivoACMethod : public KivoQuadraticFactorization {
public:
    explicit KivoACMethod(CalculationContext& context);

protected:
    void writeInputStep() override;
    bool writeSolutionSteps() override;
};

} // namespace quarvel
