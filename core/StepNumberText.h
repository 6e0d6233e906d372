#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quarvel {

// A number inside a step template, as the rule writes it (core/NumberRule.h): at most ten
// places, marked when rounded ("0.3333333333" with "\approx" beside it), a value that is not 0
// never "0", "1.2345678 \cdot 10^{-7}" where the places would show no digit of it. A whole number
// beyond 2^53 counts as rounded: the fraction arithmetic in doubles may have lost its digits.
std::string stepNumber(double value);

// Fills a step template: each "%g" in turn is replaced by stepNumber of the next number (braced
// where a "^" follows and the number ends in a superscript). The template is never used as a
// printf format; placeholders without a number are left as they are.
std::string fillStepTemplate(std::string_view stepTemplate, std::initializer_list<double> numbers);
// The same with texts already written for the placeholders, each put in as it stands.
std::string fillStepTemplate(std::string_view stepTemplate,
                             std::initializer_list<std::string> texts);

} // namespace quarvel
