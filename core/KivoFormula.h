#pragma once

#include "core/Formula.h"
#include "core/FormulaError.h"
#include "platform/foundation/Expected.h"

#include <memory>
#include <string_view>
#include <vector>

namespace quarvel::platform {
class Resources;
}

namespace quarvel {

class KivoFormula;
using FormulaCatalogueResult =
    platform::Expected<std::shared_ptr<const KivoFormula>, CatalogueError>;

// The formulas of one catalogue file ("f_circularCone"). A catalogue never changes once read, so
// every screen and calculation of a shape shares one, on any thread.
class KivoFormula {
public:
    // The catalogue of the app's file <resourceName>.json, read on first use and then shared: a
    // missing or unreadable file is FormulaError::configurationFailed, a malformed one the
    // decoder's error.
    static FormulaCatalogueResult named(std::string_view resourceName);
    // The file read afresh from these resources, shared with no one.
    static FormulaCatalogueResult read(const platform::Resources& resources,
                                       std::string_view resourceName);
    // The catalogue without formulas.
    static const std::shared_ptr<const KivoFormula>& empty();

    explicit KivoFormula(std::vector<Formula> list) : formulas(std::move(list)) {}

    KivoFormula(const KivoFormula&) = delete;
    KivoFormula& operator=(const KivoFormula&) = delete;

    const std::vector<Formula> formulas;
};

} // namespace quarvel
