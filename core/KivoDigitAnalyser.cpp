/*
 * Counts decimal places on the written text of a number, because a binary double such as 0.1 has
 * no short decimal form to count arithmetically.
 */
#include "core/KivoDigitAnalyser.h"

#include "platform/foundation/Decimal.h"
#include "platform/foundation/NumberText.h"

#include <cmath>
#include <string>

namespace quarvel {

namespace {

constexpr int maxFractionDigits = 12;

} // namespace

int KivoDigitAnalyser::decimalPlaces(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    // Written without grouping separators, so 1,000.5 cannot cut the count short at the comma.
    const std::string text = platform::decimalText(value, maxFractionDigits);
    const auto point = text.find('.');
    if (point == std::string::npos) {
        return 0;
    }
    // Trailing zeros do not count: in 2.50 the last other digit is at index 2 and the point at 1,
    // giving 1.
    const auto lastDigit = text.find_last_not_of('0');
    if (lastDigit == std::string::npos || lastDigit <= point) {
        return 0;
    }
    return static_cast<int>(lastDigit - point);
}

int KivoDigitAnalyser::decimalPlaces(const platform::Decimal& value) {
    return decimalPlaces(value.toDouble());
}

} // namespace quarvel
