// Every registered calculator, in every mode, answers seeded random keypad texts with a result or
// a known error that has a text, and no step, summary or chart label shows machine notation
// ("nan", "inf", "1e+20"), an infinity where a finite value is meant, or a power of ten that a
// second superscript follows unbraced.
//
// QUARVEL_ROBUSTNESS_COUNT (inputs per calculator mode, default 12) and QUARVEL_ROBUSTNESS_SEED
// make a longer or another run; QUARVEL_ROBUSTNESS_LATEX=<file> writes the LaTeX of every
// outcome as JSON for the browser test that typesets it.

#include "../calculators/CalculatorTestSupport.h"
#include "app/Scenes.h"
#include "platform/foundation/BackgroundQueue.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Utf16Text.h"
#include "presentation/ErrorManager.h"
#include "presentation/charts/ChartData.h"
#include "shell/CalcManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>

namespace quarvel::testsupport {
namespace {

// What a pupil can type: the keypad keys that type these titles (a calculator without a key
// simply does not get the character).
const std::vector<std::string> keyTitles = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                            ".", "-", "/", "x", "π", "e", "(", ")", "^"};

// Inputs at the edges of what doubles hold.
const std::vector<std::string> extremes = {"100000000000000000000",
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
std::optional<std::string> machineNotation(const std::string& text) {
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

std::size_t environmentNumber(const char* name, std::size_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    return static_cast<std::size_t>(std::strtoull(text, nullptr, 10));
}

// The texts of a chart a pupil reads: titles and names, and every number it draws.
void chartTexts(const ChartData& chart, std::vector<std::string>& texts,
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

// One calculator mode: the segment tapped on one of the screen's mode controls (none: the
// screen as it opens).
struct Mode {
    std::size_t control = 0;
    int segment = -1;
    std::string name() const {
        return segment < 0 ? "-" : std::to_string(control) + ":" + std::to_string(segment);
    }
};

// The cases of huge and borderline inputs that once showed machine notation, NaN, a double
// superscript, "-0" or a silently changed number: each ends in the error named, or in a result
// whose LaTeX holds the piece named. The field ids are the screens' own.
struct FixedCase {
    AppKey key;
    Mode mode;
    std::vector<std::pair<std::string, std::string>> texts;
    std::string error;                 // empty: a result
    std::vector<std::string> pieces{}; // found in the result's LaTeX
};

std::vector<FixedCase> fixedCases() {
    const std::string e20 = "100000000000000000000";
    const std::string huge = "99999999999999999999";
    return {
        {AppKey::PQ, {}, {{"p", huge}, {"q", "1"}}, "valuesToBig"},
        {AppKey::PQ, {}, {{"p", e20}, {"q", "1"}}, "", {"\\cdot 10^{20}"}},
        {AppKey::SFC,
         {0, 2},
         {{"a", e20}, {"b", "3"}, {"c", e20}, {"d", "7"}},
         "",
         {"\\approx 4.761904762 \\cdot 10^{38}"}},
        {AppKey::SPC, {0, 0}, {{"aTextField", "658"}, {"xTextField", "9.2"}}, "valuesToBig"},
        {AppKey::SPC, {0, 0}, {{"aTextField", "658"}, {"xTextField", "4.)8"}}, "valuesToBig"},
        {AppKey::SPC, {0, 0}, {{"aTextField", e20}, {"xTextField", "2"}}, "valuesToBig"},
        {AppKey::SPC, {0, 0}, {{"aTextField", huge}, {"xTextField", "2"}}, "valuesToBig"},
        {AppKey::SPC,
         {0, 0},
         {{"aTextField", "2"}, {"xTextField", "1/3"}},
         "",
         {"\\left(\\frac{1}{3}\\right)^{2}"}},
        {AppKey::APC,
         {},
         {{"c1TextField", "1"}, {"xTextField", "2"}, {"aTextField", e20}},
         "valuesToBig"},
        {AppKey::APC,
         {},
         {{"c1TextField", "1"}, {"xTextField", "2"}, {"aTextField", huge}},
         "valuesToBig"},
        {AppKey::SL,
         {0, 0},
         {{"aTextField", "1361129467683753853853498429727072845824"}, {"xTextField", "2"}},
         "",
         {"\\cdot 10^{39}\\right)^"}},
        {AppKey::UC, {}, {{"b", ""}, {"α", e20}}, "", {"{1 \\cdot 10^{20}}^{\\circ}"}},
        {AppKey::UC, {}, {{"b", ""}, {"α", "270"}}, "", {"\\cos(\\alpha) = 0.0"}},
        {AppKey::UC, {}, {{"b", ""}, {"α", "180"}}, "", {"\\tan(\\alpha) = 0.0"}},
        {AppKey::UC, {}, {{"b", ""}, {"α", "360"}}, "", {"\\sin(\\alpha) = 0.0"}},
        {AppKey::RF, {}, {{"a", "9007199254740993"}, {"b", "9007199254740991"}}, "valuesToBig"},
        {AppKey::BC, {}, {{"nTextField", "100"}}, "", {"9.3326215444 \\cdot 10^{157}"}},
        // A number in scientific form, a fraction or a many-digit exponent in a power.
        {AppKey::PQ,
         {},
         {{"p", "9007199254740992"}, {"q", "878"}},
         "",
         {"\\cdot 10^{15}\\right) ^2"}},
        {AppKey::LI,
         {0, 5},
         {{"aTextField", e20}, {"bTextField", "1/2"}, {"uTextField", "8"}, {"vTextField", "12"}},
         "",
         {"\\log_{\\left(1 \\cdot 10^{20}\\right)^{\\frac{1}{2}}}(8^{12})"}},
        {AppKey::PLF,
         {0, 0},
         {{"aTextField", e20},
          {"bTextField", "1"},
          {"cTextField", "0"},
          {"dTextField", "0"},
          {"xTextField", "2"},
          {"zTextField", "1"}},
         "",
         {"\\left(1 \\cdot 10^{20}\\right)^{\\square}"}},
        {AppKey::PLF,
         {0, 1},
         {{"aTextField", e20},
          {"bTextField", "1"},
          {"cTextField", "0"},
          {"dTextField", "0"},
          {"xTextField", "2"},
          {"zTextField", "3"}},
         "",
         {"f(x) = 3\\cdot \\left(1 \\cdot 10^{20}\\right)^{("}},
        {AppKey::EGD,
         {0, 0},
         {{"arpTextField", e20}, {"n0TextField", "2"}, {"nTTextField", ""}, {"tTextField", "3"}},
         "",
         {"\\left(1 \\cdot 10^{20}\\right)^{3}"}},
        {AppKey::SL,
         {0, 2},
         {{"xTextField", ""}, {"cTextField", "5/288"}, {"aTextField", "371"}, {"bTextField", e20}},
         "",
         {"\\left(1 \\cdot 10^{20}\\right)^{\\frac{5}{288}}"}},
        {AppKey::CO,
         {0, 3},
         {{"kTextField", "3"}, {"nTextField", e20}},
         "",
         {"\\left(1 \\cdot 10^{20}\\right)^{3}"}},
        {AppKey::APC,
         {0, 3},
         {{"aTextField", "-87.1"},
          {"bTextField", "1/100000000000000000000"},
          {"c1TextField", ""},
          {"c2TextField", "338.53"},
          {"xTextField", e20}},
         "",
         {"\\cdot \\left(1 \\cdot 10^{20}\\right)^{\\frac{1}{100000000000000000000}}"}},
        {AppKey::BEF,
         {},
         {{"kTextField", "15"}, {"nTextField", "23"}, {"pTextField", "0.95"}},
         "",
         {"\\approx 1 \\cdot 10^{-5}"}},
        {AppKey::ROP, {}, {{"a", "0"}, {"b", "514/17"}, {"c", ""}, {"d", "e"}}, "", {"\\cdot e"}},
        {AppKey::SPC,
         {0, 1},
         {{"aTextField", "1/100000000000000000000"}, {"xTextField", "1/100000000000000000000"}},
         "valuesToBig"},
        {AppKey::EGD,
         {0, 0},
         {{"arpTextField", "3/2"}, {"n0TextField", "4"}, {"nTTextField", ""}, {"tTextField", "2"}},
         "",
         {"4 \\cdot \\left(\\frac{3}{2}\\right)^{2}"}},
    };
}

class CalculatorRobustnessTest : public CalculatorFixture {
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
    };

    // Presses Calculate and reads what the screen shows: the error, or the steps, summary and
    // charts. Findings go to `findings`.
    Outcome calculateAndRead(frame::CalculatorScreen& screen, AppKey key, const Mode& mode,
                             std::vector<std::string>& findings) {
        Outcome outcome{std::string(rawValue(key)), mode.name(), {}, std::nullopt, {}};
        for (const auto& id : screen.fieldIds()) {
            if (const auto field = visibleField(screen, id)) {
                outcome.inputs[id] = field->text();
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
        }
        if (std::ranges::any_of(numbers, [](double n) { return !std::isfinite(n); })) {
            report("a chart holds a value that is not finite");
        }
        return outcome;
    }

    std::optional<std::string> lastError;
    bool calculated = false;
};

TEST_F(CalculatorRobustnessTest, EveryCalculatorAnswersRandomKeypadTexts) {
    const std::size_t count = environmentNumber("QUARVEL_ROBUSTNESS_COUNT", 12);
    const auto seed = static_cast<std::mt19937::result_type>(
        environmentNumber("QUARVEL_ROBUSTNESS_SEED", 20261214));
    std::mt19937 random(seed);
    std::vector<std::string> findings;
    std::vector<Outcome> outcomes;
    std::set<AppKey> opened;

    for (const AppKey key : allAppKeys()) {
        auto screen = open(key);
        ASSERT_TRUE(screen) << rawValue(key) << " has no calculator screen";
        opened.insert(key);
        for (const auto& fixed : fixedCases()) {
            if (fixed.key != key) {
                continue;
            }
            select(*screen, fixed.mode);
            for (const auto& [id, text] : fixed.texts) {
                const auto field = visibleField(*screen, id);
                ASSERT_TRUE(field) << rawValue(key) << " " << id;
                retype(*screen, *field, text);
            }
            auto outcome = calculateAndRead(*screen, key, fixed.mode, findings);
            std::string where = std::string(rawValue(key));
            for (const auto& [id, text] : outcome.inputs) {
                where += " " + id + "='" + text + "'";
            }
            EXPECT_EQ(outcome.error.value_or(""), fixed.error) << where;
            for (const auto& piece : fixed.pieces) {
                EXPECT_TRUE(std::ranges::any_of(outcome.latex,
                                                [&](const std::string& latex) {
                                                    return latex.find(piece) != std::string::npos;
                                                }))
                    << where << ": no " << piece;
            }
            EXPECT_TRUE(std::ranges::none_of(outcome.latex, [](const std::string& latex) {
                return latex.find("-0.0") != std::string::npos;
            })) << where;
            outcomes.push_back(std::move(outcome));
            tabs->select(1);
            loop().runUntilIdle();
        }
        for (const auto& mode : modes(*screen)) {
            select(*screen, mode);
            for (std::size_t round = 0; round < count; ++round) {
                // Plausible rounds fill every field, or one to three and leave the rest empty,
                // as the formula tables and the triangles need.
                const bool plausible = round % 2 == 0;
                const auto ids = screen->fieldIds();
                const std::size_t filled =
                    round % 4 == 0 ? ids.size()
                                   : std::uniform_int_distribution<std::size_t>(
                                         1, std::clamp<std::size_t>(ids.size(), 1, 3))(random);
                std::vector<bool> fill(ids.size(), false);
                std::fill_n(fill.begin(), std::min(filled, fill.size()), true);
                std::shuffle(fill.begin(), fill.end(), random);
                for (std::size_t i = 0; i < ids.size(); ++i) {
                    if (const auto field = visibleField(*screen, ids[i])) {
                        retype(*screen, *field,
                               plausible && !fill[i] ? "" : randomText(random, plausible));
                    }
                }
                outcomes.push_back(calculateAndRead(*screen, key, mode, findings));
                // Back to the inputs, as a pupil goes after reading the solution.
                tabs->select(1);
                loop().runUntilIdle();
            }
        }
        shownWindow->setRootViewController(nullptr);
        loop().runUntilIdle();
    }
    EXPECT_EQ(opened.size(), appKeyCount);
    // How many inputs got a result and how many an error, per calculator.
    std::map<std::string, std::pair<int, int>> tally;
    for (const auto& outcome : outcomes) {
        auto& [results, errors] = tally[outcome.calculator];
        ++(outcome.error ? errors : results);
    }
    std::string summary;
    for (const auto& [calculator, counts] : tally) {
        summary += calculator + " " + std::to_string(counts.first) + "/" +
                   std::to_string(counts.second) + "  ";
    }
    std::cout << "results/errors: " << summary << "\n";

    if (const char* path = std::getenv("QUARVEL_ROBUSTNESS_LATEX"); path != nullptr && *path) {
        nlohmann::json all = nlohmann::json::array();
        for (const auto& outcome : outcomes) {
            if (!outcome.latex.empty()) {
                all.push_back({{"calculator", outcome.calculator},
                               {"mode", outcome.mode},
                               {"inputs", outcome.inputs},
                               {"latex", outcome.latex}});
            }
        }
        std::ofstream(path) << all.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings (seed " << seed << "), first:\n"
                                  <<
        [&] {
            std::string text;
            for (std::size_t i = 0; i < findings.size() && i < 40; ++i) {
                text += findings[i] + "\n";
            }
            return text;
        }();
}

} // namespace
} // namespace quarvel::testsupport
