/*
 * Shows one text field per symbol of a shape in a searchable table and hands the typed texts, the
 * decimal places and the picked length unit to the solve function of its settings. backupFields_
 * holds the texts of the whole field set and fixes the error tags, while shownFields_ holds what
 * the search lets through and fixes the rows. Edits are recorded in backupFields_, and a table
 * reload writes them back into the cells along with the error borders, so recording has to come
 * before reloading. The catalogues load first, because their symbols decide which fields exist; a
 * catalogue problem disables the calculation.
 */
#include "calculators/formula_network/FormulaTableScreen.h"

#include "core/KivoFormulaCheck.h"
#include "core/KivoFormulaUnit.h"
#include "core/LocalizedString.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/RunLoop.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/ErrorManager.h"
#include "presentation/ScreenUtilities.h"
#include "presentation/SelectionPopupTableViewController.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace quarvel::formula_network {
namespace {

frame::CalculatorSettings frameSettings(const FormulaTableSettings& table) {
    frame::CalculatorSettings settings;
    frame::DigitKeypad keys;
    keys.afterThree = frame::signKey(frame::keyTag::operatorKey);
    if (table.piKey) {
        keys.beforeCalculate = {frame::operatorKey("π")};
    }
    settings.keypad = frame::digitKeypad(std::move(keys));
    // The solver names every field of "notEnoughInputValues" itself.
    settings.marksEmptyFieldsWhenNotEnough = false;
    settings.eventCarriesSteps = true;
    settings.hasManualButton = true;
    settings.manualImageName = table.helpImage;
    settings.rowHeight = table.solutionRowHeight;
    // Only a history pick fills the table.
    settings.restoresKeptInputs = table.restoresKeptInputs;
    return settings;
}

std::string localized(std::string_view key) {
    return platform::Strings::shared().localized(key);
}

} // namespace

// The last slider position means no rounding; below it the fraction is cut off, not rounded, so
// 2.9 gives 2 places.
DecimalChoice decimalChoice(float sliderValue) {
    if (sliderValue == FormulaTableScreen::kNoRoundingPosition) {
        return {0, true};
    }
    // A NaN would pass through the clamp unchanged, and converting it to int is undefined, so
    // values that are not finite get the default choice.
    if (!std::isfinite(sliderValue)) {
        return {};
    }
    const float places = std::clamp(std::trunc(sliderValue), 0.0F, 4.0F);
    return {static_cast<int>(places), false};
}

// The base class is initialised before the member, so frameSettings reads the settings while they
// are still whole and the move comes after it.
FormulaTableScreen::FormulaTableScreen(FormulaTableSettings settings)
    : CalculatorScreen(frameSettings(settings)), tableSettings_(std::move(settings)) {}

// MARK: - Set-up

std::optional<Symbol> FormulaTableScreen::symbolOf(std::string_view key) const {
    return catalogues_.symbol(subcategory, tableSettings_.topic, key);
}

