#pragma once

#include "core/Digit.h"
#include "core/FormulaCatalogues.h"
#include "core/KivoFormulaUnit.h"
#include "core/KivoInputManager.h"
#include "core/KivoMathOperation.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Resources.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::testing {

// A Digit written out field by field; unset fields are those of a new Digit.
struct DigitFields {
    std::optional<double> z;
    double n = 1.0;
    std::vector<NaturalConstant> zConstants{};
    std::vector<NaturalConstant> nConstants{};
    std::string zVariable{};
    double zPower = 0.0;
    std::string nVariable{};
    double nPower = 0.0;

    Digit digit() const {
        Digit d(z, n);
        d.zConstants = zConstants;
        d.nConstants = nConstants;
        d.zVariable = zVariable;
        d.powerOfZVariable = zPower;
        d.nVariable = nVariable;
        d.powerOfNVariable = nPower;
        return d;
    }
};

// A Digit in one line: numerator, its letter and constants, " / ", the same for the
// denominator ("2xπ / 1", "none / 1"). A variable power other than 1 shows as ^power.
inline std::string describe(const Digit& digit) {
    const auto side = [](std::optional<double> value, const std::string& variable, double power,
                         const std::vector<NaturalConstant>& constants) {
        std::string text = value ? platform::shortestPlain(*value) : "none";
        text += variable;
        if (!variable.empty() && power != 1.0) {
            text += "^" + platform::shortestPlain(power);
        }
        if (variable.empty() && power != 0.0) {
            text += "^?" + platform::shortestPlain(power);
        }
        for (const auto& constant : constants) {
            text += constant.key;
        }
        return text;
    };
    return side(digit.z, digit.zVariable, digit.powerOfZVariable, digit.zConstants) + " / " +
           side(digit.n, digit.nVariable, digit.powerOfNVariable, digit.nConstants);
}

// The input pipeline on the test data: its own output, math, symbol table and units.
class InputPipeline : public ::testing::Test {
protected:
    platform::Resources resources{QUARVEL_TEST_DATA "/core"};
    KivoStringOutput output;
    KivoMathOperation math;
    KivoFormulaUnit units{resources};
    FormulaCatalogues catalogues;
    KivoInputManager manager{output, math, catalogues};
};

} // namespace quarvel::testing
