/*
 * Hands values to the number rule in its table style; "no rounding" just means the largest place
 * count.
 */
#include "core/ShownNumber.h"

#include "core/NumberRule.h"

namespace quarvel {

ShownNumber shownNumber(long double value, int places) {
    return writtenNumber(value, NumberStyle::tables(places));
}

int shownPlaces(int decimalPlaces, bool noRounding) {
    return noRounding ? mostShownPlaces : decimalPlaces;
}

} // namespace quarvel
