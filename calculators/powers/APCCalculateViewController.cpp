/*
 * Builds the five mode views of the power screen from one layout table and turns the shown fields
 * into a calculation job. An input has a separate field in each view that uses it, so fields are
 * found by id and then narrowed to the visible view. The chosen operator is kept as an index,
 * which the button titles, the popup and the job read. The job holds copies of the texts, the mode
 * and the operator, so it runs without the screen.
 */
#include "calculators/powers/APCCalculateViewController.h"

#include "calculators/powers/KivoAdvancedPowerCalculator.h"
#include "calculators/powers/PowerScreenSupport.h"
#include "presentation/SelectionPopupTableViewController.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <string>
#include <utility>

namespace quarvel {

namespace {

// The ids sort as a, b, c1, c2, x, y. makeCalculation hands texts and ids on by position, so a new
// or renamed id must keep that order.
constexpr const char* kA = "aTextField";
constexpr const char* kB = "bTextField";
constexpr const char* kC1 = "c1TextField";
constexpr const char* kC2 = "c2TextField";
constexpr const char* kX = "xTextField";
constexpr const char* kY = "yTextField";

// One entry of a mode view, left to right as the expression reads; nullptr is the operator.
struct Slot {
    const char* id;
    const char* placeholder;
};

constexpr Slot kOperatorSlot{nullptr, nullptr};

// The outer index is the mode, 0 to 4, and must stay in step with kModeViewIds and kModeCount. The
// second and third rows are equal because those modes differ in where the brackets stand, not in
// their inputs. The fourth row has a single x, which both of its terms use.
const std::vector<std::vector<Slot>>& modeLayouts() {
    static const std::vector<std::vector<Slot>> layouts{
        {{kC1, "c₁"}, {kX, "x"}, {kA, "a"}},
        {{kC1, "c₁"}, {kX, "x"}, {kA, "a"}, {kB, "b"}},
        {{kC1, "c₁"}, {kX, "x"}, {kA, "a"}, {kB, "b"}},
        {{kC1, "c₁"}, {kX, "x"}, {kA, "a"}, kOperatorSlot, {kC2, "c₂"}, {kB, "b"}},
        {{kC1, "c₁"}, {kX, "x"}, {kA, "a"}, kOperatorSlot, {kC2, "c₂"}, {kY, "y"}, {kB, "b"}},
    };
    return layouts;
}

constexpr const char* kModeViewIds[] = {"modeAView", "modeBView", "modeCView", "modeDView",
                                        "modeEView"};

// Picture segments; the screen builds each mode's view with its operator button.
frame::CalculatorSettings advancedPowerSettings() {
    // The picture names end in a letter counted from the mode: mode 0 gives apc_mode_a and mode 4
    // gives apc_mode_e.
    auto settings = powerScreenSettings(APCCalculateViewController::kManualImage);
    for (std::size_t mode = 0; mode < std::size(kModeViewIds); ++mode) {
        settings.modes.push_back(
            {"", "apc_mode_" + std::string(1, char('a' + mode)), "", {}, kModeViewIds[mode]});
    }
    settings.initialMode = 0;
    return settings;
}

} // namespace

APCCalculateViewController::APCCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(advancedPowerSettings(), host) {}

void APCCalculateViewController::buildInputs(ui::StackView& container) {
    // The fields are made id by id in ascending order, so allFields runs a, b, c1, c2, x, y.
    std::array<std::map<std::string, std::shared_ptr<ui::FloatingLabelTextField>>, kModeCount>
        fieldsOfMode;
    for (const auto* id : {kA, kB, kC1, kC2, kX, kY}) {
        for (std::size_t mode = 0; mode < modeLayouts().size(); ++mode) {
            for (const auto& slot : modeLayouts()[mode]) {
                if (slot.id != nullptr && std::string_view(id) == slot.id) {
                    // One field is made for each mode that uses the id: a gets five, c2 two and y
                    // one, 22 in all.
                    fieldsOfMode[mode][id] = makeInputField({slot.id, slot.placeholder});
                }
            }
        }
    }
    // The second pass puts the fields into reading order, which differs from the order they were
    // made in. An id used in modeLayouts must also be in the list of the first pass, or the lookup
    // here would add an empty pointer to the view.
    for (std::size_t mode = 0; mode < modeLayouts().size(); ++mode) {
        auto view = std::make_shared<ui::StackView>();
        view->setAxis(ui::Axis::Horizontal);
        view->setSpacing(6);
        view->setDistribution(ui::StackDistribution::FillEqually);
        view->setAccessibilityIdentifier(kModeViewIds[mode]);
        for (const auto& slot : modeLayouts()[mode]) {
            if (slot.id != nullptr) {
                view->addArrangedSubview(fieldsOfMode[mode][slot.id]);
                continue;
            }
            auto button = std::make_shared<ui::FloatingActionButton>();
            button->setAccessibilityIdentifier(kOperatorButtonId);
            button->onTap(*this, &APCCalculateViewController::showOperatorPicker);
            // Mode D's button is stored first and mode E's second.
            operatorButtons_.push_back(button);
            view->addArrangedSubview(button);
        }
        container.addArrangedSubview(view);
    }
    // Gives the buttons just made their title; before this call they have none from here.
    setSelectedOperatorIndex(selectedOperatorIndex_);
}

void APCCalculateViewController::setSelectedOperatorIndex(std::int64_t index) {
    // An index that names no operator returns before anything is stored, so the index and the
    // titles stay in step.
    const auto op = operatorTypeFromRawValue(index);
    if (!op) {
        return;
    }
    selectedOperatorIndex_ = index;
    for (const auto& button : operatorButtons_) {
        button->setTitle(std::string(displaySymbol(*op)));
    }
}

void APCCalculateViewController::showOperatorPicker() {
    if (operatorButtons_.empty()) {
        return;
    }
    // Anchored at the button the user sees: the first one sits in mode D's view.
    auto anchor = operatorButtons_.front();
    for (const auto& button : operatorButtons_) {
        if (!button->isHiddenInHierarchy()) {
            anchor = button;
            break;
        }
    }
    // The row picked is passed on as the operator's raw value, so the symbols must be listed in
    // raw value order.
    std::vector<std::string> rows;
    for (const auto symbol : operatorDisplaySymbols) {
        rows.emplace_back(symbol);
    }
    // The popup's callback holds the screen weakly: it does not keep the screen alive, and a pick
    // made after the screen is gone does nothing.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    presentSelectionPopup(
        *this, *anchor, std::move(rows), selectedOperatorIndex_, 80, ui::TextAlignment::Center,
        [weak](std::int64_t row) {
            if (auto screen = std::dynamic_pointer_cast<APCCalculateViewController>(weak.lock())) {
                screen->setSelectedOperatorIndex(row);
            }
        });
}

