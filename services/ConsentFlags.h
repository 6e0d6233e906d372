#pragma once

#include <string_view>

namespace quarvel::services {

// Flags in the per-user key-value store; a flag never written reads as false. A failed write is
// reported on the console and leaves the flag as it was.
bool readFlag(std::string_view key);
void writeFlag(std::string_view key, bool value);

} // namespace quarvel::services
