#include "calculators/frame/CalculatorScreen.h"

#include "core/KivoMathOperation.h"
#include "platform/foundation/Analytics.h"
#include "platform/foundation/BackgroundQueue.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TabsController.h"
#include "platform/ui/ToolbarController.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/ManualViewController.h"
#include "presentation/Palette.h"
#include "presentation/ScreenUtilities.h"
#include "presentation/ShellServices.h"
#include "presentation/SolutionHandOver.h"
#include "presentation/SolutionViewController.h"
#include "shell/CalcManager.h"
#include "shell/RatingViewController.h"
#include "shell/ShellState.h"

#include <algorithm>

namespace quarvel::frame {

namespace {

std::string localized(const char* key) {
    return platform::Strings::shared().localized(key);
}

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

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

} // namespace

const std::string& CalculationInput::text(std::string_view id) const {
    for (const auto& field : fields) {
        if (field.id == id) {
            return field.text;
        }
    }
    return emptyText();
}

std::int64_t CalculationInput::tag(std::string_view id) const {
    for (const auto& field : fields) {
        if (field.id == id) {
            return field.tag;
        }
    }
    return -1;
}

CalculatorScreen::CalculatorScreen(CalculatorSettings settings) : settings_(std::move(settings)) {
    setUpTabItem(*this, localized("Input"), true);
}

CalculatorScreen::~CalculatorScreen() {
    indicatorTimer_.cancel();
}

// MARK: - Views

void CalculatorScreen::loadView() {
    auto root = std::make_shared<ui::View>();
    root->setAccessibilityIdentifier(kScreenId);
    root->setBackgroundColor(ui::Color::systemColor(ui::SystemColor::SystemBackground));

    content_ = std::make_shared<ui::StackView>();
    content_->setAxis(ui::Axis::Vertical);
    content_->setSpacing(12);
    root->addSubview(content_);

    fillInLabel_ = std::make_shared<ui::Label>();
    fillInLabel_->setNumberOfLines(0);
    fillInLabel_->setTextColor(ui::Color::systemColor(ui::SystemColor::Label));
    content_->addArrangedSubview(fillInLabel_);

    inputs_ = std::make_shared<ui::StackView>();
    inputs_->setAxis(ui::Axis::Vertical);
    inputs_->setSpacing(16);
    content_->addArrangedSubview(inputs_);
    if (!settings_.modeTitles.empty()) {
        modeControl_ = std::make_shared<ui::SegmentedControl>();
        modeControl_->setAccessibilityIdentifier("segmentedControl");
        for (const auto& title : settings_.modeTitles) {
            modeControl_->insertSegment(title, modeControl_->numberOfSegments());
        }
        modeControl_->on(ui::ControlEvent::ValueChanged, *this,
                         &CalculatorScreen::modeControlValueChanged);
        inputs_->addArrangedSubview(modeControl_);
    }
    buildInputs(*inputs_);

    keypad_ = buildKeypad(settings_.keypad);
    content_->addArrangedSubview(keypad_.view);

    if (settings_.hasManualButton) {
        manualButton_ = std::make_shared<ui::FloatingActionButton>();
        manualButton_->setImage(ui::ImageName::symbol("questionmark"));
        manualButton_->setAccessibilityIdentifier("manualButton");
        manualButton_->setTag(ColorManager::kTagAccent);
        root->addSubview(manualButton_);
    }

    activityCover_ = std::make_shared<ui::View>();
    activityCover_->setAccessibilityIdentifier("activityIndicatorView");
    activityCover_->setBackgroundColor(ui::Color::white(0, 0.3));
    activityCover_->setHidden(true);
    spinner_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Large);
    activityCover_->addSubview(spinner_);
    root->addSubview(activityCover_);

    setView(root);
}

