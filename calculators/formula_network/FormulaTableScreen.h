#pragma once

// The input screen of a shape solved through its formula network: one table row per symbol of
// the shape (key, localized name, symbol, input field, unit) under a search bar, a length unit
// picker and a decimal-places slider (0 to 5, where 5 means no rounding and shows "∞").
//
// backupFields holds every symbol key with its text; the rows show the keys a search keeps. A
// field's tag is 10 plus its key's position among all keys in ascending character-code order,
// the numbering in which the solver names the fields at fault; its accessibility identifier is
// the key. A failed calculation keeps its failure and tags, and each marked row reports it
// whenever the table configures the row.

#include "calculators/formula_network/FormulaNetworkSolver.h"
#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "presentation/InputCells.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::formula_network {

struct FormulaTableSettings {
    // One calculation on the complete field table.
    using Solve = std::function<CalculationResult(CalculationContext&, const FieldTexts&,
                                                  int decimalPlaces, bool noRounding)>;

    std::string topic;
    std::string formulaCatalogue; // resource names, read when the view loads (once per process)
    std::string symbolCatalogue;
    std::vector<std::string> fixedKeys; // none: the keys of the topic's symbols
    std::string helpImage;
    double solutionRowHeight = 165;
    Solve solve;
    // The keypad's π key, and whether the inputs kept when the screen was last left come back
    // when no history pick waits.
    bool piKey = true;
    bool restoresKeptInputs = false;
    // One report of a failed Calculate for all drawn rows at fault (the rows only colour
    // themselves), instead of a report by each row whenever it is drawn.
    bool reportsOncePerCalculation = false;
};

// The slider's choice: exactly 5 is no rounding, anything else its whole places.
struct DecimalChoice {
    int decimalPlaces = 2;
    bool noRounding = false;
};
DecimalChoice decimalChoice(float sliderValue);

class FormulaTableScreen : public frame::CalculatorScreen,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
public:
    static constexpr float kInitialDecimalPlaces = 2;
    static constexpr float kNoRoundingPosition = 5;
    static constexpr double kRowHeight = 80;

    explicit FormulaTableScreen(FormulaTableSettings settings);

    const FormulaTableSettings& tableSettings() const { return tableSettings_; }

    // Views (valid once the view is loaded).
    const std::shared_ptr<ui::TableView>& inputTableView() const { return inputTableView_; }
    const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ui::FloatingActionButton>& unitButton() const { return unitButton_; }
    const std::shared_ptr<ui::Slider>& decimalSlider() const { return decimalSlider_; }
    const std::shared_ptr<ui::Label>& decimalTitleLabel() const { return decimalTitleLabel_; }
    const std::shared_ptr<ui::Label>& decimalNumberLabel() const { return decimalNumberLabel_; }

    // Every key with its text, and the keys of the rows shown (their texts are not read).
    const FieldTexts& backupFields() const { return backupFields_; }
    const FieldTexts& shownFields() const { return shownFields_; }
    const std::optional<std::vector<int>>& errorTagArray() const { return errorTagArray_; }
    const std::optional<InputFailure>& currentError() const { return currentError_; }
    // False when a catalogue did not load or a key has no symbol: Calculate is off.
    bool isCatalogueAvailable() const { return catalogueAvailable_; }
    // The shape's catalogues, shared with every other user of the same files; each calculation
    // gets them with the unit picked at its Calculate.
    const FormulaCatalogues& catalogues() const { return catalogues_; }

    // The field's text into backupFields under its identifier ("" as no text).
    void recordFieldText(const ui::FloatingLabelTextField& field);
    // Key, a blank and the localized name, per key of backupFields.
    std::map<std::string, std::string> searchableSymbolTexts() const;
    void applySearchText(const std::string& text);
    void showUnitPicker();
    void selectUnit(std::int64_t index);
    void updateDecimalPlacesLabel();
    std::shared_ptr<ui::TableCell> makeInputCell(ui::IndexPath path);

    // Table data source and delegate.
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableCell> cellForRow(ui::TableView& table, ui::IndexPath path) override;
    std::optional<std::string> titleForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath path) override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    void buildInputs(ui::StackView& container) override;
    std::optional<frame::TextEdit> editAtCursor(const frame::KeySpec& key,
                                                const ui::FloatingLabelTextField& field,
                                                std::int64_t cursor) override;
    void didEditCurrentField(const frame::KeySpec& key, bool textChanged) override;
    void didRestoreInputs() override;
    void willClearAll() override;
    void resetScreenValues() override;
    void didClearAll() override;
    void showInputError(const InputFailure& failure, const TextFieldList& fields) override;

    // Shows the rows of these keys (those with a symbol), all empty, for a screen whose field set
    // changes; every key must be among the keys loaded with the screen.
    void setFieldKeys(const std::vector<std::string>& keys);

    // The solve of the settings; a screen with a switch of its own gives its own.
    virtual FormulaTableSettings::Solve solver() const;

private:
    void loadCatalogues();
    std::optional<Symbol> symbolOf(std::string_view key) const;
    void buildTopArea(ui::StackView& container);
    std::vector<std::string> shownKeys() const;
    std::optional<int> fieldTagOf(const std::string& key) const;
    FieldTexts emptyValueTable() const;

    FormulaTableSettings tableSettings_;
    FormulaCatalogues catalogues_;
    std::vector<std::string> keys_; // the keys with a symbol, ascending
    std::map<std::string, std::shared_ptr<ValueInputTableViewCell>> cells_;
    FieldTexts backupFields_;
    FieldTexts shownFields_;
    std::optional<std::vector<int>> errorTagArray_;
    std::optional<InputFailure> currentError_;
    bool catalogueAvailable_ = true;
    bool catalogueProblemShown_ = false;

    std::shared_ptr<ui::TableView> inputTableView_;
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::FloatingActionButton> unitButton_;
    std::shared_ptr<ui::Slider> decimalSlider_;
    std::shared_ptr<ui::Label> decimalTitleLabel_;
    std::shared_ptr<ui::Label> decimalNumberLabel_;
    std::shared_ptr<ui::View> topBackgroundView_;
    std::shared_ptr<ui::StackView> decimalRow_;
};

} // namespace quarvel::formula_network
