#pragma once

#include "core/Formula.h"
#include "core/FormulaError.h"

#include <string_view>
#include <vector>

namespace quarvel::platform {
class Resources;
}

namespace quarvel {

// The formula catalogue of the formula screen set up last: one formula file at a time.
class KivoFormula {
public:
    // The process's catalogue, created empty on first use; creating it loads nothing.
    static KivoFormula& shared();

    explicit KivoFormula(const platform::Resources& resources);

    KivoFormula(const KivoFormula&) = delete;
    KivoFormula& operator=(const KivoFormula&) = delete;

    // Replaces `formulas` by the file <resourceName>.json ("f_circularCone"): a missing or
    // unreadable file is FormulaError::configurationFailed, a malformed one the decoder's error.
    // On any failure `formulas` stays as it was.
    CatalogueLoadResult loadFormulas(std::string_view resourceName);

    std::vector<Formula> formulas;

private:
    const platform::Resources& resources_;
};

} // namespace quarvel