// Fills catalogues_ and keys_, and clears catalogueAvailable_ at each problem without setting it
// again. Most problems do not stop the loading, so the log names several at once and the fields
// that can be built still appear.
void FormulaTableScreen::loadCatalogues() {
    const auto formulas = KivoFormula::named(tableSettings_.formulaCatalogue);
    if (formulas) {
        catalogues_.formulas = *formulas;
    } else {
        std::cerr << "Formula catalogue " << tableSettings_.formulaCatalogue
                  << " not loaded: " << describe(formulas.error()) << '\n';
        catalogueAvailable_ = false;
    }
    const auto symbols = KivoFormulaSymbol::named(tableSettings_.symbolCatalogue);
    if (!symbols) {
        std::cerr << "Symbol catalogue " << tableSettings_.symbolCatalogue
                  << " not loaded: " << describe(symbols.error()) << '\n';
        catalogueAvailable_ = false;
        // Without symbols there is nothing to look keys up in, so keys_ stays empty and the table
        // has no rows.
        return;
    }
    catalogues_.symbols = *symbols;
    // Fixed keys from the settings replace the catalogue's list; only when there are none does
    // each symbol of the topic become a field.
    std::vector<std::string> keys = tableSettings_.fixedKeys;
    if (keys.empty()) {
        for (const auto& entry :
             catalogues_.symbolTable().emptyValuesByKey(subcategory, tableSettings_.topic)) {
            keys.push_back(entry.first);
        }
    }
    // std::unique drops only neighbouring duplicates, so the sort has to come first: r, h, r
    // becomes h, r. The ascending order is also what the field tags count by.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const auto& key : keys) {
        if (symbolOf(key)) {
            keys_.push_back(key);
        } else {
            std::cerr << "Symbol catalogue " << tableSettings_.symbolCatalogue << " has no symbol "
                      << key << '\n';
            catalogueAvailable_ = false;
        }
    }
    if (keys_.empty()) {
        catalogueAvailable_ = false;
    }
    // Every formula of the shape names only its symbols, and its conditions read.
    for (const auto& formula : catalogues_.formulaTable().formulas) {
        // Formulas of other shapes may name symbols this topic does not have, so they are passed
        // over and cannot disable this screen.
        if (formula.subcategory != subcategory || formula.topic != tableSettings_.topic) {
            continue;
        }
        const bool namesSymbols =
            symbolOf(formula.searched) &&
            std::all_of(formula.given.begin(), formula.given.end(),
                        [this](const auto& key) { return symbolOf(key).has_value(); });
        // The conditions are tried with no numbers at all, before anything is typed. One formula
        // turned down here disables the calculation for the whole shape.
        if (!namesSymbols || !KivoFormulaCheck::conditionsHold(formula, SymbolNumbers{})) {
            std::cerr << "Formula catalogue " << tableSettings_.formulaCatalogue << ": formula "
                      << formula.identifier << " does not fit the symbols\n";
            catalogueAvailable_ = false;
        }
    }
}

// Each key of the current set is present, with no text yet. Other methods rely on this: a key
// missing from the map is outside the set, not merely empty.
FieldTexts FormulaTableScreen::emptyValueTable() const {
    FieldTexts table;
    for (const auto& key : keys_) {
        table[key] = std::nullopt;
    }
    return table;
}

// Switches to another set of fields and discards the typed texts. Keys without a cell are dropped,
// so buildInputs must have made the cells before this can show anything.
void FormulaTableScreen::setFieldKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> shown;
    for (const auto& key : keys) {
        if (cells_.contains(key)) {
            shown.push_back(key);
        }
    }
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    // The order matters: emptyValueTable reads keys_, and fieldTagOf below reads backupFields_.
    // Going from the keys h and r to r alone moves the tag of r from 11 to 10.
    keys_ = std::move(shown);
    backupFields_ = emptyValueTable();
    shownFields_ = backupFields_;
    // The tags follow the new field set; a field outside it answers to no error tag.
    for (const auto& [key, cell] : cells_) {
        cell->inputTextField()->setText("");
        cell->inputTextField()->setTag(fieldTagOf(key).value_or(0));
    }
    if (inputTableView_) {
        inputTableView_->reloadData();
    }
}

void FormulaTableScreen::buildInputs(ui::StackView& container) {
    // Has to run first, since the tables and cells below are built from the keys it finds.
    loadCatalogues();
    backupFields_ = emptyValueTable();
    shownFields_ = backupFields_;
    buildTopArea(container);

    inputTableView_ = std::make_shared<ui::TableView>();
    inputTableView_->setAccessibilityIdentifier("inputTableView");
    inputTableView_->setTableHeaderView(std::make_shared<ui::View>());
    inputTableView_->setRowHeight(kRowHeight);
    inputTableView_->setAllowsSelection(false);
    container.addArrangedSubview(inputTableView_);

    // One cell per key, so each key keeps its one field whatever the search shows.
    int tag = 10;
    // The keys are sorted, so counting up from 10 gives the same tags that fieldTag derives from
    // the position: h and r get 10 and 11.
    for (const auto& key : keys_) {
        auto cell = ValueInputTableViewCell::fromDesign();
        // The row's title names the symbol; the field's own label stays blank.
        adoptInputField(cell->inputTextField(), {key, " ", tag++});
        // The field is adopted before this line because the move leaves the local pointer empty.
        cells_[key] = std::move(cell);
    }
}

