#pragma once

// The one calculator contract, and the frame every calculator screen builds on.
//
// What a calculator provides:
//   model       a class in calculators/<field>/ built on the calculation's CalculationContext
//               (its step collector, arithmetic and input pipeline, and for a formula network the
//               shape's shared, immutable catalogues and the length unit picked; a fresh one per
//               calculation). The model reads no process-wide state, so it is a pure function of
//               its inputs and that context and may run on either thread. Its calculate returns
//               a CalculationResult: a Solution (steps, charts, the history summary and setup
//               entries) or an InputFailure (an InputError case, the bounds its message names,
//               the fields at fault by tag or id). It never makes text of an error: ErrorManager
//               does.
//   screen      a CalculatorScreen subclass that fills CalculatorSettings (fields, keypad from
//               digitKeypad or a table with keyTag colours, modes, a handful of switches) and
//               implements makeCalculation: read the texts, and whatever else the model needs
//               (a formula screen's catalogues and unit), on the main thread, and return
//               [texts](CalculationContext& context) { return Model(context).calculate(texts); }
//   one row     in calculators/CalculatorTable.cpp, the one place a screen is registered (that
//               header lists what the lower layers keep of each calculator).
//
// What the frame does:
//   set-up      heading, tab item "Input", toolbar Clear button ("toolbarRemoveButton"), field
//               styling, keyboard suppression, restore, palette restyling;
//   keypad      insert, sign toggle and delete at the cursor of the field being edited; fields
//               that share a field id are one input and always hold the same text;
//   modes       declared as data (ModeSpec: segment, picture, a panel of fields); the frame
//               builds the picker, shows the chosen mode's picture and panel, calls setMode,
//               records the mode as "inputCalculationSelection" and restores it (mode first);
//   Calculate   one calculation at a time (CalculationRunner), marks reset, the texts read (one
//               per field id, from its first field that is shown: not hidden, nor inside a hidden
//               panel), the job run with a fresh CalculationContext on the main thread or on the
//               background queue behind a delayed activity cover, then either the failure
//               handed to ErrorManager or history record -> showSolution -> "kivo_calculate";
//   Clear all   "tapped_clear", marks reset, solution emptied, fields emptied, both kept
//               calculations dropped, the calculator tab selected;
//   inputs      kept when the screen disappears, restored from a history pick (once) or else
//               from the kept inputs.
// The calculator table makes each screen and gives it the key of its row (setAppKey): the
// screen's toolbar title and the "appKey" of its history record; a screen shown while no
// calculator is chosen stands in for the empty tab and is untitled. The frame and every screen
// reach the history, the chosen calculator, the rating prompt and the busy flag only through
// their CalculatorHost (the shell's by default; tests give TestCalculatorHost). Each screen
// keeps its own ErrorManager for locking its empty fields; failures are marked and shown
// through ErrorManager's static reportError.
//
// Field ids: the key of a field's text in the history record. A field's accessibility identifier
// is its field id, so tests drive every calculator alike; its tag, which models use to name a
// field at fault, is its position in declaration order, from 1, unless the screen gives one. The
// Calculate and delete keys are "calculate" and "delete".

#include "calculators/frame/CalculationJob.h"
#include "calculators/frame/CalculationRunner.h"
#include "calculators/frame/CalculatorHost.h"
#include "calculators/frame/Keypad.h"
#include "core/Calculation.h"
#include "core/KivoStringOutput.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "presentation/AdHandlingViewController.h"
#include "presentation/ErrorManager.h"
#include "presentation/charts/ChartData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::frame {

// One input field as a screen declares it.
struct FieldSpec {
    std::string id;          // history key and accessibility identifier
    std::string placeholder; // the floating label; the id when empty
    std::optional<int> tag =
        std::nullopt; // the position in declaration order, from 1, when not given
};

// The fields, row by row as they stand on the screen.
using FieldLayout = std::vector<std::vector<FieldSpec>>;

// One mode of a screen with modes, as the screen declares it: its segment on the frame's mode
// picker, the picture shown under the picker while it is chosen, and the fields only it shows.
struct ModeSpec {
    std::string title;        // the segment's title
    std::string segmentImage; // a picture segment in place of the title ("" none)
    std::string picture;      // the picture under the picker while the mode is chosen ("" none)
    // Fields only this mode shows, in a panel of their own placed before the screen's fields;
    // fields of one id in several modes are one input.
    FieldLayout fields;
    // The accessibility identifier of the mode's panel; a screen that builds the panel itself
    // (in buildInputs) gives it this identifier and the frame shows it with its mode. Modes
    // that name the same panel share it.
    std::string panelId;
};

