#pragma once

// Conversions between property-list values and JSON. Kept apart from PropertyValue.h so that only
// the files that speak JSON see nlohmann (and then only its forward declarations here).

#include "platform/foundation/Expected.h"
#include "platform/foundation/PropertyValue.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace quarvel::platform {

// Storage form: lossless, used for the key-value store and the analytics log.
// Texts, integers, finite doubles, booleans, arrays and dictionaries are plain JSON (integers stay
// integers, doubles keep a fraction or exponent, e.g. 2.0). The other kinds are objects with one
// tag member:
//   date                      {"$date": "2024-05-01T12:30:00.25Z"}   (ISO 8601, UTC)
//   data                      {"$data": "AAEC"}                      (base64)
//   NaN, infinity             {"$real": "nan" | "inf" | "-inf"}
//   a dictionary that itself has exactly one member named like a tag
//                             {"$dict": {"$date": ...}}
// Any other object is a dictionary.
nlohmann::json toStorageJson(const PropertyValue& value);
Expected<PropertyValue> fromStorageJson(const nlohmann::json& json);

// The storage form as compact JSON text. Fails on text that is not valid UTF-8.
Expected<std::string> encodeStorageText(const PropertyValue& value);
Expected<PropertyValue> decodeStorageText(std::string_view text);

// Plain form: what a JSON document can hold. Dates, data and non-finite doubles have no plain form
// and make the conversion fail; JSON null has no property-list form. Errors name the position
// within the value, prefixed by `path` when given (e.g. "apps[0].name").
Expected<nlohmann::json> toPlainJson(const PropertyValue& value);
Expected<PropertyValue> fromPlainJson(const nlohmann::json& json, const std::string& path = "");
// JSON text to its plain property-list form.
Expected<PropertyValue> parsePlainJsonText(std::string_view text);

// The plain form as JSON text (indented when pretty). Fails as toPlainJson, or on invalid UTF-8.
Expected<std::string> toPlainJsonText(const PropertyValue& value, bool pretty = false);

} // namespace quarvel::platform