void CalculatorScreen::buildInputs(ui::StackView& container) {
    for (const auto& row : settings_.fields) {
        auto rowView = std::make_shared<ui::StackView>();
        rowView->setAxis(ui::Axis::Horizontal);
        rowView->setSpacing(12);
        rowView->setDistribution(ui::StackDistribution::FillEqually);
        for (const auto& item : row) {
            rowView->addArrangedSubview(makeInputField(item));
        }
        container.addArrangedSubview(rowView);
    }
}

std::shared_ptr<ui::FloatingLabelTextField>
CalculatorScreen::makeInputField(const FieldSpec& item) {
    return adoptInputField(std::make_shared<ui::FloatingLabelTextField>(), item);
}

std::shared_ptr<ui::FloatingLabelTextField>
CalculatorScreen::adoptInputField(std::shared_ptr<ui::FloatingLabelTextField> field,
                                  const FieldSpec& item) {
    field->setAccessibilityIdentifier(item.id);
    field->setPlaceholder(item.placeholder.empty() ? item.id : item.placeholder);
    field->setTag(item.tag.value_or(static_cast<int>(allFields_.size()) + 1));
    allFields_.push_back(field);
    return field;
}

void CalculatorScreen::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    const double inset = 16;
    const double bottom = bottomSafeAreaInset();
    content_->setFrame(ui::Rect::make(inset, inset, std::max(0.0, bounds.width() - 2 * inset),
                                      std::max(0.0, bounds.height() - 2 * inset - bottom)));
    if (manualButton_) {
        constexpr double size = 44;
        const double top = settings_.manualButtonAtBottom
                               ? std::max(0.0, bounds.height() - bottom - inset - size)
                               : inset;
        manualButton_->setFrame(
            ui::Rect::make(std::max(0.0, bounds.width() - inset - size), top, size, size));
    }
    activityCover_->setFrame(bounds);
    spinner_->setFrame(ui::Rect::make(bounds.width() / 2 - 20, bounds.height() / 2 - 20, 40, 40));
}

// MARK: - Life cycle

void CalculatorScreen::viewDidLoad() {
    fillInLabel_->setText(localized("Fill in your given numbers:"));
    setUpTabItem(*this, localized("Input"), true);
    setUpToolbar();
    styleInputFields();
    prepareInputFields();
    if (settings_.initialMode) {
        setMode(*settings_.initialMode);
    }
    restoreOnLoad();
    ColorManager::restyleSubviews(*view());
}

void CalculatorScreen::viewWillAppear(bool /*animated*/) {
    if (const auto& banner = bannerView()) {
        banner->setHidden(true);
    }
    layoutViewIfNeeded();
    setUpToolbar();
    // The calculator's palette may have been applied after the view was built (a calculator is
    // chosen after its screen is made), so the styling follows the palette of this moment.
    restylePalette();
    ErrorManager::shared().setAllFields(allFields_);
    ErrorManager::shared().setRequiredAmountOfFields(settings_.requiredAmountOfTextFields);
    ErrorManager::shared().updateFields();
}

void CalculatorScreen::viewDidAppear(bool /*animated*/) {
    shell::RatingViewController::shared()->showRatingIfNeeded(*this);
}

void CalculatorScreen::viewWillLayoutSubviews() {
    setUpToolbar();
}

void CalculatorScreen::viewWillDisappear(bool /*animated*/) {
    storeCurrentInputs();
}

void CalculatorScreen::setUpToolbar() {
    auto toolbar = toolbarController();
    if (!toolbar) {
        return;
    }
    auto button = std::make_shared<ui::IconButton>();
    button->setTitle(localized("Clear"));
    button->setTitleColor(clearButtonTitleColor());
    // The title keeps the default font where no font of this name is installed.
    button->setTitleFont(ui::Font::named("Avenier", 14));
    button->setAccessibilityIdentifier("toolbarRemoveButton");
    button->onTap(*this, &CalculatorScreen::handleClearAllButton);
    clearAllButton_ = button;
    const auto key = currentAppKey();
    toolbar->toolbar().setTitle(key ? localizedTitle(*key) : std::string());
    toolbar->toolbar().setRightViews({button});
}

