#pragma once

// How a formula's renderings see the shared symbol table and the chosen length unit.

#include <string>
#include <string_view>

namespace quarvel {

struct Formula;

// The LaTeX of the first symbol with the formula's subcategory and topic and this key; the key
// itself when the table has no such symbol.
std::string symbolLatex(const Formula& formula, std::string_view key);

// That symbol's unit in the chosen length unit, as upright LaTeX; empty without a symbol.
std::string symbolUnitLatex(const Formula& formula, std::string_view key);

} // namespace quarvel
