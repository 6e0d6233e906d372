#pragma once

// How a value is written with the unit of its quantity, everywhere a formula table shows one:
// in the input steps, the formula steps and the history summary.

#include <string>
#include <string_view>

namespace quarvel {

// The number, a thin space and the unit ("5\,\mathrm{m}", "78.54\,\mathrm{m}^{2}"); a unit that
// is a superscript follows at once ("53.13^{\circ}"), after a number in the a \cdot 10^{n} form
// braced, since a second superscript would not typeset. Without a unit the number stands alone.
// The unit comes upright from KivoFormulaUnit::unitLatex.
std::string withUnit(std::string numberLatex, std::string_view unitLatex);

} // namespace quarvel
