/*
 * Gives each body a class that can be made without arguments, as the calculator table's factory
 * requires. Each class only passes its fixed key to the shared base, which picks the formulas,
 * symbols and layout by it.
 */
#pragma once

// The five body calculator screens: one formula table each, told apart by their body.

#include "calculators/formula_network/FormulaTableScreen.h"
#include "core/AppKey.h"

namespace quarvel {

// The key must be SC, CC, PM, FOAC or FOAP; for another one the constructor throws. To add a body,
// give it a definition first, then a class here and a row in the calculator table.
class BodyCalculateViewController : public formula_network::FormulaTableScreen {
public:
    explicit BodyCalculateViewController(AppKey key);
};

class SCCalculateViewController : public BodyCalculateViewController {
public:
    SCCalculateViewController() : BodyCalculateViewController(AppKey::SC) {}
};

class CCCalculateViewController : public BodyCalculateViewController {
public:
    CCCalculateViewController() : BodyCalculateViewController(AppKey::CC) {}
};

class PMCalculateViewController : public BodyCalculateViewController {
public:
    PMCalculateViewController() : BodyCalculateViewController(AppKey::PM) {}
};

class FOACCalculateViewController : public BodyCalculateViewController {
public:
    FOACCalculateViewController() : BodyCalculateViewController(AppKey::FOAC) {}
};

class FOAPCalculateViewController : public BodyCalculateViewController {
public:
    FOAPCalculateViewController() : BodyCalculateViewController(AppKey::FOAP) {}
};
} // namespace quarvel
