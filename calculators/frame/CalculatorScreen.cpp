/*
 * Builds the common view of a calculator from its settings and looks after its fields, colours,
 * toolbar and Clear button. loadView creates the views and fills allFields_, viewDidLoad then
 * styles the fields and connects the keys, and later appearances refresh colours and the field
 * lock. Nearly everything works from allFields_, whose order is the order of creation. The error
 * manager holds its own list and required amount, so both are handed over before updateFields is
 * called. Subclasses change the layout by overriding buildInputs and making their fields through
 * makeInputField.
 */
#include "calculators/frame/CalculatorScreen.h"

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
#include "presentation/SolutionHandOver.h"
#include "presentation/SolutionViewController.h"

#include <algorithm>

namespace quarvel::frame {

namespace {

std::string localized(const char* key) {
    return platform::Strings::shared().localized(key);
}

// text() returns a reference, so the empty string has to live on after the call; a local one would
// leave the reference dangling.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

} // namespace

// An id that is not found reads as an empty text, the same as a field left blank. If several
// fields share the id, the first one counts.
const std::string& CalculationInput::text(std::string_view id) const {
    for (const auto& field : fields) {
        if (field.id == id) {
            return field.text;
        }
    }
    return emptyText();
}

// Automatic tags start at 1, so -1 for an unknown id cannot be mistaken for one of them.
std::int64_t CalculationInput::tag(std::string_view id) const {
    for (const auto& field : fields) {
        if (field.id == id) {
            return field.tag;
        }
    }
    return -1;
}

// These modes have a title and nothing else. As their field layout is empty, buildInputs makes no
// panel for them.
std::vector<ModeSpec> titledModes(const std::vector<std::string>& titles) {
    std::vector<ModeSpec> modes;
    for (const auto& title : titles) {
        modes.push_back(ModeSpec{title, {}, {}, {}, {}});
    }
    return modes;
}

CalculatorScreen::CalculatorScreen(CalculatorSettings settings, CalculatorHost& host)
    : settings_(std::move(settings)), host_(host), runner_(host) {
    // Set here as well as in viewDidLoad, so the tab has its title before the view is loaded.
    setUpTabItem(*this, localized("Input"), true);
}

CalculatorScreen::~CalculatorScreen() = default;

// MARK: - Views

void CalculatorScreen::loadView() {
    // The views are made in an order that matters: the content stack shows the label, the inputs
    // and the keypad as they are added, and the cover is added to the root last.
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
    // The mode control is built before the fields, so what it adds to the inputs stands above
    // them.
    buildModeControl();
    // This is a virtual call that runs while allFields_ is being filled. An override has to create
    // its fields here, since viewDidLoad styles and connects just the ones registered by then.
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
    // Added after the content and the manual button, the cover lies over both once it is shown.
    root->addSubview(activityCover_);

    setView(root);
}

void CalculatorScreen::buildInputs(ui::StackView& container) {
    const auto addRows = [this](ui::StackView& into, const FieldLayout& layout) {
        for (const auto& row : layout) {
            auto rowView = std::make_shared<ui::StackView>();
            rowView->setAxis(ui::Axis::Horizontal);
            rowView->setSpacing(12);
            rowView->setDistribution(ui::StackDistribution::FillEqually);
            for (const auto& item : row) {
                rowView->addArrangedSubview(makeInputField(item));
            }
            into.addArrangedSubview(rowView);
        }
    };
    // Panels of the modes come before the shared rows, and automatic tags run on across them. Two
    // fields in a mode followed by two shared ones get 1, 2, 3 and 4.
    for (const auto& mode : settings_.modes) {
        if (mode.fields.empty()) {
            continue;
        }
        auto panel = std::make_shared<ui::StackView>();
        panel->setAxis(ui::Axis::Vertical);
        panel->setSpacing(16);
        panel->setAccessibilityIdentifier(mode.panelId);
        addRows(*panel, mode.fields);
        container.addArrangedSubview(panel);
    }
    addRows(container, settings_.fields);
}

// Plain fields and fields a subclass has made itself take the same path, so both get an id, a
// placeholder and a tag and are registered.
std::shared_ptr<ui::FloatingLabelTextField>
CalculatorScreen::makeInputField(const FieldSpec& item) {
    return adoptInputField(std::make_shared<ui::FloatingLabelTextField>(), item);
}

std::shared_ptr<ui::FloatingLabelTextField>
CalculatorScreen::adoptInputField(std::shared_ptr<ui::FloatingLabelTextField> field,
                                  const FieldSpec& item) {
    field->setAccessibilityIdentifier(item.id);
    field->setPlaceholder(item.placeholder.empty() ? item.id : item.placeholder);
    // The tag is taken before the field is added: with two fields registered, the third gets 3. A
    // tag given in the spec does not shift the count, so a second field after one tagged 10 still
    // gets 2.
    field->setTag(item.tag.value_or(static_cast<int>(allFields_.size()) + 1));
    allFields_.push_back(field);
    return field;
}

void CalculatorScreen::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    const double inset = 16;
    const double bottom = bottomSafeAreaInset();
    // For bounds of 375 by 812 and a bottom inset of 34, the content is 375 - 32 = 343 wide and
    // 812 - 32 - 34 = 746 high. The lower limit of 0 keeps the size from going negative while the
    // view is still very small.
    content_->setFrame(ui::Rect::make(inset, inset, std::max(0.0, bounds.width() - 2 * inset),
                                      std::max(0.0, bounds.height() - 2 * inset - bottom)));
    if (manualButton_) {
        constexpr double size = 44;
        // At the bottom the button stays clear of the inset: for a height of 812 and an inset of
        // 34, its top is 812 - 34 - 16 - 44 = 718.
        const double top = settings_.manualButtonAtBottom
                               ? std::max(0.0, bounds.height() - bottom - inset - size)
                               : inset;
        manualButton_->setFrame(
            ui::Rect::make(std::max(0.0, bounds.width() - inset - size), top, size, size));
    }
    activityCover_->setFrame(bounds);
    // Half of the spinner's 40 is taken off the middle of each side to centre it.
    spinner_->setFrame(ui::Rect::make(bounds.width() / 2 - 20, bounds.height() / 2 - 20, 40, 40));
}

