#pragma once

#include "platform/foundation/StoreSchema.h"

namespace quarvel::shell {

// Every key the app keeps in its store, with what it holds (the history a list of records, a flag
// a boolean). A stored value that is not what its key holds is taken for damage, and a damaged
// store gives back only these keys, each only with a value of its shape.
const platform::StoreSchema& storedValueShapes();

} // namespace quarvel::shell
