/*
 * Builds π and e by value, each number the double nearest it.
 */
#include "core/NaturalConstant.h"

namespace quarvel {

NaturalConstant NaturalConstant::pi() {
    return {"π", "\\pi", 3.141592653589793};
}

NaturalConstant NaturalConstant::e() {
    return {"e", "e", 2.718281828459045};
}

} // namespace quarvel
