#pragma once

#include "calculators/frame/Solution.h"
#include "calculators/trigonometry/ExactAngle.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"
#include "core/KivoInputManager.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/OperatorType.h"
#include "core/ShownNumber.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// The typed text of one field of the simple fraction calculator and its view tag.
struct SimpleFractionField {
    std::optional<std::string> text; // absent counts as ""
    std::int64_t tag = 0;
};

// a/b ∘ c/d for the four basic operators, each of a to d a whole number, decimal, fraction, π,
// e or a letter. The inputs are parsed by the core's input pipeline, the two fractions formed
// (by division when a pair holds a fraction or decimal) and the operation written as numbered
// steps into the context's collector. One object per calculation.
class KivoSimpleFractionCalculator {
public:
    explicit KivoSimpleFractionCalculator(CalculationContext& context);

    // The steps (the collector's whole list) and the history summary, or the failure with the
    // fields at fault.
    CalculationResult calculate(const SimpleFractionField& a, const SimpleFractionField& b,
                                const SimpleFractionField& c, const SimpleFractionField& d,
                                OperatorType op);

    // The history summary "\frac{A}{B} op \frac{C}{D} = ?" of four typed texts; texts that do
    // not read are written as missing values.
    static std::string summaryLatex(const std::array<std::string, 4>& texts, OperatorType op);
    // The operator between the two fractions of a summary; absent when none stands there.
    static std::optional<OperatorType> operatorFromSummary(std::string_view latex);

    // The two fractions as formed, and whether they are worked in fraction mode.
    const Digit& ab() const { return ab_; }
    const Digit& cd() const { return cd_; }
    bool withFraction() const { return withFraction_; }

private:
    // The pair's fraction from its numerator and denominator and their typed texts, with the
    // parts its steps write as typed; false when the division gave nothing (the forming stops).
    bool formPair(std::array<const Digit*, 2> parts, std::array<std::string_view, 2> typed,
                  Digit& pair, TypedOperand& pairTyped, bool& dividedPair);
    // The pair as the modified input writes it: its typed parts as typed.
    static std::string pairLatex(const Digit& pair, const TypedOperand& typed);
    void addSumSteps(OperatorType op);
    void addProductSteps(OperatorType op);
    // "Result": the input step with "?" replaced by the final fraction (or the unsimplified
    // expression when the operation gave nothing), then its decimal value when it has one.
    void addResultStep(const std::string& finalLatex, const std::optional<ShownNumber>& value);
    std::string numberedTitle(const std::string& text);
    // a/b op c/d in whole numbers from the typed digits; absent where they make no such fraction.
    std::optional<trigonometry::Ratio>
    exactResult(OperatorType op, const std::array<const SimpleFractionField*, 4>& fields) const;
    // The result's fraction and value, from the exact result where there is one.
    std::string resultFractionLatex(const Digit& result) const;
    std::optional<ShownNumber> decimalValue(const Digit& result) const;

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
    bool withFraction_ = false;
    Digit a_{std::nullopt, 1.0};
    Digit b_{std::nullopt, 1.0};
    Digit c_{std::nullopt, 1.0};
    Digit d_{std::nullopt, 1.0};
    Digit ab_{std::nullopt, 1.0};
    Digit cd_{std::nullopt, 1.0};
    TypedOperands typed_;
    std::optional<trigonometry::Ratio> exact_;
};

} // namespace quarvel
