#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarvel {

// The arithmetic operator of the simple fraction and the advanced power calculators.
enum class OperatorType : std::uint8_t { add = 0, subtract = 1, multiply = 2, divide = 3 };

// Indexed by the raw value. Screens use the display symbols directly as picker rows.
inline constexpr std::array<std::string_view, 4> operatorLatexSymbols = {"+", "-", "\\cdot", ":"};
inline constexpr std::array<std::string_view, 4> operatorDisplaySymbols = {"+", "-", "⋅", ":"};

// Absent for any number outside 0...3.
std::optional<OperatorType> operatorTypeFromRawValue(long long rawValue);
int rawValue(OperatorType op);
std::string_view latexSymbol(OperatorType op);
std::string_view displaySymbol(OperatorType op);

} // namespace quarvel
