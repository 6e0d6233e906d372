#include "core/KivoFormula.h"

#include "core/CatalogueFile.h"
#include "platform/foundation/Resources.h"

namespace quarvel {

KivoFormula& KivoFormula::shared() {
    static KivoFormula instance(platform::Resources::shared());
    return instance;
}

KivoFormula::KivoFormula(const platform::Resources& resources) : resources_(resources) {}

CatalogueLoadResult KivoFormula::loadFormulas(std::string_view resourceName) {
    return loadCatalogueFile(resources_, resourceName, formulas);
}

} // namespace quarvel
