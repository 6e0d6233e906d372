#pragma once

#include "core/KivoFormula.h"
#include "core/KivoFormulaSymbol.h"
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

// A model run on the formula and symbol catalogues it loads, which are emptied afterwards.
class CatalogueModelTest : public CalculatorModelTest {
protected:
    void TearDown() override {
        KivoFormula::shared().formulas.clear();
        KivoFormulaSymbol::shared().symbols.clear();
        CalculatorModelTest::TearDown();
    }
};

} // namespace quarvel::testsupport
