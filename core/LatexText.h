#pragma once

#include <string>
#include <string_view>

namespace quarvel {

// True when writing `right` straight after `left` would change the LaTeX: a command word
// followed by a letter (\pi then e would read \pie), or an unescaped backslash at the end of
// `left` (a control space "\ " would swallow the next character).
bool needsSeparatingBlank(std::string_view left, std::string_view right);

// Appends `piece` to `text`, with one blank between them only where needsSeparatingBlank says so.
void appendLatex(std::string& text, std::string_view piece);

// A number's LaTeX with a minus sign put before it ("-3", "-\frac{1}{2}", "-(-3)"); a "0" stays
// "0", so that no value is written as -0.
std::string negatedLatex(std::string_view latex);

} // namespace quarvel