TextFieldList APCCalculateViewController::shownFields(const std::string& id) const {
    TextFieldList shown;
    for (const auto& field : fields(id)) {
        // A field's superview is its mode view, so the view's hidden state decides for the field.
        // A field that is in no view counts as not shown.
        const auto container = field->superview();
        if (container && !container->isHidden()) {
            shown.push_back(field);
        }
    }
    return shown;
}

TextFieldList APCCalculateViewController::siblingFields() const {
    return fieldsWithCurrentId();
}

void APCCalculateViewController::didRestoreCalculation(const Calculation& record) {
    // The calculator writes this key into its setup entries as a 64-bit integer; key and type must
    // match on both sides. A record without it leaves the operator as it is.
    const auto found = record.setupParameter.find("inputCalculationSelection2");
    if (found == record.setupParameter.end()) {
        return;
    }
    // Only an Int naming one of the four operators is restored.
    if (const auto* index = found->second.as<std::int64_t>()) {
        setSelectedOperatorIndex(*index);
    }
}

frame::CalculationJob
APCCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto ids = allIds();
    // The job below indexes texts and ids from 0 to 5, so any other count gives an empty job.
    if (ids.size() != 6) {
        return {};
    }
    std::vector<std::string> texts;
    for (const auto& id : ids) {
        texts.push_back(input.text(id));
    }
    // An input is demanded only where the current mode shows it: mode A asks for a alone, the
    // other modes for a and b.
    std::vector<std::string> required;
    for (const auto& id : requiredCertainFieldIds_) {
        if (!shownFields(id).empty()) {
            required.push_back(id);
        }
    }
    const auto op = operatorTypeFromRawValue(selectedOperatorIndex_).value_or(OperatorType::add);
    return [texts = std::move(texts), ids, required = std::move(required),
            mode = input.mode.value_or(0), op](CalculationContext& context) {
        return KivoAdvancedPowerCalculator(context).calculate(
            texts[0], ids[0], texts[1], ids[1], texts[2], ids[2], texts[3], ids[3], texts[4],
            ids[4], texts[5], ids[5], mode, op, required);
    };
}

} // namespace quarvel
