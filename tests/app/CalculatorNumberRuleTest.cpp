// Every calculator under the number rule (tests/app/NumberRuleCheck.h) answers its seeded
// ordinary and hostile inputs: no valid input is refused, no text shows a machine decimal or a
// mark, and every value its reference names is shown as the rule says. Each calculator's cases
// and reference live in tests/app/rule/, registered with addRuleCases.
//
// QUARVEL_RULE_COUNT (rounds of every calculator's cases, default 5) and QUARVEL_RULE_SEED make
// a longer or another run; a failure names the seed, the inputs and the text.

#include "CalculatorDrivingFixture.h"
#include "presentation/PrettifyLatex.h"
#include "rule/FaultRows.h"

#include <algorithm>
#include <iterator>

namespace quarvel::testsupport {
namespace {

class CalculatorNumberRuleTest : public CalculatorDrivingTest {
protected:
    // Types the case's texts (every other field emptied), calculates and checks the outcome.
    void check(frame::CalculatorScreen& screen, AppKey key, const rule::RuleCase& ruleCase,
               std::vector<std::string>& findings) {
        const Mode mode{ruleCase.control, ruleCase.segment};
        resetRows(screen);
        select(screen, mode);
        // Every field emptied first: a screen that greys the fields beyond those it needs
        // enables them again.
        for (const auto& id : screen.fieldIds()) {
            if (const auto field = visibleField(screen, id)) {
                retype(screen, *field, "");
            }
        }
        for (const auto& [id, text] : ruleCase.texts) {
            if (const auto field = visibleField(screen, id)) {
                retype(screen, *field, text);
            } else if (const auto row = rowField(screen, id)) {
                retype(screen, *row, text);
            } else {
                findings.push_back(std::string(rawValue(key)) + " mode " + mode.name() +
                                   " has no field " + id);
            }
        }
        const auto outcome = calculateAndRead(screen, key, mode, findings, ruleCase.places);
        std::string where = outcome.calculator + " mode " + outcome.mode + " inputs";
        for (const auto& [id, text] : outcome.inputs) {
            where += " " + id + "='" + text + "'";
        }
        if (outcome.error) {
            findings.push_back(where + ": a valid input refused with " + *outcome.error);
        } else if (outcome.texts.empty()) {
            findings.push_back(where + ": no solution");
        }
        for (const auto& expected :
             outcome.error ? std::vector<rule::ExpectedValue>{} : ruleCase.expected) {
            for (const auto& finding : rule::valueFindings(outcome.texts, expected)) {
                findings.push_back(where + ": " + finding);
            }
        }
        tabs->select(1);
        loop().runUntilIdle();
    }