void FormulaTableScreen::buildTopArea(ui::StackView& container) {
    topBackgroundView_ = std::make_shared<ui::StackView>();
    auto top = std::static_pointer_cast<ui::StackView>(topBackgroundView_);
    top->setAxis(ui::Axis::Vertical);
    top->setSpacing(8);
    top->setAccessibilityIdentifier("topBackgroundView");

    searchBar_ = std::make_shared<ui::SearchBar>();
    searchBar_->setAccessibilityIdentifier("searchBar");
    searchBar_->setPlaceholder(localized("Search"));
    searchBar_->setReturnKeyType(ui::ReturnKeyType::Search);
    top->addArrangedSubview(searchBar_);

    auto row = std::make_shared<ui::StackView>();
    row->setAxis(ui::Axis::Horizontal);
    row->setSpacing(8);
    decimalTitleLabel_ = std::make_shared<ui::Label>();
    decimalTitleLabel_->setAccessibilityIdentifier("decimalTitleLabel");
    decimalSlider_ = std::make_shared<ui::Slider>();
    decimalSlider_->setAccessibilityIdentifier("decimalSlider");
    decimalSlider_->setMinimumValue(0);
    // The far end of the slider is one more choice, which decimalChoice reads as no rounding.
    decimalSlider_->setMaximumValue(kNoRoundingPosition);
    decimalNumberLabel_ = std::make_shared<ui::Label>();
    decimalNumberLabel_->setAccessibilityIdentifier("decimalNumberLabel");
    unitButton_ = std::make_shared<ui::FloatingActionButton>();
    unitButton_->setAccessibilityIdentifier("unitButton");
    unitButton_->setTag(ColorManager::kTagAccent);
    row->addArrangedSubview(decimalTitleLabel_);
    row->addArrangedSubview(decimalSlider_);
    row->addArrangedSubview(decimalNumberLabel_);
    row->addArrangedSubview(unitButton_);
    // Kept so that viewDidLoad can add the help button to the same row.
    decimalRow_ = row;
    top->addArrangedSubview(row);
    container.addArrangedSubview(top);
}

void FormulaTableScreen::viewDidLoad() {
    CalculatorScreen::viewDidLoad();
    fillInLabel()->setHidden(true); // the table's header says it
    // The help button joins the unit button instead of covering the search bar.
    if (const auto& help = manualButton()) {
        help->removeFromSuperview();
        decimalRow_->addArrangedSubview(help);
    }
    // These pointers share ownership with the screen but point at its interface parts. The screen
    // must already be held by a shared_ptr, or shared_from_this throws.
    const auto self = shared_from_this();
    const std::shared_ptr<ui::TableViewDataSource> source(self, this);
    const std::shared_ptr<ui::TableViewDelegate> delegate(self, this);
    inputTableView_->setDataSource(source);
    inputTableView_->setDelegate(delegate);
    ColorManager::addLightModeShadow(*inputTableView_);

    // The value is set before the label is updated, because the label reads it from the slider.
    decimalSlider_->setValue(kInitialDecimalPlaces);
    updateDecimalPlacesLabel();
    decimalTitleLabel_->setText(LocalizedString::decimalPlaces() + ":");
    ColorManager::addLightModeShadow(*topBackgroundView_);
    alignSearchTextField(*searchBar_, *decimalTitleLabel_, *decimalSlider_);
    unitButton_->setTitle(
        KivoFormulaUnit::shared().applyTargetUnit(KivoFormulaUnit::shared().defaultUnitKey, true));

    // The callback is stored in a view that the screen owns. A strong pointer in it would form a
    // cycle and keep the screen alive, so it locks a weak one per call and does nothing once the
    // screen is gone.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const auto screen = [weak] {
        return std::dynamic_pointer_cast<FormulaTableScreen>(weak.lock());
    };
    searchBar_->onTextDidChange = [screen](ui::SearchBar&, const std::string& text) {
        if (auto table = screen()) {
            table->applySearchText(text);
        }
    };
    searchBar_->onSearchButtonClicked = [](ui::SearchBar& bar) { bar.resignFirstResponder(); };
    decimalSlider_->onValueChanged(*this, &FormulaTableScreen::updateDecimalPlacesLabel);
    unitButton_->onTap(*this, &FormulaTableScreen::showUnitPicker);
    if (!catalogueAvailable_) {
        calculateButton()->setEnabled(false);
        calculateButton()->setAlpha(0.5);
    }
    inputTableView_->reloadData();
}

