#pragma once

#include "core/AppKey.h"
#include "core/Calculation.h"

namespace quarvel::shell {

// The worked example of a calculator that a new installation finds in its history: the summary,
// the field texts under the field ids the calculator's screen stores, and its set-up ("appKey"
// and the modes). Texts that are localized are taken in the current language.
Calculation exampleCalculation(AppKey key);

} // namespace quarvel::shell
