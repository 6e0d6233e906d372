/*
 * Helpers that screens share for tab items, alerts, keypad lookup, text fields and searching. The
 * tab functions build on each other: setUpTabItem() ends in setTabItemEnabled(), which picks a
 * title colour computed from the current palette's text and bar colours. The lookups return the
 * original buttons, fields or texts that match, and an empty result when none does.
 */
#include "presentation/ScreenUtilities.h"

#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/StackView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/Palette.h"
#include "presentation/ViewManager.h"

#include <algorithm>
#include <typeinfo>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace quarvel {
namespace {

// Unicode lower case ("É" becomes "é"); nothing else is folded.
std::string lowercased(std::string_view text) {
    std::string result;
    // The root locale keeps the result independent of the user's language: under Turkish rules "I"
    // would become a dotless "ı", while here it becomes "i".
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(result);
    return result;
}

} // namespace

void setUpTabItem(ui::ViewController& screen, std::string title, bool isEnabled) {
    auto& item = screen.tabItem();
    item.setTitle(std::move(title));
    item.setTitleColor(enabledTabTitleColor());
    item.setTitleFont(ui::Font::named("Avenir-Medium", 14));
    // Sets the title colour once more, so a disabled item ends up with the disabled colour and not
    // the one given above.
    setTabItemEnabled(screen, isEnabled);
}

void setTabItemEnabled(ui::ViewController& screen, bool isEnabled) {
    auto& item = screen.tabItem();
    item.setEnabled(isEnabled);
    // The colour comes from the palette current at this call; after another palette is applied,
    // the function has to be called again for the title to follow.
    item.setTitleColor(isEnabled ? enabledTabTitleColor() : disabledTabTitleColor());
}

ui::Color enabledTabTitleColor(const ui::Color& text, const ui::Color& tabBar) {
    return ColorManager::readableColor(text, tabBar);
}

ui::Color disabledTabTitleColor(const ui::Color& tabBar) {
    constexpr double kVisibleContrast = 3.0;
    // The grey is resolved for the present appearance first, so that contrast is measured on the
    // shade actually shown.
    const auto grey = inactiveTitleColor().resolved(ui::Screen::main().userInterfaceStyle());
    return ColorManager::readableColor(grey, tabBar, kVisibleContrast);
}

ui::Color enabledTabTitleColor() {
    return enabledTabTitleColor(palette::textColor(), palette::c1());
}

ui::Color disabledTabTitleColor() {
    return disabledTabTitleColor(palette::c1());
}

void showAlert(ui::ViewController& screen, std::optional<std::string> title,
               std::optional<std::string> message, std::vector<ui::AlertAction> actions,
               ui::AlertControllerStyle style) {
    auto alert = std::make_shared<ui::AlertController>(std::move(title), std::move(message), style);
    if (actions.empty()) {
        actions.push_back(ui::AlertAction{"OK", ui::AlertActionStyle::Default, {}, true});
    }
    // The list was taken by value, so its actions can be moved out; they are added in list order.
    for (auto& action : actions) {
        alert->addAction(std::move(action));
    }
    screen.present(std::move(alert), true);
}

std::shared_ptr<ui::Button> findKeypadButton(std::string_view title, const ui::View& keypad) {
    for (const auto& subview : keypad.subviews()) {
        // Compares the object's dynamic type, so a class derived from StackView is not entered and
        // one derived from FlatButton is not matched.
        const auto& type = typeid(*subview);
        if (type == typeid(ui::StackView)) {
            // A nested stack is searched to its end before its next sibling; if it holds no match,
            // the loop goes on.
            if (auto found = findKeypadButton(title, *subview)) {
                return found;
            }
        } else if (type == typeid(ui::FlatButton)) {
            auto button = std::static_pointer_cast<ui::Button>(subview);
            if (button->title() == title) {
                return button;
            }
        }
    }
    return nullptr;
}

void alignSearchTextField(ui::SearchBar& searchBar, const ui::View& /*leadingView*/,
                          const ui::View& /*trailingView*/) {
    auto& style = searchBar.searchFieldLayer().style;
    style.cornerRadius = 10;
    style.masksToBounds = true;
}

double bottomSafeAreaInset() {
    if (!ViewManager::keyWindow()) {
        return 0;
    }
    return ui::Screen::main().safeAreaInsets().bottom;
}

void suppressSystemKeyboard(const TextFieldList& fields) {
    // The toolkit's fields never show the system keyboard or a shortcut bar; what remains to
    // switch off is autocorrection.
    for (const auto& field : fields) {
        // Null entries are allowed and skipped.
        if (field) {
            field->setAutocorrectionEnabled(false);
        }
    }
}

TextFieldList filterFieldsByIdentifier(const TextFieldList& fields,
                                       const std::optional<std::vector<std::string>>& identifiers) {
    TextFieldList matching;
    if (!identifiers) {
        return matching;
    }
    for (const auto& field : fields) {
        // Skipped even if the identifiers contain an empty string, which would otherwise match
        // every unnamed field.
        if (!field || field->accessibilityIdentifier().empty()) {
            continue;
        }
        // The comparison is exact and case-sensitive. Fields sharing an identifier are all
        // returned, and an empty list of identifiers matches none.
        if (std::find(identifiers->begin(), identifiers->end(), field->accessibilityIdentifier()) !=
            identifiers->end()) {
            matching.push_back(field);
        }
    }
    return matching;
}

std::map<std::string, std::string>
filterBySearchText(const std::map<std::string, std::string>& texts, std::string_view searchText) {
    const std::string search = lowercased(searchText);
    std::map<std::string, std::string> found;
    for (const auto& [key, text] : texts) {
        // Only the text is searched, not the key. "ÉN" finds "Énergie", but "en" does not, as
        // accents count. An empty search text is found at position 0 of every text, so all entries
        // are returned.
        if (lowercased(text).find(search) != std::string::npos) {
            found.emplace(key, text);
        }
    }
    return found;
}

} // namespace quarvel
