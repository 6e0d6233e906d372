/*
 * Converts a history record to and from a property dictionary. Reading goes field by field through
 * helpers that check the type and fall back to an empty value, so one bad entry leaves the other
 * fields untouched. Writing uses the same four key names, which is why a record written and read
 * back compares equal to the first.
 */
#include "core/Calculation.h"

#include <utility>

namespace quarvel {

namespace {

using platform::PropertyArray;
using platform::PropertyDictionary;
using platform::PropertyValue;

// The pointer leads into the caller's dictionary and is valid only while that entry exists;
// nullptr means the key is absent.
const PropertyValue* member(const PropertyDictionary& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

// One value of another type must not cost the user the other typed inputs of a record.
std::map<std::string, std::string> textEntries(const PropertyValue* value) {
    std::map<std::string, std::string> texts;
    const auto* dictionary = value ? value->as<PropertyDictionary>() : nullptr;
    if (dictionary == nullptr) {
        return texts;
    }
    for (const auto& [key, entry] : *dictionary) {
        if (const auto* text = entry.as<std::string>()) {
            texts.emplace(key, *text);
        }
    }
    return texts;
}

// Kept elements stay in their stored order, but dropping one moves the later ones up, so positions
// may differ from the stored array.
std::vector<PropertyDictionary> dictionaryElements(const PropertyValue* value) {
    std::vector<PropertyDictionary> dictionaries;
    const auto* array = value ? value->as<PropertyArray>() : nullptr;
    if (array == nullptr) {
        return dictionaries;
    }
    for (const auto& element : *array) {
        if (const auto* dictionary = element.as<PropertyDictionary>()) {
            dictionaries.push_back(*dictionary);
        }
    }
    return dictionaries;
}

} // namespace

Calculation Calculation::fromDictionary(const PropertyDictionary& dictionary) {
    Calculation calculation;
    calculation.inputParameters = textEntries(member(dictionary, inputParametersKey));
    // Without a text under this key, latexString keeps its empty default.
    if (const auto* latex = member(dictionary, latexStringKey)) {
        if (const auto* text = latex->as<std::string>()) {
            calculation.latexString = *text;
        }
    }
    calculation.solutionSteps = dictionaryElements(member(dictionary, solutionStepsKey));
    if (const auto* setup = member(dictionary, setupParameterKey)) {
        if (const auto* setupDictionary = setup->as<PropertyDictionary>()) {
            calculation.setupParameter = *setupDictionary;
        }
    }
    return calculation;
}

PropertyDictionary Calculation::dictionary() const {
    PropertyDictionary inputs;
    for (const auto& [key, text] : inputParameters) {
        inputs.emplace(key, PropertyValue(text));
    }
    PropertyArray steps;
    steps.reserve(solutionSteps.size());
    for (const auto& step : solutionSteps) {
        steps.emplace_back(step);
    }
    // All four keys are written even when their fields are empty, so a stored record has the same
    // shape each time.
    return {
        {inputParametersKey, PropertyValue(std::move(inputs))},
        {latexStringKey, PropertyValue(latexString)},
        {solutionStepsKey, PropertyValue(std::move(steps))},
        {setupParameterKey, PropertyValue(setupParameter)},
    };
}

} // namespace quarvel
