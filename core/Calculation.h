#pragma once

#include "platform/foundation/PropertyValue.h"

#include <map>
#include <string>
#include <vector>

namespace quarvel {

// One finished calculation in the history, with the typed inputs it can be reopened with.
struct Calculation {
    // Field identifier -> the text typed in that field.
    std::map<std::string, std::string> inputParameters;
    // One-line LaTeX summary shown in the history list.
    std::string latexString;
    // Solution steps; the records the screens make leave this empty.
    std::vector<platform::PropertyDictionary> solutionSteps;
    // How the calculator was set up: "appKey" -> the AppKey raw value; on screens with modes also
    // "inputCalculationSelection" -> the chosen mode.
    platform::PropertyDictionary setupParameter;

    // Names of the fields in the stored form.
    static constexpr const char* inputParametersKey = "inputParameters";
    static constexpr const char* latexStringKey = "latexString";
    static constexpr const char* solutionStepsKey = "solutionSteps";
    static constexpr const char* setupParameterKey = "setupParameter";

    // Rebuilds a record from its stored form. Never fails: a missing field, or one of another
    // type, becomes empty on its own; entries of the wrong type inside inputParameters and
    // solutionSteps are dropped while the others are kept.
    static Calculation fromDictionary(const platform::PropertyDictionary& dictionary);

    // The stored form: the four field names, each holding its field's value.
    platform::PropertyDictionary dictionary() const;

    friend bool operator==(const Calculation&, const Calculation&) = default;
};

} // namespace quarvel
