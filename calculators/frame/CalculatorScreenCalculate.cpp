/*
 * Takes a tap on the calculate button from the fields' texts to a shown solution or to marked
 * fields. tappedCalculateButton() reads the shown fields, has makeCalculation() turn them into a
 * job and gives it to runner_, which hands the result to finishCalculation(). A solution is then
 * settled, recorded, shown and logged; a failure is traced to its fields and reported. The run
 * opened by begin() has to be closed by finish(), also when no job was made.
 */
#include "calculators/frame/CalculatorScreen.h"
#include "core/NumberRule.h"
#include "platform/foundation/Analytics.h"
#include "presentation/ScreenUtilities.h"
#include "presentation/SolutionHandOver.h"

namespace quarvel::frame {

namespace {

platform::PropertyArray stepsAsProperties(const SolutionSteps& steps) {
    platform::PropertyArray list;
    list.reserve(steps.size());
    for (const auto& step : steps) {
        platform::PropertyDictionary entry;
        for (const auto& [name, value] : step) {
            entry.emplace(name, value);
        }
        list.emplace_back(std::move(entry));
    }
    return list;
}

} // namespace

// Climbs from the field through its superviews and stops at the first hidden one. The root view's
// own flag is not looked at; while no view is loaded, root is null and the climb goes to the
// topmost view.
bool CalculatorScreen::isShownOnScreen(const ui::View& field) const {
    const auto root = viewIfLoaded();
    for (const ui::View* current = &field; current != nullptr && current != root.get();) {
        if (current->isHidden()) {
            return false;
        }
        const auto parent = current->superview();
        current = parent.get();
    }
    return true;
}

CalculationInput CalculatorScreen::readInputs() const {
    CalculationInput input;
    for (const auto& id : fieldIds()) {
        // An id with no shown field still gets an entry, with an empty text and tag -1, so the
        // input holds one entry per id in the order of fieldIds(). Of several shown fields the
        // first one counts.
        FieldInput entry{id, "", -1};
        for (const auto& field : fields(id)) {
            // A field in a hidden panel may still hold a text kept from before: it is not read.
            if (isShownOnScreen(*field)) {
                entry.text = field->text();
                entry.tag = field->tag();
                break;
            }
        }
        input.fields.push_back(std::move(entry));
    }
    input.mode = selectedMode();
    return input;
}

void CalculatorScreen::tappedCalculateButton() {
    if (!runner_.begin()) {
        return;
    }
    resetFieldMarks();
    auto job = makeCalculation(readInputs());
    // Without a job finishCalculation() is not reached, so the run is closed here.
    if (!job) {
        runner_.finish();
        return;
    }
    // The callbacks hold the screen weakly: a pending run does not keep it alive, and lock() gives
    // null once it is gone.
    const std::weak_ptr<ViewController> weak = weak_from_this();
    runner_.run(
        std::move(job), settings_.calculatesInBackground, settings_.activityIndicatorDelay,
        [weak] {
            if (auto screen = std::dynamic_pointer_cast<CalculatorScreen>(weak.lock())) {
                screen->showActivityIndicator();
            }
        },
        [weak](CalculationResult result) {
            auto screen = std::dynamic_pointer_cast<CalculatorScreen>(weak.lock());
            if (screen) {
                screen->finishCalculation(std::move(result));
            }
            // Tells the runner whether a screen was still there to take the result.
            return screen != nullptr;
        });
}

void CalculatorScreen::finishCalculation(CalculationResult result) {
    if (result) {
        handleSuccess(std::move(result).value());
    } else {
        handleError(result.error());
    }
    runner_.finish();
    hideActivityIndicator();
}

// The result follows the order of the tags; a tag shared by several fields brings in all of them.
TextFieldList CalculatorScreen::fieldsForTags(const std::vector<std::int64_t>& tags) const {
    TextFieldList found;
    for (const auto tag : tags) {
        for (const auto& field : allFields_) {
            if (field->tag() == tag) {
                found.push_back(field);
            }
        }
    }
    return found;
}

void CalculatorScreen::handleError(const InputFailure& failure) {
    std::vector<std::int64_t> tags;
    std::vector<std::string> ids;
    for (const auto& field : failure.fields) {
        if (field.tag) {
            tags.push_back(*field.tag);
        } else {
            ids.push_back(field.id);
        }
    }
    auto atFault = fieldsForTags(tags);
    for (const auto& field : filterFieldsByIdentifier(allFields_, ids)) {
        atFault.push_back(field);
    }
    showInputError(failure, atFault);
}

void CalculatorScreen::showInputError(const InputFailure& failure, const TextFieldList& fields) {
    // With this setting the failure's own fields are passed over and the empty ones reported
    // instead.
    if (settings_.marksEmptyFieldsWhenNotEnough &&
        failure.error == InputError::notEnoughInputValues) {
        ErrorManager::reportError(failure, emptyFields());
    } else {
        ErrorManager::reportError(failure, fields);
    }
}

void CalculatorScreen::handleSuccess(Solution solution) {
    // Every text settled, also those a model put together without the step collector.
    for (auto& step : solution.steps) {
        for (auto& [key, text] : step) {
            text = settledLatex(text);
        }
    }
    solution.summary = settledLatex(solution.summary);
    // Copied because showSolution() takes solution.steps by move, while the event below still
    // needs them. didCalculate() and saveToHistory() read the whole solution and so also come
    // before the move.
    solutionSteps_ = solution.steps;
    didCalculate(solution);
    saveToHistory(solution);
    showSolution(*this, std::move(solution.steps), std::move(solution.charts),
                 solution.manualImageName.value_or(settings_.manualImageName),
                 solution.rowHeights ? solution.rowHeights : settings_.configuredRowHeights,
                 settings_.rowHeight);
    platform::PropertyDictionary parameters{
        {"solutionStepsCount", static_cast<std::int64_t>(solutionSteps_.size())}};
    if (settings_.eventCarriesSteps) {
        parameters.emplace("solutionSteps", stepsAsProperties(solutionSteps_));
    }
    platform::Analytics::shared().logEvent("kivo_calculate", parameters);
}

void CalculatorScreen::saveToHistory(const Solution& solution) {
    Calculation record;
    if (solution.inputs) {
        record.inputParameters = *solution.inputs;
    } else {
        for (const auto& input : readInputs().fields) {
            if (!input.text.empty() || settings_.historyKeepsEmptyTexts) {
                record.inputParameters[input.id] = input.text;
            }
        }
    }
    record.latexString = solution.summary;
    if (appKey_) {
        record.setupParameter["appKey"] = std::string(rawValue(*appKey_));
    }
    if (const auto mode = selectedMode()) {
        record.setupParameter["inputCalculationSelection"] = *mode;
    }
    // Written last, so a solution's entry named "appKey" or "inputCalculationSelection" replaces
    // the value set above.
    for (const auto& [name, value] : solution.setupEntries) {
        record.setupParameter.insert_or_assign(name, value);
    }
    host_.record(std::move(record));
}

void CalculatorScreen::showActivityIndicator() {
    // The call is delayed and may come after the run has ended; a cover shown then would stay up,
    // since finishCalculation() has already hidden it.
    if (!runner_.isBusy()) {
        return;
    }
    activityCover_->setHidden(false);
    spinner_->startAnimating();
}

void CalculatorScreen::hideActivityIndicator() {
    activityCover_->setHidden(true);
    spinner_->stopAnimating();
}

} // namespace quarvel::frame