void FormulaTableScreen::viewDidLayoutSubviews() {
    CalculatorScreen::viewDidLayoutSubviews();
    // Done after the base class on each layout pass, so a frame set there does not override the
    // row's placement.
    if (const auto& help = manualButton()) {
        help->setFrame(std::nullopt); // placed by its row
    }
}

void FormulaTableScreen::viewDidAppear(bool animated) {
    CalculatorScreen::viewDidAppear(animated);
    // The view can appear more than once; the flag limits the message to the first time.
    if (!catalogueAvailable_ && !catalogueProblemShown_) {
        catalogueProblemShown_ = true;
        // After the turn that shows the window, so the message lands on it.
        platform::RunLoop::main().async([] {
            ErrorManager::showErrorMessage(InputFailure{InputError::catalogueUnavailable, {}});
        });
    }
}

// MARK: - Table

std::vector<std::string> FormulaTableScreen::shownKeys() const {
    // The position in this list is the row number, so makeInputCell and the row count both have to
    // go by shownFields_.
    std::vector<std::string> keys;
    for (const auto& entry : shownFields_) {
        keys.push_back(entry.first);
    }
    return keys;
}

std::optional<int> FormulaTableScreen::fieldTagOf(const std::string& key) const {
    // Counted in the full set rather than the shown rows, so a search that hides rows does not
    // shift the tags.
    return fieldTag(backupFields_, key);
}

int FormulaTableScreen::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    return static_cast<int>(shownFields_.size());
}

std::shared_ptr<ui::TableCell> FormulaTableScreen::cellForRow(ui::TableView& /*table*/,
                                                              ui::IndexPath path) {
    return makeInputCell(path);
}

std::optional<std::string> FormulaTableScreen::titleForHeader(ui::TableView& /*table*/,
                                                              int /*section*/) {
    return LocalizedString::fillInYourGivenNumbers();
}

std::optional<double> FormulaTableScreen::heightForRow(ui::TableView& /*table*/,
                                                       ui::IndexPath /*path*/) {
    return kRowHeight;
}

// Refreshes the one cell kept for the key instead of making a new one, so all that can change is
// set again here. A row out of range, or a key without a cell or symbol, gives a blank cell.
std::shared_ptr<ui::TableCell> FormulaTableScreen::makeInputCell(ui::IndexPath path) {
    const auto keys = shownKeys();
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= keys.size()) {
        return std::make_shared<ui::TableCell>();
    }
    const auto& key = keys[static_cast<std::size_t>(path.row)];
    const auto found = cells_.find(key);
    const auto symbol = symbolOf(key);
    if (found == cells_.end() || !symbol) {
        return std::make_shared<ui::TableCell>();
    }
    const auto& cell = found->second;
    const int tag = fieldTagOf(key).value_or(0);
    cell->setTag(tag);
    cell->setAccessibilityIdentifier(key);
    cell->titleLabel()->setText(localized(symbol->name));
    cell->mathLabel()->setLatex(symbol->latex);
    cell->unitLabel()->setLatex(KivoFormulaUnit::shared().unitLatex(symbol->unit));
    const auto& field = cell->inputTextField();
    const auto text = backupFields_.find(key);
    // The recorded text overwrites what the field holds; a text not recorded beforehand would be
    // lost at this point.
    field->setText(text != backupFields_.end() ? text->second.value_or("") : "");
    field->setAccessibilityIdentifier(key);
    const bool marked = errorTagArray_ && std::find(errorTagArray_->begin(), errorTagArray_->end(),
                                                    tag) != errorTagArray_->end();
    // In this mode showInputError has already reported the failure, so a rebuilt row only gets its
    // colour: orange for too few inputs, red otherwise. Reporting here would repeat the error at
    // each reload.
    if (marked && currentError_ && tableSettings_.reportsOncePerCalculation) {
        const bool notEnough = currentError_->error == InputError::notEnoughInputValues;
        field->setBorderColor(ui::Color::systemColor(notEnough ? ui::SystemColor::SystemOrange
                                                               : ui::SystemColor::SystemRed,
                                                     ui::Screen::main().userInterfaceStyle()));
    } else if (marked && currentError_) {
        ErrorManager::reportError(*currentError_, {field});
    } else {
        // The cell is reused, so a border left from an earlier error has to be reset.
        field->setBorderColor(fieldBorderColor());
    }
    return cell;
}

