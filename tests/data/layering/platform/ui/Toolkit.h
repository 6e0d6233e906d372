// The toolkit may not reach the bridge above it.
#include "platform/display/WindowBridge.h"
#include "platform/graphics/Color.h"
