#pragma once

#include "../CalculatorTestSupport.h"
#include "calculators/formula_network/FormulaTableScreen.h"
#include "core/KivoFormulaUnit.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::testsupport {

// A formula-table screen shown as the app shows it, opened under its calculator's key, with the
// target unit it may have picked dropped again afterwards.
class FormulaTableFixture : public CalculatorFixture {
protected:
    void TearDown() override {
        KivoFormulaUnit::shared().targetUnit.reset();
        CalculatorFixture::TearDown();
    }

    template <class Screen>
    std::shared_ptr<Screen> open(AppKey key) {
        setCurrentAppKey(key);
        return show(std::make_shared<Screen>());
    }

    // The symbol keys of the rows the table shows, top to bottom.
    static std::vector<std::string> rowKeys(formula_network::FormulaTableScreen& screen) {
        std::vector<std::string> keys;
        auto& table = *screen.inputTableView();
        for (int row = 0; row < screen.numberOfRows(table, 0); ++row) {
            keys.push_back(table.cellForRow({0, row})->accessibilityIdentifier());
        }
        return keys;
    }

    // The position of a unit among the units the unit picker offers; none when it has no such unit.
    static std::optional<std::int64_t> unitIndex(const std::string& key) {
        const auto& units = KivoFormulaUnit::shared().units;
        const auto found = std::find_if(units.begin(), units.end(),
                                        [&key](const Unit& unit) { return unit.key == key; });
        if (found == units.end()) {
            return std::nullopt;
        }
        return found - units.begin();
    }

    // The failure the screen keeps, as its identifier; none after a success.
    static std::optional<std::string> errorOf(const formula_network::FormulaTableScreen& screen) {
        if (!screen.currentError()) {
            return std::nullopt;
        }
        return screen.currentError()->rawIdentifier();
    }

    // How often an analytics event was logged.
    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
};

} // namespace quarvel::testsupport
