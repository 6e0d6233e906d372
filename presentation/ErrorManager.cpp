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

constexpr std::string_view kSeparator = "§";

using platform::replaceAll;

ui::Color systemColor(ui::SystemColor color) {
    return ui::Color::systemColor(color, ui::Screen::main().userInterfaceStyle());
}

} // namespace

ErrorManager& ErrorManager::shared() {
    static ErrorManager instance;
    return instance;
}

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

void ErrorManager::updateFields() {
    if (requiredAmountOfFields_ <= 0) {
        return;
    }
    std::int64_t filled = 0;
    TextFieldList empty;
    for (auto& field : allFields()) {
        const auto parent = field->superview();
        if (!parent || parent->isHidden()) {
            continue;
        }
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
    for (const auto& field : fields) {
        if (field) {
            field->setBorderColor(marking);
        }
    }
    showErrorMessage(failure);
}

void ErrorManager::reportError(std::string_view errorId, const TextFieldList& fields) {
    platform::Analytics::shared().logEvent("kivo_got_error",
                                           {{"error_case", std::string(errorId)}});
    if (errorId == kNotEnoughInputValues) {
        std::cout << "INPUT: NOT ENOUGH INPUT VALUES\n";
    } else {
        std::cout << "INPUT ERROR: " << errorId << '\n';
    }
    const auto marking = markingColor(errorId);
    for (const auto& field : fields) {
        if (field) {
            field->setBorderColor(marking);
        }
    }
    showErrorMessage(errorId);
}

ui::Color ErrorManager::markingColor(InputError error) {
    return systemColor(error == InputError::notEnoughInputValues ? ui::SystemColor::SystemOrange
                                                                 : ui::SystemColor::SystemRed);
}

ui::Color ErrorManager::markingColor(std::string_view errorId) {
    return markingColor(errorId == kNotEnoughInputValues ? InputError::notEnoughInputValues
                                                         : InputError::inputParameterError);
}

std::vector<std::string> splitErrorIdentifier(std::string_view errorId) {
    std::vector<std::string> pieces;
    while (true) {
        const auto end = errorId.find(kSeparator);
        const auto piece = errorId.substr(0, end);
        if (!piece.empty()) {
            pieces.emplace_back(piece);
        }
        if (end == std::string_view::npos) {
            return pieces;
        }
        errorId.remove_prefix(end + kSeparator.size());
    }
}

std::string errorMessageText(const InputFailure& failure) {
    std::string text = platform::Strings::shared().localized(failure.identifier());
    const auto bound = [](double value) {
        InputFailure written{InputError::mustBeAtMostX, {}};
        written.upperBound = value;
        const auto raw = written.rawIdentifier();
        return raw.substr(raw.find(kSeparator) + kSeparator.size());
    };
    // "%0" first: a first bound written with "%1" is never filled again by the second.
    if (failure.lowerBound) {
        replaceAll(text, "%0", bound(*failure.lowerBound));
        if (failure.upperBound) {
            replaceAll(text, "%1", bound(*failure.upperBound));
        }
    } else if (failure.upperBound) {
        replaceAll(text, "%0", bound(*failure.upperBound));
    }
    return text;
}

std::optional<std::string> errorMessageText(std::string_view errorId) {
    const auto pieces = splitErrorIdentifier(errorId);
    if (pieces.empty()) {
        return std::nullopt;
    }
    const std::string& key = pieces.front();
    const std::size_t arguments = pieces.size() - 1;
    std::string text = platform::Strings::shared().localized(key);
    if (key == "mustBeBiggerThanXAndLessThanY") {
        if (arguments != 2) {
            return std::nullopt;
        }
        // "%0" first: a first argument holding "%1" is filled again by the second.
        replaceAll(text, "%0", pieces[1]);
        replaceAll(text, "%1", pieces[2]);
    } else if (key == "mustBeGreatherThanX" || key == "mustBeLessThanX" || key == "mustBeAtMostX") {
        if (arguments != 1) {
            return std::nullopt;
        }
        replaceAll(text, "%0", pieces[1]);
    }
    return text;
}

void ErrorManager::showErrorMessage(const InputFailure& failure) {
    showMessage(errorMessageText(failure), failure.error == InputError::oppositionError);
}

void ErrorManager::showErrorMessage(std::string_view errorId) {
    if (const auto text = errorMessageText(errorId)) {
        showMessage(*text, splitErrorIdentifier(errorId).front() == kOppositionError);
    }
}

void ErrorManager::showMessage(const std::string& text, bool asAlert) {
    if (!asAlert) {
        ViewManager::showToast(text);
        return;
    }
    const auto window = ViewManager::keyWindow();
    if (!window || !window->rootViewController()) {
        return;
    }
    showAlert(*window->rootViewController(), LocalizedString::error(), text, {},
              ui::AlertControllerStyle::Alert);
}

} // namespace quarvel
