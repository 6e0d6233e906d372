// A core test follows the core's rules.
#include "core/Seen.h"
#include "presentation/Screen.h"
#include "tests/core/Support.h"