    static std::string listed(const std::vector<std::string>& findings) {
        std::string text;
        for (std::size_t i = 0; i < findings.size() && i < 40; ++i) {
            text += findings[i] + "\n";
        }
        return text;
    }
};

// Findings of the stricter seeded run in calculators whose mending belongs elsewhere: the
// calculator and a piece of the finding. Each is a fault still to mend, not a rule.
struct KnownFinding {
    AppKey key;
    std::string piece;
};

const std::vector<KnownFinding>& knownFindings() {
    static const std::vector<KnownFinding> known = {};
    return known;
}

bool isKnown(AppKey key, const std::string& finding) {
    return std::ranges::any_of(knownFindings(), [&](const KnownFinding& known) {
        return known.key == key && finding.find(known.piece) != std::string::npos;
    });
}

TEST_F(CalculatorNumberRuleTest, EverySeededCaseObeysTheRule) {
    const std::size_t rounds = environmentNumber("QUARVEL_RULE_COUNT", 5);
    const auto seed = static_cast<unsigned>(environmentNumber("QUARVEL_RULE_SEED", 20261215));
    std::vector<std::string> findings;
    for (const auto& [key, sources] : rule::ruleCaseSources()) {
        auto screen = open(key);
        ASSERT_TRUE(screen) << rawValue(key) << " has no calculator screen";
        rule::SeededNumbers numbers(seed + static_cast<unsigned>(key));
        for (std::size_t round = 0; round < rounds; ++round) {
            for (const auto& source : sources) {
                for (const auto& ruleCase : source(numbers)) {
                    std::vector<std::string> found;
                    check(*screen, key, ruleCase, found);
                    std::ranges::copy_if(
                        found, std::back_inserter(findings),
                        [key](const std::string& finding) { return !isKnown(key, finding); });
                }
            }
        }
        shownWindow->setRootViewController(nullptr);
        loop().runUntilIdle();
    }
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings (seed " << seed << "), first:\n"
                                  << listed(findings);
}

TEST_F(CalculatorNumberRuleTest, FaultsOnceSeen) {
    for (const auto& row : rule::faultRows()) {
        std::vector<std::string> findings;
        auto screen = open(row.key);
        ASSERT_TRUE(screen) << rawValue(row.key);
        check(*screen, row.key, row.inputs, findings);
        // The texts as the last calculation left them.
        // Each text also as the window typesets it.
        std::vector<std::string> texts;
        for (const auto& step : solution->solutionSteps()) {
            for (const auto& [name, text] : step) {
                texts.push_back(text);
                texts.push_back(prettifyLatex(text));
            }
        }
        if (const auto& history = shell::CalcManager::shared().calculations; !history.empty()) {
            texts.push_back(history.front().latexString);
        }
        std::string inputs = std::string(rawValue(row.key));
        for (const auto& [id, text] : row.inputs.texts) {
            inputs += " " + id + "='" + text + "'";
        }
        const auto holds = [&texts](const std::string& piece) {
            return std::ranges::any_of(texts, [&piece](const std::string& text) {
                return text.find(piece) != std::string::npos;
            });
        };
        for (const auto& piece : row.shown) {
            EXPECT_TRUE(holds(piece)) << inputs << ": no " << piece;
        }
        for (const auto& piece : row.notShown) {
            EXPECT_FALSE(holds(piece)) << inputs << ": shows " << piece;
        }
        EXPECT_TRUE(findings.empty()) << inputs << ":\n" << listed(findings);
        shownWindow->setRootViewController(nullptr);
        loop().runUntilIdle();
    }
}

// A rounded number is marked inside the model until its relation is settled; the mark never
// reaches the history, its stored form, the window (steps, summary, chart labels) or the texts
// checked beside them. Each row shows a rounded value, so a mark went through the model.
TEST_F(CalculatorNumberRuleTest, RoundedValuesLeaveNoMarkBehind) {
    struct Row {
        AppKey key;
        rule::RuleCase inputs;
    };
    const std::vector<Row> rows = {
        {AppKey::SFC, {0, 0, {{"a", "1"}, {"b", "3"}, {"c", "1"}, {"d", "7"}}, {}}},
        {AppKey::PQ, {0, -1, {{"p", "1"}, {"q", "-1"}}, {}}},
        {AppKey::LE,
         {0, -1, {{"p_1_x_1", "0"}, {"p_1_y_1", "1"}, {"p_2_x_2", "3"}, {"p_2_y_2", "2"}}, {}}},
        {AppKey::RF, {0, -1, {{"a", "1"}, {"b", "30000000000"}}, {}}},
    };
    for (const auto& row : rows) {
        std::vector<std::string> findings;
        auto screen = open(row.key);
        ASSERT_TRUE(screen) << rawValue(row.key);
        check(*screen, row.key, row.inputs, findings); // scans history, store and window
        bool rounded = false;
        for (const auto& step : solution->solutionSteps()) {
            for (const auto& [name, text] : step) {
                rounded = rounded || text.find("\\approx") != std::string::npos;
            }
        }
        EXPECT_TRUE(rounded) << rawValue(row.key) << ": no rounded value shown";
        EXPECT_TRUE(findings.empty()) << rawValue(row.key) << ":\n" << listed(findings);
        shownWindow->setRootViewController(nullptr);
        loop().runUntilIdle();
    }
}

} // namespace
} // namespace quarvel::testsupport
