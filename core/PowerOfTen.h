#pragma once

namespace quarvel {

// 10^n in extended precision, exact up to 10^27 (5^27 fits a long double's 64 bits): a long
// double pow costs about a microsecond, and number writing asks for a scale per value. Up to
// 10^400, the scale of the tiny probabilities of a few hundred trials, the pow's own values are
// kept; other n go to pow.
long double powerOfTen(int n);

// floor(log10(magnitude)) or one less, for a positive finite magnitude, from its binary exponent:
// a long double log10 takes several times longer.
int decimalExponentEstimate(long double magnitude);

} // namespace quarvel
