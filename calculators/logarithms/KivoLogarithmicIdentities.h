#pragma once

#include "calculators/frame/Solution.h"
#include "calculators/logarithms/WorkedNumber.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// The logarithmic-identities calculator: shows with titled LaTeX steps that both sides of one of
// six identities (product, quotient, power, root, change of base, power of base and argument)
// give the same number for the typed values. Writes into the calculation's step collector. One
// object per calculation.
class KivoLogarithmicIdentities {
public:
    explicit KivoLogarithmicIdentities(CalculationContext& context);

    // The four texts with their field ids in the order a, b, u, v; the letter the identity does
    // not use (b in identities 0 to 3, v in 4) is read as empty.
    CalculationResult calculate(const std::optional<std::string>& aText, const std::string& aId,
                                const std::optional<std::string>& bText, const std::string& bId,
                                const std::optional<std::string>& uText, const std::string& uId,
                                const std::optional<std::string>& vText, const std::string& vId,
                                std::int64_t mode);

    // The input step's template of an identity; empty for an unknown one.
    static std::string inputTemplate(std::int64_t mode);
    // The letters an identity reads, by position a, b, u, v.
    static std::vector<bool> usedLetters(std::int64_t mode);

private:
    enum Entry : std::size_t { a = 0, b = 1, u = 2, v = 3 };

    std::optional<InputFailure> checkValues(std::int64_t mode,
                                            const std::vector<std::string>& ids) const;
    void solve(std::int64_t mode);
    void applyProductRule();
    void applyQuotientRule();
    void applyPowerRule();
    void applyRootRule();
    void applyChangeOfBase();
    void applyPowerBaseRule();

    std::string text(Entry entry) const;
    double value(Entry entry) const;
    logarithms::WorkedNumber worked(Entry entry) const;
    void addStep(std::string title, std::string latexString);

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
    std::optional<std::vector<Digit>> allInputs_;
    std::vector<std::string> shownInputs_;
};

} // namespace quarvel
