/*
 * Turns input state and failures into something visible on a calculator screen. updateFields works
 * on the instance's own fields and is meant to be run again as their text changes, since it
 * derives the locked state afresh. Reporting is static and independent of that list: reportError
 * logs, colours the fields it is given, then passes the failure on through message lookup to a
 * toast or an alert.
 */
#include "presentation/ErrorManager.h"

#include "core/LocalizedString.h"
#include "platform/foundation/Analytics.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/TextReplace.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"
#include "presentation/Colors.h"
#include "presentation/ScreenUtilities.h"
#include "presentation/ViewManager.h"

#include <iostream>

namespace quarvel {
namespace {

using platform::replaceAll;

ui::Color systemColor(ui::SystemColor color) {
    return ui::Color::systemColor(color, ui::Screen::main().userInterfaceStyle());
}

} // namespace

// Fields already destroyed are skipped, so the list can be shorter than the one set, though its
// order is kept.
TextFieldList ErrorManager::allFields() const {
    TextFieldList fields;
    for (const auto& weak : allFields_) {
        if (auto field = weak.lock()) {
            fields.push_back(std::move(field));
        }
    }
    return fields;
}

void ErrorManager::setAllFields(const TextFieldList& fields) {
    allFields_.assign(fields.begin(), fields.end());
}

// Works in two passes: the first unlocks and counts, the second locks. With 3 required and 3 of 5
// shown fields filled, the 2 empty ones are locked; once one of the filled fields is cleared, the
// count is 2 and the early return leaves all 5 enabled.
void ErrorManager::updateFields() {
    if (requiredAmountOfFields_ <= 0) {
        return;
    }
    std::int64_t filled = 0;
    TextFieldList empty;
    for (auto& field : allFields()) {
        // Skipped fields are not counted either, so text in a hidden field does not help to reach
        // the required amount.
        const auto parent = field->superview();
        if (!parent || parent->isHidden()) {
            continue;
        }
        // Unlocking comes before the count is known, because this is the only step that releases a
        // field locked by an earlier run.
        field->setEnabled(true);
        field->setBackgroundLayerColor(enabledFieldBackgroundColor());
        if (field->text().empty()) {
            empty.push_back(field);
        } else {
            ++filled;
        }
    }
    if (filled < requiredAmountOfFields_) {
        return;
    }
    for (auto& field : empty) {
        field->setEnabled(false);
        field->setBackgroundLayerColor(disabledFieldBackgroundColor());
    }
}

void ErrorManager::reportError(const InputFailure& failure, const TextFieldList& fields) {
    platform::Analytics::shared().logEvent("kivo_got_error",
                                           {{"error_case", failure.rawIdentifier()}});
    if (failure.error == InputError::notEnoughInputValues) {
        std::cout << "INPUT: NOT ENOUGH INPUT VALUES\n";
    } else {
        std::cout << "INPUT ERROR: " << failure.rawIdentifier() << '\n';
    }
    const auto marking = markingColor(failure.error);
    // Null entries are allowed and skipped. The marking stays until something else sets the border
    // colour.
    for (const auto& field : fields) {
        if (field) {
            field->setBorderColor(marking);
        }
    }
    showErrorMessage(failure);
}

ui::Color ErrorManager::markingColor(InputError error) {
    return systemColor(error == InputError::notEnoughInputValues ? ui::SystemColor::SystemOrange
                                                                 : ui::SystemColor::SystemRed);
}

std::string errorMessageText(const InputFailure& failure) {
    std::string text = platform::Strings::shared().localized(failure.identifier());
    // "%0" first: a first bound written with "%1" is never filled again by the second.
    if (failure.lowerBound) {
        replaceAll(text, "%0", boundText(*failure.lowerBound));
        if (failure.upperBound) {
            replaceAll(text, "%1", boundText(*failure.upperBound));
        }
    } else if (failure.upperBound) {
        // A lone upper bound takes "%0", so a message with one argument uses that placeholder
        // whichever bound is present.
        replaceAll(text, "%0", boundText(*failure.upperBound));
    }
    return text;
}

void ErrorManager::showErrorMessage(const InputFailure& failure) {
    showMessage(errorMessageText(failure), failure.error == InputError::oppositionError);
}

void ErrorManager::showMessage(const std::string& text, bool asAlert) {
    if (!asAlert) {
        ViewManager::showToast(text);
        return;
    }
    const auto window = ViewManager::keyWindow();
    // An alert needs a controller to present it; without a key window or its root controller the
    // message is dropped.
    if (!window || !window->rootViewController()) {
        return;
    }
    showAlert(*window->rootViewController(), LocalizedString::error(), text, {},
              ui::AlertControllerStyle::Alert);
}

} // namespace quarvel
