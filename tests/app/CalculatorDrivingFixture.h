#pragma once

// Drives every registered calculator screen as a pupil does (keypad texts, mode segments,
// Calculate) and reads what it shows, for the robustness and the number rule tests.

#include "../calculators/CalculatorTestSupport.h"
#include "NumberRuleCheck.h"
#include "app/Scenes.h"
#include "calculators/combinatorics/QSCalculateViewController.h"
#include "core/NumberRule.h"
#include "platform/display/WindowSnapshot.h"
#include "platform/foundation/BackgroundQueue.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/PropertyJson.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Utf16Text.h"
#include "presentation/ErrorManager.h"
#include "presentation/charts/ChartData.h"
#include "shell/CalcManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>

namespace quarvel::testsupport {

// What a pupil can type: the keypad keys that type these titles (a calculator without a key
// simply does not get the character).
inline const std::vector<std::string> keyTitles = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                   ".", "-", "/", "x", "π", "e", "(", ")", "^"};

// Inputs at the edges of what doubles hold.
inline const std::vector<std::string> extremes = {"100000000000000000000",
                                                  "-100000000000000000000",
                                                  "1/100000000000000000000",
                                                  "0.00000000000000000001",
                                                  "99999999999999999999",
                                                  "9007199254740993",
                                                  "9007199254740992",
                                                  "0",
                                                  "-0",
                                                  "1/0",
                                                  "0/0"};

// Machine notation where a number should stand, and infinities where a value should.
inline std::optional<std::string> machineNotation(const std::string& text) {
    static const std::vector<std::pair<std::regex, std::string>> patterns = {
        {std::regex(R"((^|[^A-Za-z\\])nan([^A-Za-z]|$))", std::regex::icase), "nan"},
        {std::regex(R"((^|[^A-Za-z\\])-?inf([^A-Za-z]|$))", std::regex::icase), "inf"},
        {std::regex(R"([0-9]\.?[0-9]*[eE][+-][0-9])"), "exponent notation"},
        {std::regex(R"([0-9]E[0-9])"), "exponent notation"},
        {std::regex(R"(∞)"), "infinity sign"},
        {std::regex(R"(=\s*-?\\infty|\\frac\{\s*-?\\infty|\{-?\\infty\}|\\infty\s*=)"),
         "infinity as a value"},
        // "1 \cdot 10^{20}^{x}" does not typeset (double superscript).
        {std::regex(R"(10\^\{-?[0-9]+\}\s*\^)"), "power of ten before a superscript"},
    };
    // The tangent of an odd multiple of 90° has no finite value: its infinity is meant.
    static const std::regex infiniteTangent(R"(\\tan\(\\alpha\) = -?\\infty$)");
    if (std::regex_search(text, infiniteTangent)) {
        return std::nullopt;
    }
    for (const auto& [pattern, name] : patterns) {
        if (std::regex_search(text, pattern)) {
            return name;
        }
    }
    return std::nullopt;
}

// The invisible mark of a rounded number, as it stands or as JSON escapes it.
inline bool holdsRoundedMark(std::string_view text) {
    return text.find(roundedMark) != std::string_view::npos ||
           text.find("\\u001f") != std::string_view::npos ||
           text.find("\\u001F") != std::string_view::npos;
}

inline std::size_t environmentNumber(const char* name, std::size_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    return static_cast<std::size_t>(std::strtoull(text, nullptr, 10));
}

