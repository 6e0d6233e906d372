#pragma once

#include "platform/foundation/StoreSchema.h"

namespace quarvel::shell {

// What the app keeps under each key of its store: a damaged store gives back a value only when
// it is what its key holds (the history a list of records, a flag a boolean).
const platform::StoreSchema& storedValueShapes();

} // namespace quarvel::shell
