#pragma once

#include <string>

namespace quarvel {

// A named constant factor of a number, such as π in 2π.
struct NaturalConstant {
    std::string key;   // the character typed for the constant
    std::string latex; // how the constant is typeset
    double value = 0.0;

    static NaturalConstant pi();
    static NaturalConstant e();

    bool operator==(const NaturalConstant&) const = default;
};

} // namespace quarvel
