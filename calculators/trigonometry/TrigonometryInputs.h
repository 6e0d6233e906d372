#pragma once

#include "core/KivoInputManager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::trigonometry {

// Both trigonometry models read their fields alike: by tag, one formula template, the input
// steps shown, no fraction forcing, at least one field filled.
ParseInputsResult parseTaggedInputs(KivoInputManager& inputManager, std::vector<std::string> texts,
                                    std::vector<std::int64_t> tags, std::string inputTemplate);

// The parser's failure on the fields it names, each by its tag alone.
InputFailure failureByTags(const InputFailure& failure);

// The first field whose value carries a letter: the analyses work with numbers only.
std::optional<std::int64_t> fieldWithLetter(const std::vector<DigitPtr>& inputs,
                                            const std::vector<std::int64_t>& tags);

// The LaTeX of a Digit in step lines: no unit, no brackets, no forced fraction, the sign moved
// to the front, at most 10 fraction digits.
std::string latexOf(const Digit& digit);

// The history summary: one part per field, its template with "?" replaced by the LaTeX of the
// text, read as the history reads it; "?" stays for an empty text.
std::string summaryOf(const std::vector<std::string>& templates,
                      const std::vector<std::string>& texts);

} // namespace quarvel::trigonometry
