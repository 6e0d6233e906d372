#pragma once

#include "platform/foundation/Expected.h"

#include <cstdint>
#include <string>
#include <variant>

namespace quarvel {

// The error of the catalogue loaders when a file is missing or cannot be read.
enum class FormulaError : std::uint8_t { configurationFailed };

// Why a catalogue file did not load: FormulaError for a missing or unreadable file, the
// decoder's own error for a file that is not a valid catalogue.
using CatalogueError = std::variant<FormulaError, platform::Error>;

// A loader's outcome; on failure the catalogue keeps what it held before.
using CatalogueLoadResult = platform::Expected<void, CatalogueError>;

// One line for the console: "configurationFailed" or the decoder's message.
std::string describe(const CatalogueError& error);

} // namespace quarvel