// The texts of a chart a pupil reads: titles and names, and every number it draws.
inline void chartTexts(const ChartData& chart, std::vector<std::string>& texts,
                       std::vector<double>& numbers) {
    const auto points = [&](const ChartPoints& set) {
        for (const auto& point : set) {
            numbers.insert(numbers.end(), point.begin(), point.end());
        }
    };
    if (const auto* line = dynamic_cast<const LineChartData*>(&chart)) {
        texts.insert(texts.end(), {line->chartTitle, line->dataName});
        points(line->markedPoints);
        numbers.insert(numbers.end(), line->startPoint.begin(), line->startPoint.end());
        numbers.insert(numbers.end(), line->endPoint.begin(), line->endPoint.end());
    } else if (const auto* spline = dynamic_cast<const CommonSplineChartData*>(&chart)) {
        texts.insert(texts.end(), {spline->chartTitle, spline->dataName});
        points(spline->dataSet);
    } else if (const auto* histogram = dynamic_cast<const HistogramChartData*>(&chart)) {
        texts.insert(texts.end(),
                     {histogram->chartTitle, histogram->dataName, histogram->xAxisName});
        for (const auto& series : histogram->dataSetWithColorTheme) {
            points(series.dataValues);
        }
    } else if (const auto* distribution =
                   dynamic_cast<const DistributionFunctionChartData*>(&chart)) {
        texts.insert(texts.end(),
                     {distribution->chartTitle, distribution->dataName, distribution->xAxisName});
        points(distribution->dataSet);
    } else if (const auto* tree = dynamic_cast<const BernoulliDistributionTreeChartData*>(&chart)) {
        texts.push_back(tree->chartTitle);
        numbers.push_back(tree->probabilityOfSuccess);
    } else if (const auto* trig = dynamic_cast<const TrigonometricChartData*>(&chart)) {
        numbers.insert(numbers.end(), {trig->offset, trig->periodLength, trig->amplitude,
                                       trig->lengthOfGraph.value_or(0)});
    } else if (const auto* circle = dynamic_cast<const UnitCircleChartData*>(&chart)) {
        numbers.insert(numbers.end(), {circle->alpha.value_or(0), circle->b.value_or(0),
                                       circle->angle.value_or(0)});
    }
}

// The probabilities a chart draws: a histogram's bars, a distribution function's values and a
// tree's branches.
inline std::vector<double> probabilitiesOf(const ChartData& chart) {
    std::vector<double> values;
    if (const auto* histogram = dynamic_cast<const HistogramChartData*>(&chart)) {
        for (const auto& series : histogram->dataSetWithColorTheme) {
            for (const auto& point : series.dataValues) {
                if (point.size() > 1) {
                    values.push_back(point[1]);
                }
            }
        }
    } else if (const auto* distribution =
                   dynamic_cast<const DistributionFunctionChartData*>(&chart)) {
        for (const auto& point : distribution->dataSet) {
            if (point.size() > 1) {
                values.push_back(point[1]);
            }
        }
    } else if (const auto* tree = dynamic_cast<const BernoulliDistributionTreeChartData*>(&chart)) {
        values.push_back(tree->probabilityOfSuccess);
    }
    return values;
}

// One calculator mode: the segment tapped on one of the screen's mode controls (none: the
// screen as it opens).
struct Mode {
    std::size_t control = 0;
    int segment = -1;
    std::string name() const {
        return segment < 0 ? "-" : std::to_string(control) + ":" + std::to_string(segment);
    }
};

