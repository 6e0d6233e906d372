#pragma once

#include "calculators/frame/Solution.h"
#include "calculators/logarithms/WorkedNumber.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// The simple-logarithm calculator: one of a^x = b (mode 0), x = log_a b (1), x = log_a b^c (2)
// and a^(cx + d) = b (3), solved for the one letter left empty (always x in mode 3) with titled
// LaTeX steps in the calculation's step collector. One object per calculation.
class KivoSimpleLogarithm {
public:
    explicit KivoSimpleLogarithm(CalculationContext& context);

    // The five texts with their field ids in the order a, b, c, d, x. Letters the mode does not
    // use are read as empty.
    CalculationResult calculate(const std::optional<std::string>& aText, const std::string& aId,
                                const std::optional<std::string>& bText, const std::string& bId,
                                const std::optional<std::string>& cText, const std::string& cId,
                                const std::optional<std::string>& dText, const std::string& dId,
                                const std::optional<std::string>& xText, const std::string& xId,
                                std::int64_t mode);

    // The input step's template for the mode and the first empty text of a, b, (c,) x.
    static std::string inputTemplate(std::int64_t mode, const std::vector<std::string>& texts);

    // The letters a mode reads, by position a, b, c, d, x.
    static std::vector<bool> usedLetters(std::int64_t mode);

private:
    enum Entry : std::size_t { a = 0, b = 1, c = 2, d = 3, x = 4 };

    void solve(std::int64_t mode);
    std::optional<Entry> missingEntry(std::int64_t mode) const;
    std::optional<InputFailure> checkValues(std::int64_t mode, Entry missing,
                                            const std::vector<std::string>& ids) const;

    void solveExponentialBase();
    void solveExponentialValue();
    void solveExponentialExponent();
    void solveLogarithmBase();
    void solveLogarithmArgument();
    void solveLogarithmValue();
    void solvePowerLogarithmBase();
    void solvePowerLogarithmArgument();
    void solvePowerLogarithmExponent();
    void solvePowerLogarithmValue();
    void solveLinearExponent();

    // The entry as the steps show it: typed, or worked out (then rounded where it must be).
    std::string text(Entry entry) const;
    double value(Entry entry) const;
    // "=" when the entries and the other numbers of a line are all shown exactly, else
    // "\approx".
    std::string relation(std::initializer_list<Entry> entries,
                         std::initializer_list<logarithms::ShownWorkedNumber> others = {}) const;
    // An entry worked out from the others takes the place of the empty one.
    void replaceEntry(Entry entry, const Digit& written, const logarithms::WorkedNumber& number);
    logarithms::ShownWorkedNumber logarithmOfBToA() const;
    void addStep(std::string title, std::string latexString);

    KivoMathOperation& operation_;
    KivoStringOutput& output_;
    KivoInputManager& inputManager_;
    std::optional<std::vector<Digit>> allInputs_;
    std::array<logarithms::WorkedNumber, 5> worked_{};
    std::array<logarithms::ShownWorkedNumber, 5> shown_{};
};

} // namespace quarvel
