#pragma once

#include "calculators/trigonometry/ExactAngle.h"
#include "core/Digit.h"
#include "core/InputFailure.h"
#include "core/KivoInputManager.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarvel {

// The four terms of a/b = c/d, in that order; the sought one has no numerator yet.
using ProportionTerms = std::array<Digit, 4>;

// The sought term of a proportion worked out the way the steps show it: two given terms
// multiplied (P), then divided by the third (Q). Q is exact, constants and variables included.
struct ProportionSolution {
    Digit product;
    Digit quotient;
    // Q worked out in whole numbers from the typed digits, where they make one: the quotient's
    // doubles lose digits (64.49 \cdot 100 : 10^{-12}).
    std::optional<trigonometry::Ratio> exactQuotient;
    // A given term was typed with more digits than its Digit holds: without the exact quotient,
    // the quotient is rounded whatever its digits look like.
    bool hasRoundedTerm = false;
};

// The typed fields of a proportion calculator, in term order, and the Your Input template.
struct ProportionFields {
    std::vector<std::string> texts;
    std::vector<std::int64_t> tags;
    std::string inputTemplate;
    std::int64_t minimumFilled = 0;
};

// Reads the fields with the input manager (every input a fraction once one holds "/", the input
// steps written) into the first terms; the parser's failure otherwise.
std::optional<InputFailure> readProportionFields(KivoInputManager& inputManager,
                                                 const ProportionFields& fields,
                                                 ProportionTerms& terms, bool& withFraction);

// The first of the first `count` terms without a numerator; 0 when every one has one.
int firstMissingTerm(const ProportionTerms& terms, std::size_t count);

// "inputZeroInDenominator" on each of the given positions whose term is 0 (a term without
// numerator is never 0); nothing when none is.
std::optional<InputFailure> zeroTerms(const ProportionTerms& terms,
                                      const std::vector<int>& positions,
                                      const std::vector<std::int64_t>& tags);

// P and Q for the sought position; absent when a given term has no numerator. `typed` holds
// the fields' texts in term order, where there are any: a typed decimal is exact from them.
std::optional<ProportionSolution> solveProportion(const ProportionTerms& terms, int sought,
                                                  KivoMathOperation& operation,
                                                  std::span<const std::string> typed = {});

// The numbered solution of the proportion for the sought position, shared by the rule of
// proportion and the percentage calculator: Convert (with an unnumbered continuation when a
// denominator is sought), Multiplication, Division and Result. `names` are the LaTeX names of
// the four terms; the sought term is written by its name, the given ones by their values (as
// `typed` holds them where their Digits lost digits).
void writeProportionSteps(KivoStringOutput& output, const ProportionTerms& terms, int sought,
                          const std::array<std::string, 4>& names,
                          const ProportionSolution& solution,
                          std::span<const std::string> typed = {});

// The LaTeX of a term as the proportion steps and summaries write it.
std::string proportionTermLatex(const Digit& term);

// The typed texts of a history summary, read together (every one a fraction once one holds
// "/"): the sought position as soughtName, a text that does not read as "?".
std::vector<std::string> summaryTermsLatex(const std::vector<std::string>& texts, int sought,
                                           const std::string& soughtName);

} // namespace quarvel
