#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quarvel {

// A number inside a step template: the C "%g" text when it reads back to the same double (every
// number of up to six significant digits), else the shortest "%g"-style text with more digits
// that does, so no digit is silently cut ("1234567", "0.3333333333333333", "1.2345678e-07").
std::string stepNumber(double value);

// Fills a step template: each "%g" in turn is replaced by stepNumber of the next number. The
// template is never used as a printf format; placeholders without a number are left as they are.
std::string fillStepTemplate(std::string_view stepTemplate, std::initializer_list<double> numbers);
// The same with texts already written for the placeholders, each put in as it stands.
std::string fillStepTemplate(std::string_view stepTemplate,
                             std::initializer_list<std::string> texts);

} // namespace quarvel
