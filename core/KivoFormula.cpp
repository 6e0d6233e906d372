/*
 * Gives access to formula catalogues, either shared through sharedCatalogueFile or read anew
 * through readCatalogue.
 */
#include "core/KivoFormula.h"

#include "core/CatalogueFile.h"
#include "platform/foundation/Resources.h"

namespace quarvel {

FormulaCatalogueResult KivoFormula::named(std::string_view resourceName) {
    return sharedCatalogueFile<KivoFormula, Formula>(resourceName);
}

FormulaCatalogueResult KivoFormula::read(const platform::Resources& resources,
                                         std::string_view resourceName) {
    return readCatalogue<KivoFormula, Formula>(resources, resourceName);
}

const std::shared_ptr<const KivoFormula>& KivoFormula::empty() {
    // Built once on the first call, even with several threads, so the returned reference stays
    // valid between calls.
    static const auto none = std::make_shared<const KivoFormula>(std::vector<Formula>{});
    return none;
}

} // namespace quarvel
