/*
 * Turns the texts typed into input fields into digits for a calculation, or into a failure naming
 * the fields concerned. parseInputs stores its arguments in members, checks that enough is filled
 * in, parses, and then has the digits rewritten in place by helpers that share those members, so
 * the order of its calls matters. parseSingleInput and the free functions at the end work without
 * that state and hand back fresh digits.
 */
#include "core/KivoInputManager.h"

#include "core/FormulaCatalogues.h"
#include "core/InputGrammar.h"
#include "core/KivoMathOperation.h"

#include <algorithm>
#include <utility>

namespace quarvel {

KivoInputManager::KivoInputManager(KivoStringOutput& outputHelper, KivoMathOperation& mathOperation,
                                   const FormulaCatalogues& catalogues)
    : outputHelper_(outputHelper), mathOperation_(mathOperation), catalogues_(catalogues) {}

ParseInputsResult KivoInputManager::parseInputs(const ParseInputsArguments& arguments) {
    // A calculation never inherits the fraction mode of the one before.
    mathOperation_.resetForNewCalculation();

    // The manager is reused between calculations and its helpers read these members, so what the
    // previous call left is overwritten before any of them runs.
    isAnyNumberChanged_ = false;
    isWithFraction_ = false;
    isAllFractionIfOccuredOnce_ = arguments.isAllFractionIfOccuredOnce;
    isDecimalEliminationForced_ = arguments.isDecimalEliminationForced;
    inputFormatMode_ = arguments.formatMode;
    allTextFieldTexts_ = arguments.texts;
    inputFormat_ = arguments.inputFormat;
    subcategory_ = arguments.subcategory;
    topic_ = arguments.topic;
    allInputs_.clear();
    inputSymbols_.clear();

    isTagUsed_ = !arguments.tags.empty();
    tags_ = arguments.tags;
    // Tags take the place of the ids, which are then ignored. Required ids and long number ids
    // must therefore be written as tags too: tag 12 is matched by the id "12".
    if (isTagUsed_) {
        allTextFieldIds_.clear();
        for (const auto tag : arguments.tags) {
            allTextFieldIds_.push_back(std::to_string(tag));
        }
    } else {
        allTextFieldIds_ = arguments.ids;
    }

    // Runs before the grammar, so a missing value is reported ahead of a malformed one in another
    // field.
    auto required = checkRequiredInputs(arguments.minimumFilled, arguments.requiredIds);
    if (!required) {
        return required.error();
    }
    if (auto failed = parseTexts(arguments.longNumberIds)) {
        return std::move(*failed);
    }
    if (inputFormatMode_ == FormatMode::variables) {
        lookUpSymbols();
    }
    if (arguments.showInputSteps) {
        // Written before the three rewriting calls below, so that this step shows the inputs as
        // they were parsed; the second step can follow only after them.
        writeInputStep(true);
    }
    eliminateInputDecimals();
    cancelInputs();
    moveSignsToNumerators();
    if (isAnyNumberChanged_ && inputFormatMode_ == FormatMode::formula &&
        arguments.showInputSteps) {
        writeInputStep(false);
    }

    return ParsedInputs{allInputs_, isWithFraction_, outputHelper_.solutionSteps};
}

std::optional<std::string> KivoInputManager::idAt(std::size_t field) const {
    if (field < allTextFieldIds_.size()) {
        return allTextFieldIds_[field];
    }
    return std::nullopt;
}

std::optional<std::int64_t> KivoInputManager::tagAt(std::size_t field) const {
    if (isTagUsed_ && field < tags_.size()) {
        return tags_[field];
    }
    return std::nullopt;
}

std::optional<InputField> KivoInputManager::fieldAt(std::size_t field) const {
    auto id = idAt(field);
    const auto tag = tagAt(field);
    if (!id && !tag) {
        return std::nullopt;
    }
    // With tags in use, id and tag exist for the same positions, as the ids were made from the
    // tags. Without them the field carries its id and no tag.
    return InputField{id ? std::move(*id) : std::string(), tag};
}

std::optional<InputFailure>
KivoInputManager::parseTexts(const std::vector<std::string>& longNumberIds) {
    // The typed texts stay as they are for the steps; only the grammar reads the stand-ins.
    std::vector<std::string> texts = allTextFieldTexts_;
    for (std::size_t field = 0; field < texts.size(); ++field) {
        const auto id = idAt(field);
        if (id && std::ranges::find(longNumberIds, *id) != longNumberIds.end()) {
            // A field outside the list, or one for which no nearest text comes back, goes to the
            // grammar as typed.
            if (auto nearest = nearestHeldNumberText(texts[field])) {
                texts[field] = std::move(*nearest);
            }
        }
    }
    // The callback sets the flag returned to the caller together with the mode of the math
    // operation, so that the two agree.
    const auto failure = readFieldTexts(texts, isAllFractionIfOccuredOnce_, allInputs_, [this] {
        isWithFraction_ = true;
        mathOperation_.setWithFraction(true);
    });
    if (!failure) {
        return std::nullopt;
    }
    InputFailure result{failure->error, {}};
    // A failing position without id or tag still returns the error, just without a field.
    if (auto field = fieldAt(failure->field)) {
        result.fields.push_back(std::move(*field));
    }
    return result;
}

InputCheck
KivoInputManager::checkRequiredInputs(std::optional<std::int64_t> minimumFilled,
                                      const std::vector<std::string>& requiredIds) const {
    std::vector<std::size_t> missing;
    bool satisfied = false;
    const std::size_t fieldCount = allTextFieldTexts_.size();
    // Required ids take precedence: when there are some, minimumFilled is not looked at, and empty
    // fields outside the list do not matter.
    if (!requiredIds.empty()) {
        for (std::size_t field = 0; field < fieldCount; ++field) {
            const auto id = idAt(field);
            const bool isRequired = id && std::ranges::find(requiredIds, *id) != requiredIds.end();
            if (isRequired && isEmptyInput(allTextFieldTexts_[field])) {
                missing.push_back(field);
            }
        }
        satisfied = missing.empty();
    } else {
        // Without a minimum every field has to be filled. With three fields, a minimum of 2 and
        // the texts "3", "" and "5", the count reaches 2 at the last field and the check passes,
        // although one empty field was noted on the way.
        const auto threshold = minimumFilled.value_or(static_cast<std::int64_t>(fieldCount));
        std::int64_t filled = 0;
        for (std::size_t field = 0; field < fieldCount && !satisfied; ++field) {
            if (isEmptyInput(allTextFieldTexts_[field])) {
                missing.push_back(field);
            } else {
                ++filled;
            }
            satisfied = filled >= threshold;
        }
    }
    if (satisfied) {
        return {};
    }
    // Names all the empty fields that were noted, not just as many as are lacking: one filled
    // field of three with a minimum of 2 reports both others.
    InputFailure failure{InputError::notEnoughInputValues, {}};
    for (const auto index : missing) {
        if (auto field = fieldAt(index)) {
            failure.fields.push_back(std::move(*field));
        }
    }
    return failure;
}

SingleInputResult KivoInputManager::parseSingleInput(std::optional<std::string_view> text,
                                                     bool withFraction) const {
    const auto fail = [](InputError error) { return SingleInputResult(error); };
    if (!text || isEmptyInput(*text)) {
        return fail(InputError::notEnoughInputValues);
    }
    DigitPtr digit = Digit::make();
    std::string rest(*text);
    if (auto letter = trailingLetter(rest)) {
        // Erases as many bytes as the letter takes up, so a letter encoded in several bytes goes
        // as a whole.
        rest.erase(rest.size() - letter->size());
        digit->zVariable = std::move(*letter);
        digit->powerOfZVariable = 1.0;
    }
    const bool hasVariable = !digit->zVariable.empty();
    // A letter alone stands for the factor 1 and "-x" for -1, whereas a lone minus sign without a
    // letter is no input.
    if (rest.empty() || rest == "-") {
        if (!hasVariable) {
            return fail(InputError::inputParameterError);
        }
        digit->z = rest.empty() ? 1.0 : -1.0;
        return digit;
    }
    if (!withFraction) {
        const auto value = readTypedNumber(rest);
        if (!value) {
            return fail(value.error());
        }
        digit->z = *value;
        return digit;
    }
    const std::size_t slashes = countSlashes(rest);
    if (slashes > 1) {
        return fail(InputError::inputParameterError);
    }
    std::string_view numeratorText = rest;
    // The denominator 1 lets a whole number take the same path as a fraction. "3/4x" has lost its
    // letter by now and ends as z = 3 and n = 4 with the variable x.
    std::string_view denominatorText = "1";
    if (slashes == 1) {
        const auto slash = rest.find('/');
        // Both parts are views into rest, which must not change until they have been read.
        numeratorText = std::string_view(rest).substr(0, slash);
        denominatorText = std::string_view(rest).substr(slash + 1);
        if (numeratorText.empty() || denominatorText.empty()) {
            return fail(InputError::fractionIncomplete);
        }
    }
    const auto numerator = readTypedNumber(numeratorText);
    const auto denominator = readTypedNumber(denominatorText);
    if (!numerator || !denominator) {
        return fail(!numerator ? numerator.error() : denominator.error());
    }
    // This comparison also catches a negative zero, which equals 0.0.
    if (*denominator == 0.0) {
        return fail(InputError::inputZeroInDenominator);
    }
    digit->z = *numerator;
    digit->n = *denominator;
    return digit;
}

std::optional<std::vector<DigitPtr>> parseDigits(const std::vector<std::string>& texts,
                                                 bool allFraction) {
    std::vector<DigitPtr> digits;
    // No callback is passed, so reading these texts leaves the fraction mode of a running
    // calculation alone. The position of a failing text is dropped.
    const auto failure = readFieldTexts(texts, allFraction, digits, {});
    if (failure) {
        return std::nullopt;
    }
    return digits;
}

std::optional<std::map<std::string, DigitPtr>>
parseFieldDigits(const std::map<std::string, std::optional<std::string>>& fields) {
    std::vector<std::string> ids;
    std::vector<std::string> texts;
    for (const auto& [id, text] : fields) {
        // Empty fields are left out before parsing, since they are no error here. Ids and texts
        // grow together, so an index means the same field in both.
        if (text && !isEmptyInput(*text)) {
            ids.push_back(id);
            texts.push_back(*text);
        }
    }
    // One unreadable text refuses the whole set, so the caller gets no partial map.
    auto digits = parseDigits(texts, true);
    if (!digits) {
        return std::nullopt;
    }
    std::map<std::string, DigitPtr> byId;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Relies on the digits coming back one per text and in the same order. The ids are unique,
        // being keys of the incoming map, so emplace does not drop a digit.
        byId.emplace(std::move(ids[i]), std::move((*digits)[i]));
    }
    return byId;
}

} // namespace quarvel
