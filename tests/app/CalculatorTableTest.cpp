// Every calculator is whole: the app opens its own screen (never the "not available" one), its
// first-start example restores there and calculates to steps, stored under the field ids and
// modes of the example, and it has its palette, its search words and a place on the grid.

#include "calculators/CalculatorTable.h"

#include "../calculators/CalculatorTestSupport.h"
#include "app/Scenes.h"
#include "core/AppKeySearch.h"
#include "core/LocalizedString.h"
#include "platform/foundation/BackgroundQueue.h"
#include "platform/foundation/LocalizedStrings.h"
#include "presentation/Palette.h"
#include "shell/AppDelegate.h"
#include "shell/CalcManager.h"
#include "shell/ExampleCalculations.h"
#include "shell/UnavailableCalculatorViewController.h"

#include <algorithm>

namespace quarvel::testsupport {
namespace {

class CalculatorTableTest : public CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        app::registerScenes(ui::SceneRegistry::shared());
        platform::Strings::shared().setLanguage("en");
    }

    // The screen the calculator tab gets once the pupil chose `key`, built as the app builds it.
    static std::shared_ptr<ui::ViewController> calculatorTab(AppKey key) {
        setCurrentAppKey(key);
        return std::make_shared<shell::AppDelegate>()->calculateViewController();
    }

    // The fields that hold a text; the screens differ in whether they store empty ones.
    static std::map<std::string, std::string> typed(std::map<std::string, std::string> inputs) {
        std::erase_if(inputs, [](const auto& entry) { return entry.second.empty(); });
        return inputs;
    }
};

TEST_F(CalculatorTableTest, EveryCalculatorOpensItsScreenAndCalculatesItsExample) {
    for (const auto& row : calculators::calculatorTable()) {
        const AppKey key = row.key;
        SCOPED_TRACE(std::string(rawValue(key)));
        auto& history = shell::CalcManager::shared();
        const auto example = shell::exampleCalculation(key);
        history.calculations.clear();
        history.currentSelectedCalculation = example;

        const auto tab = calculatorTab(key);
        EXPECT_FALSE(std::dynamic_pointer_cast<shell::UnavailableCalculatorViewController>(tab));
        auto screen = std::dynamic_pointer_cast<frame::CalculatorScreen>(tab);
        if (!screen) {
            ADD_FAILURE() << "the calculator tab shows no calculator screen";
            continue;
        }
        show(screen);
        events.clear();
        screen->calculateButton()->tap();
        platform::BackgroundQueue::global().waitUntilIdle();
        loop().runUntilIdle();

        EXPECT_FALSE(logged("kivo_got_error"));
        EXPECT_EQ(history.calculations.size(), 1U);
        if (history.calculations.empty()) {
            continue;
        }
        // The example is what the screen itself stores: its field ids with their texts, and
        // its modes (the screen may store more modes, which the example leaves as they open).
        const auto& stored = history.calculations.front();
        EXPECT_EQ(typed(stored.inputParameters), typed(example.inputParameters));
        for (const auto& [name, value] : example.setupParameter) {
            const auto found = stored.setupParameter.find(name);
            EXPECT_TRUE(found != stored.setupParameter.end() && found->second == value) << name;
        }
        const auto& steps = solution->solutionSteps();
        EXPECT_FALSE(steps.empty());
        for (const auto& step : steps) {
            const auto title = step.find(std::string(solutionStepKey::title));
            EXPECT_FALSE(title != step.end() && title->second == LocalizedString::attention());
        }
    }
}

TEST_F(CalculatorTableTest, EveryCalculatorHasItsPaletteSearchWordsAndAPlaceOnTheGrid) {
    const auto fields = appKeyCategories();
    for (const AppKey key : allAppKeys()) {
        SCOPED_TRACE(std::string(rawValue(key)));
        const Palette palette = themePalette(key);
        for (const auto& colour : {palette.c1, palette.c2, palette.c3, palette.c4}) {
            EXPECT_GT(colour.alpha, 0);
        }
        for (const auto words : appKeyKeywordTable()[static_cast<std::size_t>(key)].words) {
            EXPECT_FALSE(words.empty());
        }
        // The circle and sphere stands in two fields, every other calculator in one.
        const auto places = std::ranges::count_if(
            fields, [key](const auto& field) { return std::ranges::count(field.keys, key) == 1; });
        EXPECT_EQ(places, key == AppKey::SC ? 2 : 1);
        for (const auto& field : fields) {
            EXPECT_LE(std::ranges::count(field.keys, key), 1);
        }
    }
    for (const auto& field : fields) {
        EXPECT_NE(field.title, field.headingKey) << "no text for " << field.headingKey;
    }
}

} // namespace
} // namespace quarvel::testsupport
