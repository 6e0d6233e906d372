#pragma once

#include "platform/ui/AlertController.h"
#include "presentation/ErrorManager.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

namespace ui {
class Button;
class SearchBar;
class View;
class ViewController;
} // namespace ui

// Tab item of a screen: the title in the palette text colour and "Avenir-Medium" 14, then
// enabled or not.
void setUpTabItem(ui::ViewController& screen, std::string title, bool isEnabled);
// Enables the tab item; a disabled one shows its title in the inactive grey.
void setTabItemEnabled(ui::ViewController& screen, bool isEnabled);
// The title colour of an enabled tab: the text colour, readable (4.5:1) on the tab bar.
ui::Color enabledTabTitleColor(const ui::Color& text, const ui::Color& tabBar);
// The title colour of a disabled tab: the inactive grey, where needed made dark or light enough
// to be seen (3:1) on the tab bar; the item is not dimmed otherwise.
ui::Color disabledTabTitleColor(const ui::Color& tabBar);
// The same on the current palette's tab bar (c1).
ui::Color enabledTabTitleColor();
ui::Color disabledTabTitleColor();

// Presents an alert from the screen, animated. Without actions it gets one "OK" that does nothing.
void showAlert(ui::ViewController& screen, std::optional<std::string> title,
               std::optional<std::string> message, std::vector<ui::AlertAction> actions,
               ui::AlertControllerStyle style = ui::AlertControllerStyle::Alert);

// The first flat button (exactly that class, not a subclass) titled `title`, looking through the
// keypad's subviews and, recursively, into views that are exactly stack views.
std::shared_ptr<ui::Button> findKeypadButton(std::string_view title, const ui::View& keypad);

// Rounds the corners of the search bar's text field. The field keeps the bar's own layout: the
// toolkit has no constraints to pin it between two other views.
void alignSearchTextField(ui::SearchBar& searchBar, const ui::View& leadingView,
                          const ui::View& trailingView);

// The bottom safe-area inset of the key window's screen; 0 without a window.
double bottomSafeAreaInset();

// Only the app's keypad edits the fields: no system keyboard, no autocorrection, no shortcut bar.
void suppressSystemKeyboard(const TextFieldList& fields);

// The fields, in list order, whose accessibility identifier is one of the identifiers. A field
// without an identifier never matches; absent identifiers give no fields.
TextFieldList filterFieldsByIdentifier(const TextFieldList& fields,
                                       const std::optional<std::vector<std::string>>& identifiers);

// The entries whose text, lower-cased, contains the search text, lower-cased; accents and other
// differences are not folded.
std::map<std::string, std::string>
filterBySearchText(const std::map<std::string, std::string>& texts, std::string_view searchText);

} // namespace quarvel