class CalculatorDrivingTest : public CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        app::registerScenes(ui::SceneRegistry::shared());
        platform::Strings::shared().setLanguage("en");
        platform::Analytics::shared().setConsole([this](std::string_view line) {
            const auto start = line.find('{');
            if (start == std::string_view::npos) {
                return;
            }
            const auto event = nlohmann::json::parse(line.substr(start), nullptr, false);
            if (event.is_object() && event.value("name", "") == "kivo_got_error") {
                lastError = event["parameters"].value("error_case", "");
            } else if (event.is_object() && event.value("name", "") == "kivo_calculate") {
                calculated = true;
            }
        });
    }

    static std::vector<std::shared_ptr<ui::SegmentedControl>> modeControls(const ui::View& root) {
        std::vector<std::shared_ptr<ui::SegmentedControl>> controls;
        for (const auto& view : root.subviews()) {
            if (auto control = std::dynamic_pointer_cast<ui::SegmentedControl>(view)) {
                controls.push_back(control);
            }
            for (auto& inner : modeControls(*view)) {
                controls.push_back(std::move(inner));
            }
        }
        return controls;
    }

    std::shared_ptr<frame::CalculatorScreen> open(AppKey key) {
        setCurrentAppKey(key);
        auto screen = ui::SceneRegistry::shared().instantiate<frame::CalculatorScreen>(
            std::string(rawValue(key)) + "Main", "CalculateViewController");
        if (!screen) {
            return nullptr;
        }
        return show(screen);
    }

    std::vector<Mode> modes(frame::CalculatorScreen& screen) const {
        std::vector<Mode> all{{}};
        const auto controls = modeControls(*screen.view());
        for (std::size_t control = 0; control < controls.size(); ++control) {
            for (int segment = 0; segment < controls[control]->numberOfSegments(); ++segment) {
                all.push_back({control, segment});
            }
        }
        return all;
    }

    void select(frame::CalculatorScreen& screen, const Mode& mode) {
        if (mode.segment < 0) {
            return;
        }
        const auto controls = modeControls(*screen.view());
        if (mode.control < controls.size()) {
            controls[mode.control]->tapSegment(mode.segment);
            loop().runUntilIdle();
        }
    }

    // A field of a table row ("event2", "probability0") on a screen whose inputs are rows, the
    // table grown to that row by tapping its add row as a pupil does; none elsewhere.
    std::shared_ptr<ui::FloatingLabelTextField> rowField(frame::CalculatorScreen& screen,
                                                         const std::string& id) {
        auto* table = dynamic_cast<QSCalculateViewController*>(&screen);
        const auto row = table ? quickstochastics::parseFieldId(id) : std::nullopt;
        if (!row) {
            return nullptr;
        }
        while (table->inputRows().size() <= row->row) {
            const auto rows = static_cast<int>(table->inputRows().size());
            if (!table->inputTableView()->tapRow({0, rows})) {
                return nullptr;
            }
            loop().runUntilIdle();
        }
        return table->rowField(id);
    }
    // A screen whose inputs are rows starts again from its empty rows.
    void resetRows(frame::CalculatorScreen& screen) {
        if (dynamic_cast<QSCalculateViewController*>(&screen) != nullptr) {
            screen.clearAllButton()->tap();
            loop().runUntilIdle();
        }
    }

    // Empties the field with the delete key and types the text with the keypad.
    static void retype(frame::CalculatorScreen& screen, ui::FloatingLabelTextField& field,
                       const std::string& text) {
        field.tap();
        field.setCursor(ui::utf16::length(field.text())); // the pupil taps behind the text
        for (std::size_t guard = 0; !field.text().empty() && guard < 200; ++guard) {
            screen.deleteButton()->tap();
        }
        for (std::size_t at = 0; at < text.size();) {
            // Titles are whole UTF-8 characters ("π" is two bytes).
            const std::size_t length = static_cast<unsigned char>(text[at]) >= 0xC0 ? 2 : 1;
            if (const auto key = screen.keyButton(text.substr(at, length))) {
                key->tap();
            }
            at += length;
        }
    }

    // One field's text. Plausible rounds mostly type small numbers (and leave fields empty,
    // which the formula tables need), so that the calculations get past the input checks;
    // the others mix in extremes and random keys.
    static std::string randomText(std::mt19937& random, bool plausible) {
        const auto pick = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        const std::size_t kind = plausible ? 3 : pick(10);
        switch (kind) {
        case 0:
            return "";
        case 1:
        case 2:
            return extremes[pick(extremes.size())];
        case 3:
        case 4:
        case 5: { // a plausible number: whole, decimal or a fraction
            std::string text = std::to_string(pick(plausible ? 30 : 1000));
            if (pick(4) == 0) {
                text = "0." + std::to_string(1 + pick(99)); // probabilities, small lengths
            } else if (pick(4) == 0) {
                text += "." + std::to_string(pick(100));
            }
            if (pick(4) == 0) {
                text += "/" + std::to_string(1 + pick(20));
            }
            return pick(5) == 0 ? "-" + text : text;
        }
        default: {
            std::string text;
            const std::size_t length = 1 + pick(40);
            for (std::size_t i = 0; i < length; ++i) {
                text += keyTitles[pick(keyTitles.size())];
            }
            return text;
        }
        }
    }

    struct Outcome {
        std::string calculator;
        std::string mode;
        std::map<std::string, std::string> inputs;
        std::optional<std::string> error;
        std::vector<std::string> latex; // the steps and the summary
        std::vector<std::string> texts; // every text: steps, titles, summary, chart texts
    };

    // Presses Calculate and reads what the screen shows: the error, or the steps, summary and
    // charts. Findings go to `findings`.
    // A calculator under the number rule has its texts checked by it too, with `places` as its
    // most decimal places.
    Outcome calculateAndRead(frame::CalculatorScreen& screen, AppKey key, const Mode& mode,
                             std::vector<std::string>& findings, int places = 10) {
        Outcome outcome{std::string(rawValue(key)), mode.name(), {}, std::nullopt, {}, {}};
        for (const auto& id : screen.fieldIds()) {
            if (const auto field = visibleField(screen, id)) {
                outcome.inputs[id] = field->text();
            }
        }
        if (const auto* table = dynamic_cast<const QSCalculateViewController*>(&screen)) {
            for (std::size_t row = 0; row < table->inputRows().size(); ++row) {
                outcome.inputs[quickstochastics::eventId(row)] = table->inputRows()[row].event;
                outcome.inputs[quickstochastics::probabilityId(row)] =
                    table->inputRows()[row].probability;
            }
        }
        lastError.reset();
        calculated = false;
        shell::CalcManager::shared().calculations.clear();
        const bool enabled = screen.calculateButton()->isEnabled();
        screen.calculateButton()->tap();
        platform::BackgroundQueue::global().waitUntilIdle();
        loop().runUntilIdle();
        // An error alert is read and closed, as a pupil does.
        if (const auto root = shownWindow->rootViewController();
            root && root->presentedViewController()) {
            root->dismiss(false);
            loop().runUntilIdle();
        }

        std::string where = outcome.calculator + " mode " + outcome.mode + " inputs";
        for (const auto& [id, text] : outcome.inputs) {
            where += " " + id + "='" + text + "'";
        }
        const auto report = [&](const std::string& finding) {
            findings.push_back(where + ": " + finding);
        };

        if (lastError) {
            outcome.error = lastError;
            if (std::getenv("QUARVEL_ROBUSTNESS_VERBOSE")) {
                std::cout << where << " -> " << *lastError << "\n";
            }
            // Every refusal is a known case with the bounds its message names.
            if (!InputFailure::fromRawIdentifier(*lastError)) {
                report("error without a text: " + *lastError);
            }
            return outcome;
        }
        if (!calculated) {
            if (enabled) {
                report("neither a result nor an error");
            }
            return outcome;
        }
        // What leaves the model, for every calculator: the stored history and the window the
        // browser draws (steps, summary, chart labels) never carry a rounded number's mark.
        for (const auto& record : shell::CalcManager::shared().calculationDictionaries()) {
            const auto stored = platform::encodeStorageText(platform::PropertyValue(record));
            if (stored && holdsRoundedMark(*stored)) {
                report("the stored history holds a rounding mark: " + *stored);
            }
        }
        if (const auto window = display::windowSnapshotJson(*shownWindow, 0);
            holdsRoundedMark(window)) {
            const auto at = std::min(window.find("\\u001"), window.find(roundedMark));
            report("the window holds a rounding mark: " +
                   window.substr(at < 200 ? 0 : at - 200, 400));
        }
        std::vector<std::string> texts;
        for (const auto& step : solution->solutionSteps()) {
            for (const auto& [name, text] : step) {
                texts.push_back(text);
                if (name == solutionStepKey::latexString) {
                    outcome.latex.push_back(text);
                }
            }
        }
        const auto& history = shell::CalcManager::shared().calculations;
        if (!history.empty()) {
            texts.push_back(history.front().latexString);
            outcome.latex.push_back(history.front().latexString);
        }
        std::vector<double> numbers;
        for (const auto& row : solution->chartSteps()) {
            for (const auto& chart : row) {
                if (chart) {
                    chartTexts(*chart, texts, numbers);
                }
            }
        }
        for (const auto& text : texts) {
            if (const auto found = machineNotation(text)) {
                report(*found + " in: " + text);
            }
            if (!rule::isUnderRule(key) && holdsRoundedMark(text)) {
                report("a rounding mark is left in: " + text); // the rule's checks name it too
            }
        }
        if (std::ranges::any_of(numbers, [](double n) { return !std::isfinite(n); })) {
            report("a chart holds a value that is not finite");
        }
        if (rule::isUnderRule(key)) {
            const auto typed = rule::typedPieces({outcome.inputs.begin(), outcome.inputs.end()});
            for (const auto& text : texts) {
                for (const auto& finding : rule::textFindings(text, places, typed)) {
                    report(finding);
                }
            }
            for (const auto& row : solution->chartSteps()) {
                for (const auto& chart : row) {
                    for (const double p : chart ? probabilitiesOf(*chart) : std::vector<double>{}) {
                        if (!(p >= 0 && p <= 1)) {
                            report("a chart shows a probability outside [0, 1]: " +
                                   std::to_string(p));
                        }
                    }
                }
            }
        }
        outcome.texts = std::move(texts);
        return outcome;
    }

    std::optional<std::string> lastError;
    bool calculated = false;
};

} // namespace quarvel::testsupport
