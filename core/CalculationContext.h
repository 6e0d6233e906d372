#pragma once

#include "core/FormulaCatalogues.h"
#include "core/KivoInputManager.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"

namespace quarvel {

// What one calculation writes to besides its result: its steps and its arithmetic mode, and what
// a formula network reads besides its inputs: its shape's catalogues and the length unit. The
// frame makes a fresh one for every calculation and hands it to the model, so no calculation
// inherits the steps, fraction mode or divisor of another, and two calculations can run side by
// side.
struct CalculationContext {
    CalculationContext() = default;
    CalculationContext(const CalculationContext&) = delete;
    CalculationContext& operator=(const CalculationContext&) = delete;

    KivoStringOutput output;
    KivoMathOperation operation;
    // Set by a formula screen's job before its model is made; empty for every other calculator.
    FormulaCatalogues catalogues;
    // The input pipeline on this context's steps, arithmetic and catalogues.
    KivoInputManager inputManager{output, operation, catalogues};
};

} // namespace quarvel
