#include "core/LocalizedString.h"

#include "core/LocalizedStringKeys.h"

#if __has_include("platform/foundation/LocalizedStrings.h")
#include "platform/foundation/LocalizedStrings.h"
#define QUARVEL_LOOKUP(key) platform::Strings::shared().localized(key)
#else
// Until the string tables land, every text is its key.
#define QUARVEL_LOOKUP(key) std::string(key)
#endif

namespace quarvel::LocalizedString {

// Looked up on every call rather than cached: the language can change while the app runs.
#define QUARVEL_DEFINE_LOCALIZED(member, key)                                                      \
    std::string member() {                                                                         \
        return QUARVEL_LOOKUP(key);                                                                \
    }
QUARVEL_LOCALIZED_STRING_KEYS(QUARVEL_DEFINE_LOCALIZED)
#undef QUARVEL_DEFINE_LOCALIZED

} // namespace quarvel::LocalizedString