// Readable on the toolbar, whose shade may leave the palette's text colour too faint.
ui::Color CalculatorScreen::clearButtonTitleColor() {
    return ColorManager::readableColor(
        palette::lightText() ? ui::Color::white(0.9, 1) : ui::Color::white(0.1, 1), palette::c3());
}

void CalculatorScreen::restylePalette() {
    colorFieldLabels();
    ColorManager::restyleSubviews(*view());
}

void CalculatorScreen::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::ViewController::traitCollectionDidChange(previous);
    if (previous.isDark() != traitCollection().isDark() && isViewLoaded()) {
        restylePalette();
        if (clearAllButton_) {
            clearAllButton_->setTitleColor(clearButtonTitleColor());
        }
    }
}

// The palette's shades label the fields; a shade too close to the screen's background (a light
// palette on white, any dark shade on black) gives way to a readable one.
void CalculatorScreen::colorFieldLabels() {
    const auto background = ui::Color::systemColor(ui::SystemColor::SystemBackground,
                                                   isDarkInterface() ? ui::InterfaceStyle::Dark
                                                                     : ui::InterfaceStyle::Light);
    const auto label = ColorManager::readableColor(palette::c2(), background);
    const auto activeLabel = ColorManager::readableColor(palette::c3(), background);
    for (const auto& field : allFields_) {
        field->setPlaceholderColor(label);
        field->setActivePlaceholderColor(activeLabel);
    }
}

void CalculatorScreen::styleInputFields() {
    ErrorManager::shared().setAllFields(allFields_);
    ErrorManager::shared().setRequiredAmountOfFields(settings_.requiredAmountOfTextFields);
    colorFieldLabels();
    for (const auto& field : allFields_) {
        if (settings_.placeholderHasOwnFontAndOffset) {
            // Smaller labels are hard to read on a screen.
            field->setPlaceholderFont(ui::Font::named("HelveticaNeue", 12));
            field->setPlaceholderOffset(-12);
        }
        field->setPlaceholderAlwaysFloating(true);
        field->setBorderShown(true);
        field->setBorderColor(fieldBorderColor());
    }
}

void CalculatorScreen::prepareInputFields() {
    const std::weak_ptr<ui::TextFieldDelegate> delegate =
        std::dynamic_pointer_cast<CalculatorScreen>(shared_from_this());
    for (const auto& field : allFields_) {
        field->setDelegate(delegate);
    }
    suppressSystemKeyboard(allFields_);
    for (const auto& [item, button] : keypad_.keys) {
        switch (item.effect) {
        case KeyEffect::Insert:
        case KeyEffect::ToggleSign:
            button->onTap(*this, &CalculatorScreen::tappedKeypadButton);
            break;
        case KeyEffect::Delete:
            button->onTap(*this, &CalculatorScreen::tappedDeleteButton);
            break;
        case KeyEffect::Calculate:
            button->onTap(*this, &CalculatorScreen::tappedCalculateButton);
            break;
        }
    }
    if (manualButton_) {
        manualButton_->onTap(*this, &CalculatorScreen::tappedManualButton);
    }
}

// MARK: - Fields

std::shared_ptr<ui::FlatButton> CalculatorScreen::calculateButton() const {
    return keypad_.button(KeyEffect::Calculate);
}

std::shared_ptr<ui::FlatButton> CalculatorScreen::deleteButton() const {
    return keypad_.button(KeyEffect::Delete);
}

std::shared_ptr<ui::FlatButton> CalculatorScreen::keyButton(std::string_view title) const {
    for (const auto& [item, button] : keypad_.keys) {
        if (item.title == title &&
            (item.effect == KeyEffect::Insert || item.effect == KeyEffect::ToggleSign)) {
            return button;
        }
    }
    return nullptr;
}

