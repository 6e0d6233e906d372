/*
 * Builds a unit from a JSON object; the factor is required here, so the struct's default never
 * fills in.
 */
#include "core/Unit.h"

#include "platform/foundation/Json.h"

namespace quarvel {

Unit Unit::decode(platform::JsonDecoder& decoder) {
    return Unit{
        .key = decoder.require<std::string>("key"),
        .latex = decoder.require<std::string>("latex"),
        .name = decoder.require<std::string>("name"),
        .factor = decoder.require<double>("factor"),
    };
}

} // namespace quarvel
