/*
 * Maps operators to and from the numbers 0 to 3, which also index both symbol tables.
 */
#include "core/OperatorType.h"

#include <cstddef>

namespace quarvel {

std::optional<OperatorType> operatorTypeFromRawValue(long long rawValue) {
    // A fifth operator needs this bound raised, or its number reads as absent.
    if (rawValue < 0 || rawValue > 3) {
        return std::nullopt;
    }
    return static_cast<OperatorType>(rawValue);
}

int rawValue(OperatorType op) {
    return static_cast<int>(op);
}

std::string_view latexSymbol(OperatorType op) {
    return operatorLatexSymbols.at(static_cast<std::size_t>(op));
}

std::string_view displaySymbol(OperatorType op) {
    return operatorDisplaySymbols.at(static_cast<std::size_t>(op));
}

} // namespace quarvel
