#pragma once

#include "core/FormulaCatalogues.h"
#include "core/KivoStringOutput.h"
#include "platform/foundation/LocalizedStrings.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quarvel::testsupport {

// A calculator model run in English; each calculation brings its own context.
class CalculatorModelTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Strings::shared().setLanguage("en"); }

    // "title: latex" per step from step `first` on, one a line; a message step as
    // "title: » message".
    static std::string stepTranscript(const std::optional<SolutionSteps>& solution,
                                      std::size_t first) {
        std::string text;
        const auto steps = solution.value_or(SolutionSteps{});
        for (std::size_t index = first; index < steps.size(); ++index) {
            const auto& step = steps[index];
            const auto latex = step.find("latexString");
            text += step.at("title") + ": " +
                    (latex != step.end() ? latex->second : "» " + step.at("messageString")) + "\n";
        }
        return text;
    }
};

// A model run on the app's formula and symbol catalogues of one shape, which each calculation
// gets in its context.
class CatalogueModelTest : public CalculatorModelTest {
protected:
    // True when both files read.
    bool loadCatalogues(std::string_view formulaFile, std::string_view symbolFile) {
        const auto formulas = KivoFormula::named(formulaFile);
        const auto symbols = KivoFormulaSymbol::named(symbolFile);
        if (!formulas || !symbols) {
            return false;
        }
        catalogues.formulas = *formulas;
        catalogues.symbols = *symbols;
        return true;
    }

    FormulaCatalogues catalogues;
};

} // namespace quarvel::testsupport
