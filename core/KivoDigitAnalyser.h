#pragma once

namespace quarvel::platform {
class Decimal;
} // namespace quarvel::platform

namespace quarvel {

// Counts decimal places; the quadratic calculators use the count to scale coefficients to whole
// numbers.
class KivoDigitAnalyser {
public:
    // The number of decimal places of `value` after rounding to 12 decimal places: 3 -> 0,
    // 2.5 -> 1, 1000.5 -> 1, 1/3 -> 12, 1e-13 -> 0. A value that is not finite counts 0.
    static int decimalPlaces(double value);
    // The same for a decimal number, counted on its nearest double.
    static int decimalPlaces(const platform::Decimal& value);
};

} // namespace quarvel
