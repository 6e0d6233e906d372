#include "core/LocalizedString.h"

#include "core/LocalizedStringKeys.h"
#include "platform/foundation/LocalizedStrings.h"

namespace quarvel::LocalizedString {

// Looked up on every call rather than cached: the language can change while the app runs, and
// the string tables keep their texts loaded anyway.
#define QUARVEL_DEFINE_LOCALIZED(member, key)                                                      \
    std::string member() {                                                                         \
        return platform::Strings::shared().localized(key);                                         \
    }
QUARVEL_LOCALIZED_STRING_KEYS(QUARVEL_DEFINE_LOCALIZED)
#undef QUARVEL_DEFINE_LOCALIZED

} // namespace quarvel::LocalizedString