// MARK: - Values, search, unit, decimals

void FormulaTableScreen::recordFieldText(const ui::FloatingLabelTextField& field) {
    const auto& key = field.accessibilityIdentifier();
    // A key outside the current field set (a restored record of another set) stays out.
    if (key.empty() || !backupFields_.contains(key)) {
        return;
    }
    emptyTextAsNil(key, field.text(), backupFields_);
}

std::map<std::string, std::string> FormulaTableScreen::searchableSymbolTexts() const {
    std::map<std::string, std::string> texts;
    for (const auto& entry : backupFields_) {
        const auto symbol = symbolOf(entry.first);
        // Joins key and localized name, so either can match: a key r named Radius is searched as
        // "r Radius".
        texts[entry.first] = entry.first + " " + (symbol ? localized(symbol->name) : "");
    }
    return texts;
}

void FormulaTableScreen::applySearchText(const std::string& text) {
    // Starts from the full set each time, so shortening the search brings rows back. backupFields_
    // is not touched, and texts in hidden rows still go into the calculation.
    shownFields_ = backupFields_;
    if (!text.empty()) {
        const auto kept = filterBySearchText(searchableSymbolTexts(), text);
        std::erase_if(shownFields_,
                      [&kept](const auto& entry) { return !kept.contains(entry.first); });
    }
    inputTableView_->reloadData();
}

void FormulaTableScreen::showUnitPicker() {
    auto& units = KivoFormulaUnit::shared();
    const auto selected = units.selectedUnitIndex();
    // The popup's callback may come after the screen is gone, so it holds only a weak pointer.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    presentSelectionPopup(
        *this, *unitButton_, units.unitPickerRows(),
        selected ? std::optional<std::int64_t>(static_cast<std::int64_t>(*selected)) : std::nullopt,
        200, ui::TextAlignment::Left, [weak](std::int64_t index) {
            if (auto self = std::dynamic_pointer_cast<FormulaTableScreen>(weak.lock())) {
                self->selectUnit(index);
            }
        });
}

void FormulaTableScreen::selectUnit(std::int64_t index) {
    auto& units = KivoFormulaUnit::shared();
    // Checked before the cast, which would turn -1 into a huge unsigned index.
    if (index < 0) {
        return;
    }
    const auto key = units.unitKeyAtIndex(static_cast<std::size_t>(index));
    if (!key) {
        return;
    }
    const auto unit = std::find_if(units.units.begin(), units.units.end(),
                                   [&key](const Unit& candidate) { return candidate.key == *key; });
    units.targetUnit = *unit;
    unitButton_->setTitle(*key);
    // Redraws the unit beside each field. The typed texts are not converted: a 5 stays a 5 and is
    // read in the new unit.
    inputTableView_->reloadData();
}

void FormulaTableScreen::updateDecimalPlacesLabel() {
    const float value = decimalSlider_->value();
    // Cuts off the fraction as decimalChoice does, so the label shows the places the calculation
    // will use.
    decimalNumberLabel_->setText(value == kNoRoundingPosition
                                     ? std::string("∞")
                                     : std::to_string(static_cast<int>(std::trunc(value))));
}

// MARK: - Keypad and clear-all

std::optional<frame::TextEdit>
FormulaTableScreen::editAtCursor(const frame::KeySpec& key, const ui::FloatingLabelTextField& field,
                                 std::int64_t cursor) {
    if (key.effect == frame::KeyEffect::Delete) {
        searchBar_->resignFirstResponder();
    }
    return CalculatorScreen::editAtCursor(key, field, cursor);
}

