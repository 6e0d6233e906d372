#pragma once

#include <string>
#include <string_view>

namespace quarvel {

// The typed equation as the preview shows it: "<left> = <right>", an empty side as "0", every
// "*" as " \cdot ", an exponent's digits in braces. Whatever the texts hold, the result is valid
// LaTeX that runs no command: characters with a meaning in LaTeX are escaped, a "^" without
// digits gets an empty exponent, and characters outside printable ASCII are left out.
std::string findXPreviewLatex(std::string_view left, std::string_view right);

} // namespace quarvel
