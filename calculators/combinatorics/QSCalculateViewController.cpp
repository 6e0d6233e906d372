/*
 * Keeps the texts of a growing list of value and probability rows in rows_ and shows them through
 * reusable table cells. Typing flows from the current field through didEditCurrentField into
 * rows_, and each reload writes rows_ back into the cells, so a text that never reached rows_ is
 * lost at the next reload. Ids built from the row index link fields to rows, and the same ids key
 * restored inputs and error marks. A calculation drops the old error state and works on a copy of
 * the rows; handleError stores a failure's ids before it reloads, so the cells can paint their
 * marks.
 */
#include "calculators/combinatorics/QSCalculateViewController.h"

#include "calculators/combinatorics/StochasticsScreen.h"
#include "core/LocalizedString.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/ErrorManager.h"

#include <algorithm>

namespace quarvel {

namespace {

using quickstochastics::eventId;
using quickstochastics::parseFieldId;
using quickstochastics::probabilityId;

constexpr const char* kDecimalKey = ".";

frame::CalculatorSettings quickStochasticsSettings() {
    auto settings = stochastics::screenSettings(
        {}, {"x", "x, P(X)"}, 0, {frame::operatorKey(kDecimalKey), frame::operatorKey("/")});
    settings.initialMode = 0;
    return settings;
}

// Serves both construction and clear all, so a cleared screen has as many rows as a new one.
QuickStochasticsFields twoEmptyRows() {
    return QuickStochasticsFields(2);
}

} // namespace

QSCalculateViewController::QSCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(quickStochasticsSettings(), host), rows_(twoEmptyRows()) {}

// MARK: - Views

void QSCalculateViewController::buildInputs(ui::StackView& container) {
    // The mode control sits on its own panel above the table.
    auto top = std::make_shared<ui::StackView>();
    top->setAxis(ui::Axis::Vertical);
    top->setAccessibilityIdentifier("topBackgroundView");
    if (const auto& control = segmentedControl()) {
        control->removeFromSuperview();
        top->addArrangedSubview(control);
    }
    topBackgroundView_ = top;
    container.addArrangedSubview(top);

    inputTableView_ = std::make_shared<ui::TableView>();
    inputTableView_->setAccessibilityIdentifier("inputTableView");
    container.addArrangedSubview(inputTableView_);
}

void QSCalculateViewController::viewDidLoad() {
    CalculatorScreen::viewDidLoad(); // restores rows and mode before the table is wired
    fillInLabel()->setHidden(true);  // the table's header says it
    ColorManager::restyleSubviews(*view());
    const auto self = shared_from_this();
    // These pointers share ownership with self but point at this object's own interface parts.
    // shared_from_this needs an owning shared_ptr, so this wiring can't move into the constructor.
    const std::shared_ptr<ui::TableViewDataSource> source(self, this);
    const std::shared_ptr<ui::TableViewDelegate> delegate(self, this);
    inputTableView_->setDataSource(source);
    inputTableView_->setDelegate(delegate);
    // Both identifiers must be registered before the reload below, because cellForRow dequeues by
    // them.
    inputTableView_->registerCell(kInputCell,
                                  [] { return EnumeratedInputTableViewCell::fromDesign(); });
    inputTableView_->registerCell(kAddCell, [] { return AddCellTableViewCell::fromDesign(); });
    inputTableView_->setTableHeaderView(std::make_shared<ui::View>());
    inputTableView_->setContentInset({-20, 0, 0, 0});
    inputTableView_->setRowHeight(kRowHeight);
    ColorManager::addLightModeShadow(*inputTableView_);
    ColorManager::addLightModeShadow(*topBackgroundView_);
    inputTableView_->setAllowsSelection(true);
    inputTableView_->reloadData();
}

void QSCalculateViewController::reloadTable() {
    // The table is null until buildInputs has run. Rows changed before that still appear, through
    // the reload that ends viewDidLoad.
    if (inputTableView_) {
        inputTableView_->reloadData();
    }
}

// MARK: - Table

int QSCalculateViewController::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    // The extra row is the one that adds rows: with 2 inputs the table has 3 rows, and index 2 is
    // the add cell.
    return static_cast<int>(rows_.size()) + 1;
}

std::optional<std::string> QSCalculateViewController::titleForHeader(ui::TableView& /*table*/,
                                                                     int /*section*/) {
    return LocalizedString::fillInYourGivenNumbers();
}

bool QSCalculateViewController::canEditRow(ui::TableView& /*table*/, ui::IndexPath /*path*/) {
    return false; // rows are only ever added
}