void FormulaTableScreen::didEditCurrentField(const frame::KeySpec& key, bool textChanged) {
    // Recorded after each key, ahead of the base class's handling, so a reload from then on writes
    // back the current text.
    if (const auto field = currentTextField()) {
        recordFieldText(*field);
    }
    CalculatorScreen::didEditCurrentField(key, textChanged);
}

void FormulaTableScreen::didRestoreInputs() {
    // Restored texts arrive in the fields, so they are copied into backupFields_ before the
    // reload, which would otherwise overwrite them. Fields outside the current set are emptied, as
    // recordFieldText does not take them.
    for (const auto& field : allFields()) {
        recordFieldText(*field);
        if (!backupFields_.contains(field->accessibilityIdentifier())) {
            field->setText("");
        }
    }
    inputTableView_->reloadData();
}

void FormulaTableScreen::willClearAll() {
    // With no tags left, the next reload draws the normal borders, even though currentError_ is
    // still set.
    errorTagArray_ = std::vector<int>{};
}

void FormulaTableScreen::resetScreenValues() {
    backupFields_ = emptyValueTable();
    // Showing the full set again also undoes the search filter; didClearAll empties the search bar
    // to match.
    shownFields_ = backupFields_;
}

void FormulaTableScreen::didClearAll() {
    inputTableView_->reloadData();
    searchBar_->setText("");
}

// MARK: - Calculate

FormulaTableSettings::Solve FormulaTableScreen::solver() const {
    // Settings without a solve function still give a callable, one that fails without naming a
    // field, so makeCalculation needs no case of its own.
    if (!tableSettings_.solve) {
        return [](CalculationContext&, const FieldTexts&, int, bool) -> CalculationResult {
            return InputFailure{InputError::catalogueUnavailable, {}};
        };
    }
    return tableSettings_.solve;
}

// Clears the marks of the last run, then packs copies of all inputs into the job. The fields come
// from backupFields_, so rows hidden by the search count too.
frame::CalculationJob
FormulaTableScreen::makeCalculation(const frame::CalculationInput& /*input*/) {
    errorTagArray_ = std::vector<int>{};
    currentError_.reset();
    inputTableView_->reloadData();
    if (!catalogueAvailable_) {
        return {};
    }
    const auto choice = decimalChoice(decimalSlider_->value());
    // The job reads nothing of the screen: the catalogues and the unit picked travel with it.
    auto catalogues = catalogues_;
    // The unit is set on the copy only; catalogues_ keeps its own, and a later pick does not reach
    // a job already made.
    catalogues.lengthUnit = KivoFormulaUnit::shared().shownUnit();
    return [solve = solver(), fields = backupFields_, choice,
            catalogues = std::move(catalogues)](CalculationContext& context) {
        // Must be in place before solve runs, since the solver takes its formulas, symbols and
        // length unit from the context.
        context.catalogues = catalogues;
        return solve(context, fields, choice.decimalPlaces, choice.noRounding);
    };
}

// Stores the failure and the tags of its fields, from which makeInputCell marks the rows during
// the reload at the end. Without reportsOncePerCalculation the reporting itself happens there too,
// row by row.
void FormulaTableScreen::showInputError(const InputFailure& failure, const TextFieldList& fields) {
    currentError_ = failure;
    errorTagArray_ = std::vector<int>{};
    for (const auto& field : fields) {
        errorTagArray_->push_back(field->tag());
    }
    if (tableSettings_.reportsOncePerCalculation) {
        TextFieldList drawn;
        // Only fields whose rows the search shows are reported now. The tags of the hidden ones
        // are kept, so they get their colour when the search shows them again.
        std::copy_if(
            fields.begin(), fields.end(), std::back_inserter(drawn),
            [this](const auto& f) { return shownFields_.contains(f->accessibilityIdentifier()); });
        ErrorManager::reportError(failure, drawn);
    }
    inputTableView_->reloadData();
}

} // namespace quarvel::formula_network
