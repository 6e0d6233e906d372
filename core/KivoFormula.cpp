#include "core/KivoFormula.h"

#include "core/CatalogueFile.h"
#include "platform/foundation/Resources.h"

#include <utility>

namespace quarvel {

KivoFormula& KivoFormula::shared() {
    static KivoFormula instance(platform::Resources::shared());
    return instance;
}

KivoFormula::KivoFormula(const platform::Resources& resources) : resources_(resources) {}

CatalogueLoadResult KivoFormula::loadFormulas(std::string_view resourceName) {
    auto loaded = readCatalogueFile<Formula>(resources_, resourceName);
    if (!loaded) {
        return loaded.error();
    }
    formulas = std::move(loaded).value();
    return {};
}

} // namespace quarvel