// MARK: - Life cycle

void CalculatorScreen::viewDidLoad() {
    // Fields are styled and connected first, then the initial mode is chosen, and only then are
    // earlier inputs restored, so the restored state has the last word over the initial mode.
    // Restyling at the end takes in whatever these steps have added.
    fillInLabel_->setText(localized("Fill in your given numbers:"));
    setUpTabItem(*this, localized("Input"), true);
    setUpToolbar();
    styleInputFields();
    prepareInputFields();
    if (settings_.initialMode) {
        chooseMode(*settings_.initialMode);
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
    // The list and the amount are handed over anew, because a subclass or a mode may have changed
    // them since the view was loaded.
    errorManager_.setAllFields(allFields_);
    errorManager_.setRequiredAmountOfFields(settings_.requiredAmountOfTextFields);
    errorManager_.updateFields();
}

void CalculatorScreen::viewDidAppear(bool /*animated*/) {
    host_.showRatingIfNeeded(*this);
}

void CalculatorScreen::viewWillLayoutSubviews() {
    // The toolbar is set up again on layout, as it may not have been reachable when the view was
    // loaded.
    setUpToolbar();
}

void CalculatorScreen::viewWillDisappear(bool /*animated*/) {
    storeCurrentInputs();
}

void CalculatorScreen::setUpToolbar() {
    auto toolbar = toolbarController();
    // Outside a toolbar controller there is nothing to fill in, and clearAllButton_ keeps its
    // earlier value.
    if (!toolbar) {
        return;
    }
    // Every call that gets this far makes a new button, which takes the place of the previous one
    // in the right views. A reference to the old button held elsewhere would no longer be the one
    // on screen.
    auto button = std::make_shared<ui::IconButton>();
    button->setTitle(localized("Clear"));
    button->setTitleColor(clearButtonTitleColor());
    // The title keeps the default font where no font of this name is installed.
    button->setTitleFont(ui::Font::named("Avenier", 14));
    button->setAccessibilityIdentifier("toolbarRemoveButton");
    button->onTap(*this, &CalculatorScreen::handleClearAllButton);
    // Kept so that a change between light and dark can recolour the title without another toolbar
    // setup.
    clearAllButton_ = button;
    // Standing in for the empty calculator tab while no calculator is chosen, it names none.
    const bool named = appKey_ && host_.chosenCalculator();
    toolbar->toolbar().setTitle(named ? localizedTitle(*appKey_) : std::string());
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
    // Other trait changes leave the colours alone. Before the view is loaded there are no fields
    // to recolour, and viewWillAppear applies the palette later anyway.
    if (previous.isDark() != traitCollection().isDark() && isViewLoaded()) {
        restylePalette();
        // The button sits in the toolbar, outside this screen's view, so restylePalette does not
        // reach it.
        if (clearAllButton_) {
            clearAllButton_->setTitleColor(clearButtonTitleColor());
        }
    }
}

// The palette's shades label the fields; a shade too close to the screen's background (a light
// palette on white, any dark shade on black) gives way to a readable one.
void CalculatorScreen::colorFieldLabels() {
    // The background is resolved for the interface style in use, because the labels are judged
    // readable against this very shade.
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
    errorManager_.setAllFields(allFields_);
    errorManager_.setRequiredAmountOfFields(settings_.requiredAmountOfTextFields);
    colorFieldLabels();
    // Runs over the registered fields only, so a field made later has to be styled by whoever adds
    // it.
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
    // The screen owns its fields, so a strong pointer back would keep both alive for good.
    // shared_from_this needs a shared_ptr that already owns the screen, which is why this cannot
    // be done in the constructor.
    const std::weak_ptr<ui::TextFieldDelegate> delegate =
        std::dynamic_pointer_cast<CalculatorScreen>(shared_from_this());
    for (const auto& field : allFields_) {
        field->setDelegate(delegate);
    }
    suppressSystemKeyboard(allFields_);
    for (const auto& [item, button] : keypad_.keys) {
        // Keys are connected by effect and not by title. The sign key shares the handler of the
        // typing keys, which therefore has to tell the two apart. A new effect needs a case here,
        // or its key does nothing when tapped.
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

// Only keys that type or toggle the sign are searched, so a title shared with Delete or Calculate
// does not return one of those. The result is null when no key matches.
std::shared_ptr<ui::FlatButton> CalculatorScreen::keyButton(std::string_view title) const {
    for (const auto& [item, button] : keypad_.keys) {
        if (item.title == title &&
            (item.effect == KeyEffect::Insert || item.effect == KeyEffect::ToggleSign)) {
            return button;
        }
    }
    return nullptr;
}

// Gives the first match in creation order, or null; where an id is used more than once, fields()
// returns all of them.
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

// Each id is listed once, at its first place: fields with the ids a, b, a give a, b.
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

// Without a current field the list is empty, so callers can loop over it without a check.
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
    // Stored in the settings too, since viewWillAppear hands that value to the error manager again
    // and would otherwise bring the old amount back.
    settings_.requiredAmountOfTextFields = amount;
    if (amount <= 0) {
        // The lock leaves the fields alone then: undo what an earlier amount locked.
        for (const auto& field : allFields_) {
            field->setEnabled(true);
            field->setBackgroundLayerColor(enabledFieldBackgroundColor());
        }
    }
    errorManager_.setAllFields(allFields_);
    errorManager_.setRequiredAmountOfFields(amount);
    errorManager_.updateFields();
}

// MARK: - Clear all, help

void CalculatorScreen::handleClearAllButton() {
    platform::Analytics::shared().logEvent("tapped_clear");
    willClearAll();
    resetFieldMarks();
    // While a calculation runs the tap ends here: border marks are gone, but texts, kept inputs
    // and the chosen tab stay as they are.
    if (runner_.isBusy()) {
        return;
    }
    platform::NotificationCenter::shared().post(SolutionViewController::clearNotification);
    for (const auto& field : allFields_) {
        field->setText("");
    }
    resetScreenValues();
    // The lock follows the texts, so it is updated after they are emptied; done earlier, it would
    // still count the old ones.
    errorManager_.updateFields();
    host_.forgetInputs();
    if (auto tabs = tabsController()) {
        tabs->select(host_.calculatorTabIndex());
    }
    // Called at the very end, so a subclass finds the fields empty and the calculator tab already
    // selected.
    didClearAll();
}

void CalculatorScreen::tappedManualButton() {
    ManualViewController::present(*this, settings_.manualImageName);
}

} // namespace quarvel::frame
