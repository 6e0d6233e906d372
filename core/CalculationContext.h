#pragma once

#include "core/KivoFormulaSymbol.h"
#include "core/KivoFormulaUnit.h"
#include "core/KivoInputManager.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"

namespace quarvel {

// What one calculation writes to besides its result: its steps and its arithmetic mode. The frame
// makes a fresh one for every calculation and hands it to the model, so no calculation inherits
// the steps, fraction mode or divisor of another, and two calculations can run side by side.
struct CalculationContext {
    CalculationContext() = default;
    CalculationContext(const CalculationContext&) = delete;
    CalculationContext& operator=(const CalculationContext&) = delete;

    KivoStringOutput output;
    KivoMathOperation operation;
    // The input pipeline on this context's steps and arithmetic.
    KivoInputManager inputManager{output, operation, KivoFormulaSymbol::shared(),
                                  KivoFormulaUnit::shared()};
};

} // namespace quarvel