std::shared_ptr<ui::FloatingLabelTextField> CalculatorScreen::field(std::string_view id) const {
    for (const auto& field : allFields_) {
        if (field->accessibilityIdentifier() == id) {
            return field;
        }
    }
    return nullptr;
}

TextFieldList CalculatorScreen::fields(std::string_view id) const {
    TextFieldList found;
    std::copy_if(allFields_.begin(), allFields_.end(), std::back_inserter(found),
                 [id](const auto& field) { return field->accessibilityIdentifier() == id; });
    return found;
}

std::vector<std::string> CalculatorScreen::fieldIds() const {
    std::vector<std::string> ids;
    for (const auto& field : allFields_) {
        const auto& id = field->accessibilityIdentifier();
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::vector<std::string> CalculatorScreen::allIds() const {
    auto ids = fieldIds();
    std::sort(ids.begin(), ids.end());
    return ids;
}

TextFieldList CalculatorScreen::fieldsWithCurrentId() const {
    const auto current = currentTextField();
    return current ? fields(current->accessibilityIdentifier()) : TextFieldList{};
}

TextFieldList CalculatorScreen::emptyFields() const {
    TextFieldList empty;
    std::copy_if(allFields_.begin(), allFields_.end(), std::back_inserter(empty),
                 [](const auto& field) { return field->text().empty(); });
    return empty;
}

void CalculatorScreen::resetFieldMarks() {
    for (const auto& field : allFields_) {
        field->setBorderColor(fieldBorderColor());
    }
}

void CalculatorScreen::setRequiredAmountOfTextFields(std::int64_t amount) {
    settings_.requiredAmountOfTextFields = amount;
    if (amount <= 0) {
        // ErrorManager leaves the fields alone then: undo what an earlier amount locked.
        for (const auto& field : allFields_) {
            field->setEnabled(true);
            field->setBackgroundLayerColor(enabledFieldBackgroundColor());
        }
    }
    ErrorManager::shared().setAllFields(allFields_);
    ErrorManager::shared().setRequiredAmountOfFields(amount);
    ErrorManager::shared().updateFields();
}

bool CalculatorScreen::textFieldShouldBeginEditing(ui::FloatingLabelTextField& field) {
    for (const auto& candidate : allFields_) {
        if (candidate.get() == &field) {
            currentTextField_ = candidate;
            applyKeyEnabling(field);
        }
    }
    return true;
}

void CalculatorScreen::beginEditing(const std::shared_ptr<ui::FloatingLabelTextField>& field) {
    if (field) {
        currentTextField_ = field;
        applyKeyEnabling(*field);
    }
}

void CalculatorScreen::applyKeyEnabling(const ui::FloatingLabelTextField& field) {
    for (const auto& [item, button] : keypad_.keys) {
        if (item.effect != KeyEffect::Insert && item.effect != KeyEffect::ToggleSign) {
            continue;
        }
        setKeyEnabled(*button, isKeyEnabled(item, field));
    }
}

void CalculatorScreen::setKeyEnabled(ui::FlatButton& key, bool enabled) {
    key.setUserInteractionEnabled(enabled);
    key.setAlpha(enabled ? 1.0 : 0.5);
}

// MARK: - Keypad

void CalculatorScreen::setTextOfCurrentId(const std::string& text) {
    // A field the screen does not declare has no siblings and is edited alone.
    if (const auto current = currentTextField()) {
        current->setText(text);
    }
    for (const auto& sibling : fieldsWithCurrentId()) {
        sibling->setText(text);
    }
}

// MARK: - Modes

std::optional<std::int64_t> CalculatorScreen::selectedMode() const {
    if (!modeControl_ || modeControl_->selectedSegmentIndex() == ui::SegmentedControl::kNoSegment) {
        return std::nullopt;
    }
    return modeControl_->selectedSegmentIndex();
}

bool CalculatorScreen::selectModeSegment(std::int64_t mode) {
    return modeControl_ && isRestorableMode(mode) &&
           modeControl_->setSelectedSegmentIndex(static_cast<int>(mode));
}

bool CalculatorScreen::isRestorableMode(std::int64_t mode) const {
    return !modeControl_ || (mode >= 0 && mode < modeControl_->numberOfSegments());
}

void CalculatorScreen::modeControlValueChanged() {
    if (const auto mode = selectedMode()) {
        setMode(*mode);
    }
}

void CalculatorScreen::tappedKeypadButton(ui::FlatButton& keyButton) {
    const auto current = currentTextField();
    const auto* item = keypad_.keyFor(keyButton);
    if (shell::isCalculating() || !current || item == nullptr) {
        return;
    }
    const auto before = current->text();
    const auto cursor = current->selectedRange().location;
    current->replace(current->selectedRange(), "");
    if (current->isFirstResponder()) {
        if (const auto edit = editAtCursor(*item, *current, cursor)) {
            setTextOfCurrentId(edit->text);
            current->setCursor(edit->cursor);
        }
    } else {
        setTextOfCurrentId(current->text());
        current->setCursor(cursor);
    }
    didEditCurrentField(*item, current->text() != before);
}

void CalculatorScreen::tappedDeleteButton() {
    const auto current = currentTextField();
    if (shell::isCalculating() || !current) {
        return;
    }
    const auto key = deleteKey();
    const auto edit = editAtCursor(key, *current, current->selectedRange().location);
    if (!edit) {
        return;
    }
    setTextOfCurrentId(edit->text);
    current->setCursor(edit->cursor);
    didEditCurrentField(key, true);
}

std::optional<TextEdit> CalculatorScreen::editAtCursor(const KeySpec& key,
                                                       const ui::FloatingLabelTextField& field,
                                                       std::int64_t cursor) {
    if (key.effect == KeyEffect::Delete) {
        return applyDelete(field);
    }
    return applyKey(key, field.text(), cursor);
}

void CalculatorScreen::didEditCurrentField(const KeySpec& /*key*/, bool /*textChanged*/) {
    ErrorManager::shared().updateFields();
}

// MARK: - Calculate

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
    if (shell::isCalculating()) {
        return;
    }
    // Set here, on the main thread, before any work is handed over: a second tap does nothing.
    shell::setCalculating(true);
    resetFieldMarks();
    // Screens not yet on a context of their own share these: no calculation inherits the
    // fraction mode or divisor of the one before.
    KivoMathOperation::shared().resetForNewCalculation();
    auto job = makeCalculation(readInputs());
    if (!job) {
        shell::setCalculating(false);
        return;
    }
    if (!settings_.calculatesInBackground) {
        CalculationContext context;
        finishCalculation(job(context));
        return;
    }
    const std::weak_ptr<ViewController> weak = weak_from_this();
    indicatorTimer_.cancel();
    indicatorTimer_ =
        platform::RunLoop::main().asyncAfter(settings_.activityIndicatorDelay, [weak] {
            if (auto screen = std::dynamic_pointer_cast<CalculatorScreen>(weak.lock())) {
                screen->showActivityIndicator();
            }
        });
    platform::BackgroundQueue::global().async(
        [job = std::move(job)] {
            CalculationContext context;
            return job(context);
        },
        [weak](CalculationResult result) {
            if (auto screen = std::dynamic_pointer_cast<CalculatorScreen>(weak.lock())) {
                screen->finishCalculation(std::move(result));
            } else {
                // The screen went away meanwhile; the next screen must still be able to calculate.
                shell::setCalculating(false);
            }
        });
}

void CalculatorScreen::finishCalculation(CalculationResult result) {
    if (result) {
        handleSuccess(std::move(result).value());
    } else {
        handleError(result.error());
    }
    shell::setCalculating(false);
    indicatorTimer_.cancel();
    hideActivityIndicator();
}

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
    if (settings_.marksEmptyFieldsWhenNotEnough &&
        failure.error == InputError::notEnoughInputValues) {
        ErrorManager::reportError(failure, emptyFields());
    } else {
        ErrorManager::reportError(failure, fields);
    }
}

