#include "services/ExternalLink.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/Application.h"

#include <string>

namespace quarvel::services {

bool isOpenableConfigLink(std::string_view text) {
    constexpr std::string_view scheme = "https://";
    if (text.size() <= scheme.size() || !platform::UrlOpener::canOpen(text)) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        const char c = text[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != scheme[i]) {
            return false;
        }
    }
    return true;
}

void openExternalLink(std::string_view text) {
    if (!isOpenableConfigLink(text)) {
        return;
    }
    platform::RunLoop::main().async(
        [link = std::string(text)] { ui::Application::shared().open(link); });
}

} // namespace quarvel::services