std::optional<double> QSCalculateViewController::heightForRow(ui::TableView& /*table*/,
                                                              ui::IndexPath /*path*/) {
    return kRowHeight;
}

std::shared_ptr<ui::TableCell> QSCalculateViewController::cellForRow(ui::TableView& table,
                                                                     ui::IndexPath path) {
    // Cast to size_t, a negative row would become a huge index and pass for the add row below.
    if (path.row < 0) {
        return std::make_shared<ui::TableCell>();
    }
    const auto row = static_cast<std::size_t>(path.row);
    if (row >= rows_.size()) {
        auto add =
            std::dynamic_pointer_cast<AddCellTableViewCell>(table.dequeueReusableCell(kAddCell));
        return add ? std::static_pointer_cast<ui::TableCell>(add)
                   : std::make_shared<ui::TableCell>();
    }
    auto cell = std::dynamic_pointer_cast<EnumeratedInputTableViewCell>(
        table.dequeueReusableCell(kInputCell));
    if (!cell) {
        return std::make_shared<ui::TableCell>();
    }
    configureInputCell(*cell, row);
    return cell;
}

void QSCalculateViewController::configureInputCell(EnumeratedInputTableViewCell& cell,
                                                   std::size_t row) {
    cell.setSelectionStyle(ui::CellSelectionStyle::None);
    const auto label = cell.enumeratingLabel();
    const auto x = cell.integerTextField();
    const auto p = cell.doubleTextField();
    if (!label || !x || !p) {
        return;
    }
    // Labels count from 1 while ids use the zero-based index, so the row labelled 1 holds
    // "probability0".
    label->setText(std::to_string(row + 1));
    const std::weak_ptr<ui::TextFieldDelegate> delegate =
        std::dynamic_pointer_cast<QSCalculateViewController>(shared_from_this());
    x->setDelegate(delegate);
    x->setPlaceholder("x");
    // A reused cell may have served another row, so its ids are set again each time;
    // syncFieldToRow and rowField find the row through them.
    x->setAccessibilityIdentifier(eventId(row));
    p->setDelegate(delegate);
    p->setPlaceholder("P(X)");
    p->setAccessibilityIdentifier(probabilityId(row));
    // A missing mode counts as 0, as it does in makeCalculation, and mode 0 shows x alone.
    p->setHidden(selectedMode().value_or(0) == 0);
    x->setText(rows_[row].event);
    p->setText(rows_[row].probability);
    // Borders go back to neutral first, since a reused cell can still carry the marking colour of
    // an earlier error.
    for (const auto& field : {x, p}) {
        field->setBorderShown(true);
        field->setBorderColor(fieldBorderColor());
    }
    if (!currentError_) {
        return;
    }
    // Reloading repaints the marks only: the error was reported once, by the calculation.
    const auto marking = ErrorManager::markingColor(currentError_->error);
    for (const auto& id : errorIdsForRow(row)) {
        if (const auto field = parseFieldId(id)) {
            (field->isProbability ? p : x)->setBorderColor(marking);
        }
    }
}

// With the ids "event3" and "probability0", row 3 gets only the first. Ids that do not parse
// belong to no row.
std::vector<std::string> QSCalculateViewController::errorIdsForRow(std::size_t row) const {
    std::vector<std::string> ids;
    for (const auto& id : errorIdArray_) {
        const auto field = parseFieldId(id);
        if (field && field->row == row) {
            ids.push_back(id);
        }
    }
    return ids;
}

void QSCalculateViewController::didSelectRow(ui::TableView& table, ui::IndexPath path) {
    // The cell's type, not its index, identifies the add row. The reload keeps the texts already
    // typed because they are read from rows_.
    if (std::dynamic_pointer_cast<AddCellTableViewCell>(table.cellForRow(path))) {
        rows_.emplace_back();
        reloadTable();
    }
}

