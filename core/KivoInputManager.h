#pragma once

#include "core/Digit.h"
#include "core/FormatMode.h"
#include "core/InputFailure.h"
#include "core/KivoStringOutput.h"
#include "core/Symbol.h"
#include "platform/foundation/Expected.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

class KivoMathOperation;
struct FormulaCatalogues;

// The texts of one calculation and how to read and show them.
struct ParseInputsArguments {
    std::vector<std::string> texts;       // one per field, in field order
    std::vector<std::int64_t> tags;       // the fields' tags; empty when ids name the fields
    std::vector<std::string> ids;         // used when tags is empty
    std::vector<std::string> inputFormat; // formula: one template; variables: "key = %0" per field
    bool showInputSteps = false;
    bool isAllFractionIfOccuredOnce = true;  // one "/" anywhere makes every field a fraction
    bool isDecimalEliminationForced = false; // expand decimals away in every field
    FormatMode formatMode = FormatMode::formula;
    std::string subcategory; // variables mode: the symbol catalogue's subcategory and topic
    std::string topic;
    std::optional<std::int64_t> minimumFilled; // absent: every field is required
    std::vector<std::string> requiredIds;      // when not empty, exactly these are required
    // Fields whose plain number may have more digits than a double holds: read as the nearest
    // double instead of refused, for a caller that works with the typed digits itself.
    std::vector<std::string> longNumberIds;
};

// What parseInputs read.
struct ParsedInputs {
    std::vector<DigitPtr> inputs; // one per field
    bool withFraction = false;
    SolutionSteps solutionSteps; // the collector's whole list
};

// The parsed Digits and the step list, or the error and the fields at fault.
using ParseInputsResult = platform::Expected<ParsedInputs, InputFailure>;

// The parsed Digit, or the error.
using SingleInputResult = platform::Expected<DigitPtr, InputError>;

// The front door of the calculation core: checks that enough fields are filled, reads every text
// by the input grammar, writes the input steps into the step collector and normalises the
// numbers (decimals expanded where fractions are wanted, fractions reduced, signs moved into the
// numerators). It keeps what the last parseInputs stored until the next one.
class KivoInputManager {
public:
    KivoInputManager(KivoStringOutput& outputHelper, KivoMathOperation& mathOperation,
                     const FormulaCatalogues& catalogues);

    KivoInputManager(const KivoInputManager&) = delete;
    KivoInputManager& operator=(const KivoInputManager&) = delete;

    // Switches the fraction arithmetic back to decimal mode, then checks, reads, writes the
    // input steps and normalises. On error nothing but the error is returned.
    ParseInputsResult parseInputs(const ParseInputsArguments& arguments);

    // On the texts and identifiers of the last parseInputs: with requiredIds every listed field
    // must be filled; otherwise at least minimumFilled fields (every field when absent, and at
    // least one field must exist). A text of brackets only is not filled. The failure is
    // notEnoughInputValues with the empty fields that count.
    InputCheck checkRequiredInputs(std::optional<std::int64_t> minimumFilled,
                                   const std::vector<std::string>& requiredIds) const;

    // One text with an optional trailing letter as variable ("3x", "-x", "x"); with withFraction
    // a "/" splits numerator and denominator. Every call returns a new Digit.
    SingleInputResult parseSingleInput(std::optional<std::string_view> text,
                                       bool withFraction) const;

    // What the last parseInputs stored and found.
    bool isTagUsed() const { return isTagUsed_; }
    const std::vector<std::string>& allTextFieldIds() const { return allTextFieldIds_; }
    const std::vector<DigitPtr>& allInputs() const { return allInputs_; }
    const std::vector<std::string>& inputFormat() const { return inputFormat_; }
    const std::vector<Symbol>& inputSymbols() const { return inputSymbols_; }
    const std::vector<std::string>& allTextFieldTexts() const { return allTextFieldTexts_; }
    const std::string& subcategory() const { return subcategory_; }
    const std::string& topic() const { return topic_; }
    FormatMode inputFormatMode() const { return inputFormatMode_; }
    bool isAllFractionIfOccuredOnce() const { return isAllFractionIfOccuredOnce_; }
    bool isDecimalEliminationForced() const { return isDecimalEliminationForced_; }
    bool isWithFraction() const { return isWithFraction_; }
    bool isAnyNumberChanged() const { return isAnyNumberChanged_; }

private:
    struct Entry {
        std::string text;
        bool changed = false;
    };

    std::optional<std::string> idAt(std::size_t field) const;
    std::optional<std::int64_t> tagAt(std::size_t field) const;
    const Symbol& symbolAt(std::size_t field) const;
    std::string templateLine(std::size_t field) const;

    // Absent for a field that has neither an identifier nor a tag.
    std::optional<InputField> fieldAt(std::size_t field) const;
    std::optional<InputFailure> parseTexts(const std::vector<std::string>& longNumberIds);
    void lookUpSymbols();
    void writeInputStep(bool keepSign);
    void eliminateInputDecimals();
    void cancelInputs();
    void moveSignsToNumerators();

    KivoStringOutput& outputHelper_;
    KivoMathOperation& mathOperation_;
    // The symbols and length unit of the variables format, read at each parse.
    const FormulaCatalogues& catalogues_;

    bool isTagUsed_ = false;
    std::vector<std::int64_t> tags_;
    std::vector<std::string> allTextFieldIds_;
    std::vector<DigitPtr> allInputs_;
    std::vector<std::string> inputFormat_;
    std::vector<Symbol> inputSymbols_;
    std::vector<std::string> allTextFieldTexts_;
    std::string subcategory_;
    std::string topic_;
    FormatMode inputFormatMode_ = FormatMode::formula;
    bool isAllFractionIfOccuredOnce_ = true;
    bool isDecimalEliminationForced_ = false;
    bool isWithFraction_ = false;
    bool isAnyNumberChanged_ = false;
};

// Each step whose "latexString" begins with prefix gets its line breaks replaced by " = ",
// then the value text with the symbol's unit in the catalogues' length unit appended.
SolutionSteps appendValueToInputLines(const SolutionSteps& steps, std::string_view prefix,
                                      std::string_view valueText, const Symbol& symbol,
                                      const FormulaCatalogues& catalogues);

// Texts read like the fields of a calculation but without identifiers or steps: absent when any
// text does not read. An empty text gives a Digit without numerator.
std::optional<std::vector<DigitPtr>> parseDigits(const std::vector<std::string>& texts,
                                                 bool allFraction);

// A field table (identifier -> text; absent and empty texts are left out) read together with
// every text a fraction once one holds "/". Absent when a text does not read.
std::optional<std::map<std::string, DigitPtr>>
parseFieldDigits(const std::map<std::string, std::optional<std::string>>& fields);

} // namespace quarvel
