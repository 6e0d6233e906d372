#include "core/PowerOfTen.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace quarvel {

long double powerOfTen(int n) {
    static const auto powers = [] {
        std::array<long double, 401> table{};
        table[0] = 1;
        for (std::size_t i = 1; i < 28; ++i) {
            table[i] = table[i - 1] * 10;
        }
        for (std::size_t i = 28; i < table.size(); ++i) {
            table[i] = std::pow(10.0L, static_cast<int>(i));
        }
        return table;
    }();
    return n >= 0 && static_cast<std::size_t>(n) < powers.size()
               ? powers[static_cast<std::size_t>(n)]
               : std::pow(10.0L, n);
}

int decimalExponentEstimate(long double magnitude) {
    constexpr double kLog10Of2 = 0.30102999566398120;
    constexpr std::uint64_t kFractionBits = (std::uint64_t{1} << 52) - 1;
    // A double's binary exponent is found faster. Where rounding to the double carried the
    // value up to a power of two, the value's own exponent is one less.
    const auto narrow = static_cast<double>(magnitude);
    int binary = 0;
    if (std::isnormal(narrow)) {
        binary = std::ilogb(narrow);
        if ((std::bit_cast<std::uint64_t>(narrow) & kFractionBits) == 0 &&
            static_cast<long double>(narrow) > magnitude) {
            --binary;
        }
    } else {
        binary = std::ilogb(magnitude);
    }
    // 2^b <= magnitude < 2^(b + 1) puts floor(log10) at floor(b · log10 2) or one above it.
    return static_cast<int>(std::floor(binary * kLog10Of2));
}

} // namespace quarvel