void CalculatorScreen::handleSuccess(Solution solution) {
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
    KivoMathOperation::shared().setWithFraction(false);
    KivoStringOutput::shared().reset();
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
    if (const auto key = currentAppKey()) {
        record.setupParameter["appKey"] = std::string(rawValue(*key));
    }
    if (const auto mode = selectedMode()) {
        record.setupParameter["inputCalculationSelection"] = *mode;
    }
    for (const auto& [name, value] : solution.setupEntries) {
        record.setupParameter.insert_or_assign(name, value);
    }
    shell::CalcManager::shared().insertCalculation(std::move(record));
}

void CalculatorScreen::showActivityIndicator() {
    if (!shell::isCalculating()) {
        return;
    }
    activityCover_->setHidden(false);
    spinner_->startAnimating();
}

void CalculatorScreen::hideActivityIndicator() {
    activityCover_->setHidden(true);
    spinner_->stopAnimating();
}

// MARK: - Clear all, help

void CalculatorScreen::handleClearAllButton() {
    platform::Analytics::shared().logEvent("tapped_clear");
    willClearAll();
    resetFieldMarks();
    if (shell::isCalculating()) {
        return;
    }
    platform::NotificationCenter::shared().post(SolutionViewController::clearNotification);
    for (const auto& field : allFields_) {
        field->setText("");
    }
    resetScreenValues();
    KivoMathOperation::shared().setWithFraction(false);
    KivoStringOutput::shared().reset();
    ErrorManager::shared().updateFields();
    auto& history = shell::CalcManager::shared();
    history.currentCalculation.reset();
    history.saveCurrentSelectedCalculation();
    history.currentSelectedCalculation.reset();
    history.saveCurrentSelectedCalculation();
    if (auto tabs = tabsController()) {
        tabs->select(shell::calculatorTabIndex());
    }
    didClearAll();
}