// Modes that are only segment titles.
std::vector<ModeSpec> titledModes(const std::vector<std::string>& titles);

// What the frame reads before a calculation: one entry per field id, in declaration order.
struct FieldInput {
    std::string id;
    std::string text; // empty when nothing is typed
    std::int64_t tag = -1;
};

struct CalculationInput {
    std::vector<FieldInput> fields;
    std::optional<std::int64_t> mode;

    // The text of a field id; empty for an unknown id.
    const std::string& text(std::string_view id) const;
    std::int64_t tag(std::string_view id) const;
};

// Where calculators differ inside the shared handlers.
struct CalculatorSettings {
    FieldLayout fields;
    KeypadLayout keypad;

    // History record: keep fields with an empty text as "" (else they are left out).
    bool historyKeepsEmptyTexts = false;
    // "notEnoughInputValues" marks the screen's empty fields (else the fields the model names).
    bool marksEmptyFieldsWhenNotEnough = true;
    // "kivo_calculate" carries "solutionSteps" besides "solutionStepsCount".
    bool eventCarriesSteps = false;
    // The calculation runs on the background queue; a cover shows after this delay.
    bool calculatesInBackground = false;
    double activityIndicatorDelay = 0.3;
    // The screen's ErrorManager locks the empty fields once this many are filled (0: off).
    std::int64_t requiredAmountOfTextFields = 0;
    // The floating placeholder in its small font, lifted above the field (else the field's own).
    bool placeholderHasOwnFontAndOffset = true;
    // A help button ("manualButton") and the help image the solution screen shows ("" none).
    bool hasManualButton = false;
    // The help button at the bottom right, clear of a mode control at the top (else top right).
    bool manualButtonAtBottom = false;
    std::string manualImageName;
    std::optional<std::map<int, double>> configuredRowHeights;
    double rowHeight = 100;
    // Without a history pick, the inputs kept when a calculator screen was last left come back.
    bool restoresKeptInputs = true;

    // The modes, on a segmented control that the frame puts above the inputs. Choosing one (by
    // a tap, a restore or initialMode) selects its segment, shows its picture and its panel,
    // hides the other panels, then calls setMode. The selected mode is recorded in the history
    // record as "inputCalculationSelection".
    std::vector<ModeSpec> modes;
    std::string modeControlId = "segmentedControl";
    std::string modePictureId = "modeImageView";
    // The mode chosen when the view is loaded, before a stored one is applied.
    std::optional<std::int64_t> initialMode;
    // The inputs kept when the screen is left carry the mode, and come back in it (in the first
    // mode when they carry none). Otherwise the screen opens in initialMode.
    bool keptInputsKeepMode = false;
};

class CalculatorScreen : public AdHandlingViewController, public ui::TextFieldDelegate {
public:
    // The accessibility identifier of every calculator screen's root view.
    static constexpr const char* kScreenId = "calculatorScreen";

    // The host is the running app's shell unless a test gives its own.
    explicit CalculatorScreen(CalculatorSettings settings, CalculatorHost& host = shellHost());
    ~CalculatorScreen() override;

    const CalculatorSettings& settings() const { return settings_; }

    // The calculator the screen is opened for, set by the calculator table before the view
    // loads: the toolbar's title and the "appKey" of the history record.
    std::optional<AppKey> appKey() const { return appKey_; }
    void setAppKey(AppKey key) { appKey_ = key; }

    // Views (valid once the view is loaded).
    const std::shared_ptr<ui::Label>& fillInLabel() const { return fillInLabel_; }
    const std::shared_ptr<ui::StackView>& keypadStackView() const { return keypad_.view; }
    std::shared_ptr<ui::FlatButton> calculateButton() const;
    std::shared_ptr<ui::FlatButton> deleteButton() const;
    std::shared_ptr<ui::FlatButton> keyButton(std::string_view title) const;
    const std::shared_ptr<ui::FloatingActionButton>& manualButton() const { return manualButton_; }
    const std::shared_ptr<ui::IconButton>& clearAllButton() const { return clearAllButton_; }
    const std::shared_ptr<ui::View>& activityIndicatorView() const { return activityCover_; }
    const std::shared_ptr<ui::ActivityIndicator>& activityIndicator() const { return spinner_; }

