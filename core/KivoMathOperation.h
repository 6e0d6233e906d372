#pragma once

#include "core/Digit.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace quarvel {

// An operand's numerator and denominator as the steps write them where its Digit does not show
// them as typed: a typed decimal of more digits than a double holds or than a step shows.
struct TypedOperand {
    std::optional<std::string> z;
    std::optional<std::string> n;
};

// Both operands' typed parts. lostDigits: a Digit holds only a rounding of its typed value, so
// that every value worked out from it is rounded.
struct TypedOperands {
    TypedOperand a;
    TypedOperand b;
    bool lostDigits = false;
};

// Result of add and subtract: the new digit, the step that brings both terms to a common
// denominator (only when the denominators differ) and the step of the operation itself.
struct DigitSumResult {
    std::optional<Digit> result;
    std::optional<std::string> commonDenominatorStep;
    std::optional<std::string> step;
    // Where π or e of the two terms could not be collected: the sum written with them, which
    // the result (their values in its parts) only approximates.
    std::optional<std::string> symbolicResult;
};

// Result of multiply and divide: the new (reduced) digit, the step of the operation and the
// step that shows the reduction (only when a factor of at least 2 was cancelled).
struct DigitProductResult {
    std::optional<Digit> result;
    std::optional<std::string> step;
    std::optional<std::string> cancelStep;
};

// Result of cancelDown: the reduced copy and its step; both absent when nothing reduces.
struct DigitReductionResult {
    std::optional<Digit> result;
    std::optional<std::string> step;
};

// Exact arithmetic on Digits with the LaTeX step of each operation. In fraction mode results
// stay fractions and the steps show numerators and denominators; in decimal mode the steps
// show plain numbers. The operations never write to the step collector; callers pick the
// steps they show. Operands are never changed (except by squareRoot), results are new digits,
// and every part of a result is absent when an operand has no numerator.
class KivoMathOperation {
public:
    KivoMathOperation() = default;
    KivoMathOperation(const KivoMathOperation&) = delete;
    KivoMathOperation& operator=(const KivoMathOperation&) = delete;

    // Fraction mode: switched on by the input pipeline when a typed value is a fraction.
    bool withFraction() const { return withFraction_.load(std::memory_order_relaxed); }
    void setWithFraction(bool on) { withFraction_.store(on, std::memory_order_relaxed); }

    // Set by squareRoot when it was asked for the root of a negative value.
    bool negativeSqrt() const { return negativeSqrt_.load(std::memory_order_relaxed); }
    void setNegativeSqrt(bool on) { negativeSqrt_.store(on, std::memory_order_relaxed); }

    // The signed factor found by the last cancelDown (negative when the denominator was
    // negative); absent before the first cancelDown.
    std::optional<std::int64_t> divisor() const;

    // Decimal mode, no negative root, no divisor, as a fresh calculation starts.
    void resetForNewCalculation();

    // a + b for like terms (same variables and powers); absent results otherwise.
    DigitSumResult add(const Digit& a, const Digit& b, const TypedOperands& typed = {}) const;
    // a − b, with the same like-terms rule and constants handling as add.
    DigitSumResult subtract(const Digit& a, const Digit& b, const TypedOperands& typed = {}) const;
    DigitProductResult multiply(const Digit& a, const Digit& b, const TypedOperands& typed = {});
    // a : b; forceDecimal computes in decimal mode whatever the mode is.
    DigitProductResult divide(const Digit& a, const Digit& b, bool forceDecimal = false,
                              const TypedOperands& typed = {});
    // Replaces numerator and denominator of d by their roots, in d itself, and returns the
    // step. A negative numerator or denominator leaves d unchanged and sets negativeSqrt.
    // A digit without numerator is left unchanged and gives no step.
    std::optional<std::string> squareRoot(Digit& d);
    // The digit reduced by the greatest common divisor of its truncated numerator and
    // denominator, with a negative denominator's sign moved to the numerator and equal
    // constant lists cancelled; both parts absent when nothing reduces.
    DigitReductionResult cancelDown(const Digit& d);

private:
    std::atomic<bool> withFraction_{false};
    std::atomic<bool> negativeSqrt_{false};
    std::atomic<std::int64_t> divisor_{0}; // 0: absent; a found factor is never 0
};

} // namespace quarvel