void CalculatorScreen::tappedManualButton() {
    ManualViewController::present(*this, settings_.manualImageName);
}

// MARK: - Keeping and restoring the inputs

void CalculatorScreen::storeCurrentInputs() {
    Calculation kept;
    for (const auto& field : allFields_) {
        if (!field->text().empty()) {
            kept.inputParameters[field->accessibilityIdentifier()] = field->text();
        }
    }
    auto& history = shell::CalcManager::shared();
    history.currentCalculation = std::move(kept);
    history.saveCurrentSelectedCalculation();
}

void CalculatorScreen::restoreInputs(const std::map<std::string, std::string>& inputParameters) {
    for (const auto& field : allFields_) {
        const auto found = inputParameters.find(field->accessibilityIdentifier());
        field->setText(found == inputParameters.end() ? std::string() : found->second);
    }
}

void CalculatorScreen::restoreOnLoad() {
    auto& history = shell::CalcManager::shared();
    if (history.currentSelectedCalculation) {
        const auto picked = std::move(*history.currentSelectedCalculation);
        history.currentSelectedCalculation.reset();
        history.saveCurrentSelectedCalculation();
        const auto mode = picked.setupParameter.find("inputCalculationSelection");
        if (mode != picked.setupParameter.end()) {
            // A stored mode that is no whole number of this screen's modes is left out; the
            // texts are restored all the same.
            if (const auto* index = mode->second.as<std::int64_t>();
                index != nullptr && isRestorableMode(*index)) {
                setMode(*index);
            }
        }
        restoreInputs(picked.inputParameters);
        didRestoreCalculation(picked);
    } else if (history.currentCalculation && settings_.restoresKeptInputs) {
        restoreInputs(history.currentCalculation->inputParameters);
        didRestoreCalculation(*history.currentCalculation);
    } else {
        return;
    }
    didRestoreInputs();
}

} // namespace quarvel::frame
