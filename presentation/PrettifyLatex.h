#pragma once

#include <string>
#include <string_view>

namespace quarvel {

// Rewrites the raw LaTeX of a solution step for typesetting: parentheses that grow with their
// content, no doubled signs or blanks, no ".0" endings and "*" as a multiplication dot. The rules
// run until a pass changes nothing. A coloured part keeps the spacing it would have uncoloured: an
// added space would push it (and a row that starts with it) away from the rows around it.
//
// Only parentheses that close each other inside one group (the same braces, the same cell of
// an alignment, not in text) grow, so the result never holds a \left without its \right; a lone
// parenthesis such as the one of an item label "II)" stays as it is.
std::string prettifyLatex(std::string_view latex);

} // namespace quarvel
