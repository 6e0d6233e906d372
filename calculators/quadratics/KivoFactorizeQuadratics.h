#pragma once

#include "calculators/quadratics/KivoQuadraticFactorization.h"

namespace quarvel {

// Factorises a·x² + b·x + c by comparing the coefficients of (A·x + B)(C·x + D): D from B by
// trial, C from equation II, A from the normal form that inserting C into equation I gives.
class KivoFactorizeQuadratics : public KivoQuadraticFactorization {
public:
    explicit KivoFactorizeQuadratics(CalculationContext& context);

protected:
    void writeInputStep() override;
    bool writeSolutionSteps() override;
};

} // namespace quarvel
