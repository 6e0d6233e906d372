// The core sees the foundation only.
#include "core/Seen.h"
#include "platform/foundation/Json.h"
#include "platform/ui/View.h"
