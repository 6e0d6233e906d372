#pragma once

#include "core/Digit.h"
#include "platform/foundation/NumberText.h"

#include <string>

namespace quarvel::testing {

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

} // namespace quarvel::testing
