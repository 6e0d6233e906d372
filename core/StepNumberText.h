#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quarvel {

// A number inside a step template: the C "%g" text when it reads back to the same double (every
// number of up to six significant digits), else the shortest "%g"-style text with more digits
// that does, so no digit is silently cut ("1234567", "0.3333333333333333"); the exponent form
// written as LaTeX reads it ("1.2345678 \cdot 10^{-7}").
std::string stepNumber(double value);
// The same digits with the exponent form as C writes it ("1.2345678e-07"), for texts that are
// read back as numbers.
std::string stepNumberDigits(double value);

// Fills a step template: each "%g" in turn is replaced by stepNumber of the next number (braced
// where a "^" follows and the number ends in a superscript). The template is never used as a
// printf format; placeholders without a number are left as they are.
std::string fillStepTemplate(std::string_view stepTemplate, std::initializer_list<double> numbers);
// The same with texts already written for the placeholders, each put in as it stands.
std::string fillStepTemplate(std::string_view stepTemplate,
                             std::initializer_list<std::string> texts);

} // namespace quarvel
