#pragma once

#include "core/InputFailure.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

using TextFieldList = std::vector<std::shared_ptr<ui::FloatingLabelTextField>>;

// Makes rejected input visible: locks the empty fields once enough are filled, marks the fields
// at fault and shows the message of a failure. Only here is a failure made into text. Each
// calculator screen keeps an instance for its own fields.
class ErrorManager {
public:
    // The fields of the screen, in its order. Held weakly: the screen owns its fields.
    TextFieldList allFields() const;
    void setAllFields(const TextFieldList& fields);
    // How many filled fields make the input complete; 0 or less turns updateFields off.
    std::int64_t requiredAmountOfFields() const { return requiredAmountOfFields_; }
    void setRequiredAmountOfFields(std::int64_t amount) { requiredAmountOfFields_ = amount; }

    // Enables the shown fields and, once enough of them hold text, locks and greys the empty
    // ones. Fields without a parent view, or whose parent is hidden, are left alone.
    void updateFields();

    // Logs "kivo_got_error", writes a console line, marks the fields orange (not enough input)
    // or red (anything else) and shows the message.
    static void reportError(const InputFailure& failure, const TextFieldList& fields);
    // The border of a field at fault: orange for not enough input, red otherwise.
    static ui::Color markingColor(InputError error);
    // The identifier's message: an alert for contradicting inputs, else a toast with the "§"
    // arguments filled in for "%0" and "%1". A key without its arguments shows nothing.
    static void showErrorMessage(const InputFailure& failure);

private:
    static void showMessage(const std::string& text, bool asAlert);

    std::vector<std::weak_ptr<ui::FloatingLabelTextField>> allFields_;
    std::int64_t requiredAmountOfFields_ = 0;
};

// The message of a failure, its bounds filled in for "%0" and "%1".
std::string errorMessageText(const InputFailure& failure);

} // namespace quarvel