std::shared_ptr<EnumeratedInputTableViewCell>
QSCalculateViewController::inputCell(std::size_t row) const {
    // The bounds check also shuts out the add row, whose index equals rows_.size().
    if (!inputTableView_ || row >= rows_.size()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<EnumeratedInputTableViewCell>(
        inputTableView_->cellForRow({0, static_cast<int>(row)}));
}

std::shared_ptr<ui::FloatingLabelTextField>
QSCalculateViewController::rowField(std::string_view id) const {
    const auto field = parseFieldId(id);
    const auto cell = field ? inputCell(field->row) : nullptr;
    if (!cell) {
        return nullptr;
    }
    return field->isProbability ? cell->doubleTextField() : cell->integerTextField();
}

// MARK: - Modes and keys

void QSCalculateViewController::setMode(std::int64_t /*mode*/) {
    // configureInputCell reads the selected mode itself, so a reload is enough to show or hide the
    // probability fields.
    reloadTable(); // the texts stay, hidden P(x) texts among them
}

bool QSCalculateViewController::textFieldShouldBeginEditing(ui::FloatingLabelTextField& field) {
    // The id must lead back to this very field, compared by address, before it becomes the current
    // one. Editing is allowed either way.
    if (const auto own = rowField(field.accessibilityIdentifier()); own.get() == &field) {
        beginEditing(own);
    }
    return true;
}

bool QSCalculateViewController::isKeyEnabled(const frame::KeySpec& key,
                                             const ui::FloatingLabelTextField& field) const {
    // Only the decimal key depends on the field: it works in probability fields and not in x.
    // Other keys, "/" included, pass for both.
    return key.title != kDecimalKey ||
           field.accessibilityIdentifier().starts_with(quickstochastics::kProbabilityPrefix);
}

void QSCalculateViewController::didEditCurrentField(const frame::KeySpec& key, bool textChanged) {
    // The text is copied before the base class reacts, so rows_ is already current by then.
    if (const auto current = currentTextField()) {
        syncFieldToRow(*current);
    }
    CalculatorScreen::didEditCurrentField(key, textChanged);
}

void QSCalculateViewController::syncFieldToRow(const ui::FloatingLabelTextField& field) {
    const auto id = parseFieldId(field.accessibilityIdentifier());
    // A field can outlive its row: after clear all leaves two rows, a text from "event3" is
    // dropped here instead of written out of range.
    if (!id || id->row >= rows_.size()) {
        return;
    }
    auto& row = rows_[id->row];
    (id->isProbability ? row.probability : row.event) = field.text();
}

// MARK: - Calculate

frame::CalculationJob
QSCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    // Both error members are emptied before the reload, or configureInputCell would paint the old
    // marks again.
    errorIdArray_.clear();
    currentError_.reset();
    reloadTable(); // every row neutral again
    // The job captures the rows by value, so later edits do not change its input.
    return [rows = rows_, mode = input.mode.value_or(0)](CalculationContext& context) {
        return KivoQuickStochastics(context).calculate(rows, mode);
    };
}

void QSCalculateViewController::handleError(const InputFailure& failure) {
    currentError_ = failure;
    errorIdArray_ = failure.ids();
    reloadTable();
    // Fields are looked up after the reload, which may hand cells to other rows. A row without a
    // loaded cell is left out here and gets its mark when cellForRow configures it.
    TextFieldList marked;
    for (const auto& id : errorIdArray_) {
        if (auto field = rowField(id)) {
            marked.push_back(std::move(field));
        }
    }
    ErrorManager::reportError(failure, marked);
}

// MARK: - Keeping and restoring

void QSCalculateViewController::storeCurrentInputs() {
    Calculation kept;
    kept.inputParameters = quickstochastics::recordedInputs(rows_, true);
    host().keepInputs(std::move(kept));
}

void QSCalculateViewController::restoreInputs(
    const std::map<std::string, std::string>& inputParameters) {
    // Stored texts are laid over the present rows; a field without a stored key keeps its text.
    for (const auto& [key, text] : inputParameters) {
        applyStoredInput(key, text);
    }
    reloadTable();
}

void QSCalculateViewController::applyStoredInput(const std::string& key, const std::string& text) {
    const auto field = parseFieldId(key);
    // Row index 999 is the last one accepted. The limit keeps a stored key with a huge index from
    // growing rows_ without bound.
    if (!field || field->row >= kMaximumRestoredRows) {
        return;
    }
    // Keys arrive in string order, so "event10" comes before "event2": the first grows rows_ to
    // 11, and the second finds its row already there. Rows in between stay blank until their own
    // keys arrive.
    if (field->row >= rows_.size()) {
        rows_.resize(field->row + 1);
    }
    auto& row = rows_[field->row];
    (field->isProbability ? row.probability : row.event) = text;
}

// MARK: - Clear all

void QSCalculateViewController::willClearAll() {
    errorIdArray_.clear();
    currentError_.reset();
}

void QSCalculateViewController::resetScreenValues() {
    // Rows the user added go too, not just their texts; didClearAll then brings the table into
    // line.
    rows_ = twoEmptyRows();
}

void QSCalculateViewController::didClearAll() {
    reloadTable();
}

} // namespace quarvel