    // Every input field in declaration order; the first field of an id; all fields of an id.
    const TextFieldList& allFields() const { return allFields_; }
    std::shared_ptr<ui::FloatingLabelTextField> field(std::string_view id) const;
    TextFieldList fields(std::string_view id) const;
    // The field ids, each once, in declaration order; and sorted ascending.
    std::vector<std::string> fieldIds() const;
    std::vector<std::string> allIds() const;
    // The fields that share the field id of the field being edited (it among them).
    TextFieldList fieldsWithCurrentId() const;
    // The frame's mode picker; null without modes.
    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const { return modeControl_; }
    // The picture of the chosen mode (modePictureId); null when no mode has a picture.
    const std::shared_ptr<ui::ImageView>& modeImageView() const { return modeImageView_; }
    // The panel of a mode (frame-built or the screen's view with its panelId); null for a mode
    // without one or an index outside the modes.
    std::shared_ptr<ui::View> modePanel(std::int64_t mode) const;
    // The field that last began editing.
    std::shared_ptr<ui::FloatingLabelTextField> currentTextField() const {
        return currentTextField_.lock();
    }
    // The steps of the last successful calculation.
    const SolutionSteps& solutionSteps() const { return solutionSteps_; }

    // Actions (the keys, the toolbar button and tests call these).
    void tappedKeypadButton(ui::FlatButton& key);
    void tappedDeleteButton();
    void tappedCalculateButton();
    void handleClearAllButton();
    virtual void tappedManualButton();

    // The usual hand-over of a model error: ErrorManager marks, logs and shows it. With
    // marksEmptyFieldsWhenNotEnough, "notEnoughInputValues" marks the empty fields instead of the
    // given ones. Screens may add to it.
    virtual void showInputError(const InputFailure& failure, const TextFieldList& fields);

    // A failed calculation: the fields the failure names (by tag, else by field id) go to
    // showInputError. Screens whose fields are not the declared ones replace it.
    virtual void handleError(const InputFailure& failure);

    // Inputs kept and restored; screens whose inputs are not the declared fields replace both.
    virtual void storeCurrentInputs();
    virtual void restoreInputs(const std::map<std::string, std::string>& inputParameters);

    // TextFieldDelegate.
    bool textFieldShouldBeginEditing(ui::FloatingLabelTextField& field) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

protected:
    // The app around the screen: history, rating, the busy flag.
    CalculatorHost& host() const { return host_; }
    // The lock of the screen's empty fields once enough are filled.
    ErrorManager& errorManager() { return errorManager_; }

    // The calculation of the read input. Called on the main thread.
    virtual CalculationJob makeCalculation(const CalculationInput& input) = 0;

    // Hooks, each with a default that does what most calculators need.
    // The edit a typing key or delete makes in the current field. The frame has checked that the
    // screen is idle and the field focused; for a typing key it has removed the selection and
    // gives the cursor where it stood, for delete the field keeps its selection. nullopt leaves
    // the field as it is. The default is the frame's insert, sign toggle and delete.
    virtual std::optional<TextEdit>
    editAtCursor(const KeySpec& key, const ui::FloatingLabelTextField& field, std::int64_t cursor);
    // After a keypad key or delete edited the current field (textChanged: the text differs).
    virtual void didEditCurrentField(const KeySpec& key, bool textChanged);
    // After the stored texts were put back into the fields.
    virtual void didRestoreInputs() {}
    // The restored record (a history pick or the kept inputs), for what a screen reads beyond
    // the texts, such as an operator written in the summary. Called before didRestoreInputs.
    virtual void didRestoreCalculation(const Calculation& /*record*/) {}
    // Whether the screen restores anything when its view loads; one that declines leaves the
    // pick and the kept inputs for the calculator screen opened next.
    virtual bool restoresOnLoad() const { return true; }
    // Whether a waiting history pick is this screen's to restore; a pick it declines stays
    // waiting, and the kept inputs come back in its place.
    virtual bool restoresPick(const Calculation& /*picked*/) const { return true; }
    // The screen's own values, reset by Clear all (before the kept calculations are dropped).
    virtual void resetScreenValues() {}
    // The first step of Clear all, also while a calculation runs.
    virtual void willClearAll() {}
    // The last step of Clear all.
    virtual void didClearAll() {}
    // What the screen keeps of a successful result, before it is recorded.
    virtual void didCalculate(const Solution& /*solution*/) {}
    // Mode screens: the selected mode (recorded as "inputCalculationSelection"; with modes the
    // picker's segment) and what the screen does besides the frame when a mode is chosen. A
    // stored mode outside the modes is not restored.
    virtual std::optional<std::int64_t> selectedMode() const;
    virtual void setMode(std::int64_t /*mode*/) {}
    // Chooses a mode as a tap on its segment would; false for an index outside the modes.
    bool chooseMode(std::int64_t mode);
    // Whether a key types into the field (checked when the field begins editing; a disabled key
    // is dimmed to alpha 0.5).
    virtual bool isKeyEnabled(const KeySpec& /*key*/,
                              const ui::FloatingLabelTextField& /*field*/) const {
        return true;
    }
    // Enables a key (alpha 1.0) or disables it (dimmed to 0.5, ignores taps), as the key
    // enabling does; for screens whose keys also follow their mode.
    static void setKeyEnabled(ui::FlatButton& key, bool enabled);
    // Builds the input area; the default lays out settings().fields row by row.
    virtual void buildInputs(ui::StackView& container);

