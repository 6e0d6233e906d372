/*
 * Builds a symbol from a JSON object, asking the decoder for the members in declaration order,
 * since a braced initializer is evaluated left to right. Only the rules are requested as optional.
 */
#include "core/Symbol.h"

#include "platform/foundation/Json.h"

namespace quarvel {

Symbol Symbol::decode(platform::JsonDecoder& decoder) {
    return Symbol{
        .category = decoder.require<std::string>("category"),
        .subcategory = decoder.require<std::string>("subcategory"),
        .topic = decoder.require<std::string>("topic"),
        .key = decoder.require<std::string>("key"),
        .latex = decoder.require<std::string>("latex"),
        .name = decoder.require<std::string>("name"),
        .unit = decoder.require<std::string>("unit"),
        .rules = decoder.optional<std::map<std::string, double>>("rules"),
    };
}

} // namespace quarvel
