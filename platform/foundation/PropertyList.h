#pragma once

#include "platform/foundation/Expected.h"
#include "platform/foundation/PropertyValue.h"

#include <filesystem>
#include <string_view>

namespace quarvel::platform {

// Reads an XML property list: <plist> holding one of dict, array, string, integer (decimal or
// 0x hex), real (also nan/inf), true, false, date (ISO 8601, UTC) and data (base64). Anything
// else, including binary property lists, gives an error naming the problem and where it is.
Expected<PropertyValue> readPropertyList(std::string_view xml);
Expected<PropertyValue> readPropertyListFile(const std::filesystem::path& path);

} // namespace quarvel::platform