    // For fields the screen does not declare (rows of a table it grows): the field becomes the
    // one the keypad edits, with the keys enabled for it.
    void beginEditing(const std::shared_ptr<ui::FloatingLabelTextField>& field);
    // For buildInputs overrides: a styled input field registered under the id.
    std::shared_ptr<ui::FloatingLabelTextField> makeInputField(const FieldSpec& item);
    // The same for a field that lives in a view of the screen's own, such as a table cell.
    std::shared_ptr<ui::FloatingLabelTextField>
    adoptInputField(std::shared_ptr<ui::FloatingLabelTextField> field, const FieldSpec& item);
    // The content stack that holds the heading, the inputs and the keypad.
    const std::shared_ptr<ui::StackView>& contentStack() const { return content_; }

    // The input fields with these tags, in the order of the tags.
    TextFieldList fieldsForTags(const std::vector<std::int64_t>& tags) const;
    // The input fields whose text is empty, in declaration order.
    TextFieldList emptyFields() const;
    // Every field's border back to the neutral colour.
    void resetFieldMarks();
    // For screens whose mode decides how many fields are needed: the field lock follows at once,
    // and again whenever the screen appears. With no amount every field is enabled again.
    void setRequiredAmountOfTextFields(std::int64_t amount);

    void showActivityIndicator();
    void hideActivityIndicator();

private:
    void setUpToolbar();
    void styleInputFields();
    void restylePalette();
    void colorFieldLabels();
    static ui::Color clearButtonTitleColor();
    void prepareInputFields();
    void restoreOnLoad();
    // Neither the field nor a view between it and the screen's root view is hidden.
    bool isShownOnScreen(const ui::View& field) const;
    CalculationInput readInputs() const;
    void finishCalculation(CalculationResult result);
    void handleSuccess(Solution solution);
    void saveToHistory(const Solution& solution);
    void setTextOfCurrentId(const std::string& text);
    void applyKeyEnabling(const ui::FloatingLabelTextField& field);
    void modeControlValueChanged();
    void buildModeControl();
    bool isRestorableMode(std::int64_t mode) const;

    CalculatorSettings settings_;
    std::optional<AppKey> appKey_;
    CalculatorHost& host_;
    CalculationRunner runner_;
    ErrorManager errorManager_;
    std::shared_ptr<ui::StackView> content_;
    std::shared_ptr<ui::Label> fillInLabel_;
    std::shared_ptr<ui::StackView> inputs_;
    std::shared_ptr<ui::SegmentedControl> modeControl_;
    std::shared_ptr<ui::ImageView> modeImageView_;
    Keypad keypad_;
    std::shared_ptr<ui::FloatingActionButton> manualButton_;
    std::shared_ptr<ui::IconButton> clearAllButton_;
    std::shared_ptr<ui::View> activityCover_;
    std::shared_ptr<ui::ActivityIndicator> spinner_;

    TextFieldList allFields_;
    std::weak_ptr<ui::FloatingLabelTextField> currentTextField_;
    SolutionSteps solutionSteps_;
};

} // namespace quarvel::frame
