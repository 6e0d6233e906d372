#pragma once

// Seeded numbers as a pupil types them, each with the value it stands for: whole numbers,
// decimals and fractions of a chosen size. One seed gives the same numbers on every machine.

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace quarvel::testsupport {

// A number as a pupil types it, and the value it stands for.
struct TypedNumber {
    std::string text;
    long double value = 0;

    TypedNumber negated() const {
        if (text.starts_with('-')) {
            return {text.substr(1), -value};
        }
        return {"-" + text, -value};
    }
};

class SeededNumberSource {
public:
    explicit SeededNumberSource(unsigned seed) : random_(seed) {}

    long long pick(long long low, long long high) {
        return std::uniform_int_distribution<long long>(low, high)(random_);
    }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    template <class T>
    const T& oneOf(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(pick(0, static_cast<long long>(items.size()) - 1))];
    }

    static long long power10(int exponent) {
        long long result = 1;
        for (int i = 0; i < exponent; ++i) {
            result *= 10;
        }
        return result;
    }

    static TypedNumber whole(long long value) {
        return {std::to_string(value), static_cast<long double>(value)};
    }

    // mantissa · 10^exponent, written out: decimal(125, -2) is 1.25.
    static TypedNumber decimal(long long mantissa, int exponent) {
        std::string text = std::to_string(std::llabs(mantissa));
        if (exponent >= 0) {
            text += std::string(static_cast<std::size_t>(exponent), '0');
        } else {
            const auto places = static_cast<std::size_t>(-exponent);
            if (text.size() <= places) {
                text.insert(0, places - text.size() + 1, '0');
            }
            text.insert(text.size() - places, ".");
        }
        if (mantissa < 0) {
            text.insert(0, "-");
        }
        return {text, std::stold(text)};
    }

    static TypedNumber fraction(long long numerator, long long denominator) {
        return {std::to_string(numerator) + "/" + std::to_string(denominator),
                static_cast<long double>(numerator) / static_cast<long double>(denominator)};
    }

    // A whole number, a decimal of one to four significant digits or a fraction with a
    // denominator from 2 to 9, from 10^exponent up to 10^(exponent + 1); the exponent from -17
    // to 17, where a long long holds the digits.
    TypedNumber sized(int exponent) {
        exponent = std::clamp(exponent, -17, 17);
        switch (pick(exponent >= 0 ? 0 : 1, 2)) {
        case 0:
            return whole(pick(1, 9) * power10(exponent) + pick(0, 999) % power10(exponent));
        case 1: { // one to four significant digits
            const auto digits = static_cast<int>(pick(1, 4));
            const long long mantissa = pick(power10(digits - 1), power10(digits) - 1);
            return decimal(mantissa, exponent - digits + 1);
        }
        default: {
            const long long denominator = pick(2, 9);
            const long long scale = power10(std::abs(exponent));
            const long long numerator = pick(denominator, 10 * denominator - 1);
            return exponent >= 0 ? fraction(numerator * scale, denominator)
                                 : fraction(numerator, denominator * scale);
        }
        }
    }

private:
    std::mt19937 random_;
};

} // namespace quarvel::testsupport
