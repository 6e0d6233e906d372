#pragma once

#include "calculators/combinatorics/KivoQuickStochastics.h"
#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/TableView.h"
#include "presentation/InputCells.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// The quick-stochastics screen: numbered rows of x (and P(x) in distribution mode) in a table
// that grows by its last row. The rows' texts live in inputRows(); the cells only show them, so
// the fields are not the frame's declared fields and the error manager is handed none.
class QSCalculateViewController : public frame::CalculatorScreen,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr const char* kInputCell = "inputCell";
    static constexpr const char* kAddCell = "addCell";
    static constexpr double kRowHeight = 80;
    // A stored row beyond this many is not restored.
    static constexpr std::size_t kMaximumRestoredRows = 1000;

    explicit QSCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    const QuickStochasticsFields& inputRows() const { return rows_; }
    const std::shared_ptr<ui::TableView>& inputTableView() const { return inputTableView_; }
    const std::shared_ptr<ui::View>& topBackgroundView() const { return topBackgroundView_; }
    const std::vector<std::string>& errorIdArray() const { return errorIdArray_; }
    const std::optional<InputFailure>& currentError() const { return currentError_; }
    // The cell of an input row, once the table has loaded it.
    std::shared_ptr<EnumeratedInputTableViewCell> inputCell(std::size_t row) const;
    // The x or P(x) field of a row by its id ("event3", "probability0").
    std::shared_ptr<ui::FloatingLabelTextField> rowField(std::string_view id) const;

    void storeCurrentInputs() override;
    void restoreInputs(const std::map<std::string, std::string>& inputParameters) override;
    void handleError(const InputFailure& failure) override;
    bool textFieldShouldBeginEditing(ui::FloatingLabelTextField& field) override;
    void viewDidLoad() override;

    // TableViewDataSource / TableViewDelegate.
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableCell> cellForRow(ui::TableView& table, ui::IndexPath path) override;
    std::optional<std::string> titleForHeader(ui::TableView& table, int section) override;
    bool canEditRow(ui::TableView& table, ui::IndexPath path) override;
    std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath path) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath path) override;

protected:
    void setMode(std::int64_t mode) override;
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    bool isKeyEnabled(const frame::KeySpec& key,
                      const ui::FloatingLabelTextField& field) const override;
    void didEditCurrentField(const frame::KeySpec& key, bool textChanged) override;
    void buildInputs(ui::StackView& container) override;
    void willClearAll() override;
    void resetScreenValues() override;
    void didClearAll() override;

private:
    void configureInputCell(EnumeratedInputTableViewCell& cell, std::size_t row);
    void syncFieldToRow(const ui::FloatingLabelTextField& field);
    void applyStoredInput(const std::string& key, const std::string& text);
    std::vector<std::string> errorIdsForRow(std::size_t row) const;
    void reloadTable();

    QuickStochasticsFields rows_;
    std::shared_ptr<ui::TableView> inputTableView_;
    std::shared_ptr<ui::View> topBackgroundView_;
    std::vector<std::string> errorIdArray_;
    std::optional<InputFailure> currentError_;
};

} // namespace quarvel
