#include "shell/StoreDamageNotice.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/TextReplace.h"

#include <string>
#include <utility>

namespace quarvel::shell {

std::shared_ptr<ui::AlertController> makeStoreDamageNotice(const platform::StoreDamage& damage,
                                                           std::size_t recoveredHistoryEntries,
                                                           std::function<void()> onClose) {
    const auto& strings = platform::Strings::shared();
    // Placeholders are replaced literally: a translated text is never a format.
    const std::string message =
        strings.localized("storeDamagedText") + "\n\n" +
        platform::replacingAll(strings.localized("storeDamagedHistory"), "{count}",
                               std::to_string(recoveredHistoryEntries)) +
        "\n" +
        platform::replacingAll(strings.localized("storeDamagedCopy"), "{path}",
                               damage.damagedCopy.string());
    auto alert =
        std::make_shared<ui::AlertController>(strings.localized("storeDamagedTitle"), message);
    alert->addAction(ui::AlertAction{strings.localized("storeDamagedOk"),
                                     ui::AlertActionStyle::Default, std::move(onClose)});
    return alert;
}

} // namespace quarvel::shell
