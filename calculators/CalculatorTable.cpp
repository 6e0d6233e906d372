/*
 * Maps each calculator key to a function that makes its screen, and registers those functions as
 * scenes. The map is a constant array with one row per key, checked for order at compile time.
 * Registration walks the array and gives the registry one closure per row; a screen comes into
 * being only when such a closure is called, and it then receives its key. Other code can read the
 * same rows through the accessor.
 */
#include "calculators/CalculatorTable.h"

#include "calculators/bodies/BodyCalculateViewControllers.h"
#include "calculators/combinatorics/BCCalculateViewController.h"
#include "calculators/combinatorics/COCalculateViewController.h"
#include "calculators/combinatorics/QSCalculateViewController.h"
#include "calculators/equations/FXCalculateViewController.h"
#include "calculators/equations/LECalculateViewController.h"
#include "calculators/fractions/PCCalculateViewController.h"
#include "calculators/fractions/RFCalculateViewController.h"
#include "calculators/fractions/ROPCalculateViewController.h"
#include "calculators/fractions/SFCCalculateViewController.h"
#include "calculators/logarithms/EGDCalculateViewController.h"
#include "calculators/logarithms/LICalculateViewController.h"
#include "calculators/logarithms/PLFCalculateViewController.h"
#include "calculators/logarithms/SLCalculateViewController.h"
#include "calculators/plane_geometry/PYCalculateViewController.h"
#include "calculators/plane_geometry/TriangleCalculateViewControllers.h"
#include "calculators/powers/APCCalculateViewController.h"
#include "calculators/powers/SPCCalculateViewController.h"
#include "calculators/probability/BDCalculateViewController.h"
#include "calculators/probability/BECalculateViewController.h"
#include "calculators/probability/BEFCalculateViewController.h"
#include "calculators/probability/HTTIECalculateViewController.h"
#include "calculators/quadratics/ACCalculateViewController.h"
#include "calculators/quadratics/BFCalculateViewController.h"
#include "calculators/quadratics/FQCalculateViewController.h"
#include "calculators/quadratics/PQCalculateViewController.h"
#include "calculators/trigonometry/SCTCalculateViewController.h"
#include "calculators/trigonometry/UCCalculateViewController.h"
#include "core/CaseTable.h"
#include "platform/ui/SceneRegistry.h"

#include <string>

namespace quarvel::calculators {

namespace {

// Each instantiation has the signature of ScreenFactory, so its address fits the table as a plain
// function pointer. The screen class must be constructible without arguments. The key is set after
// construction, so a screen's constructor cannot rely on it; the body screens therefore pass their
// own key to their base.
template <class Screen>
std::shared_ptr<frame::CalculatorScreen> screen(AppKey key) {
    auto made = std::make_shared<Screen>();
    made->setAppKey(key);
    return made;
}

// Rows follow the order of the AppKey cases, not the subject folders. The array's size is the
// number of keys, so one row too many does not compile, and a row too few leaves a last row with a
// null factory, which the check below catches. A new calculator needs its row at the same position
// as its case. Being constexpr, the table is ready before any dynamic initialisation runs.
constexpr std::array<CalculatorRow, appKeyCount> rows{{
    {AppKey::LE, screen<LECalculateViewController>},
    {AppKey::RF, screen<RFCalculateViewController>},
    {AppKey::PY, screen<PYCalculateViewController>},
    {AppKey::PQ, screen<PQCalculateViewController>},
    {AppKey::BF, screen<BFCalculateViewController>},
    {AppKey::FX, screen<FXCalculateViewController>},
    {AppKey::FQ, screen<FQCalculateViewController>},
    {AppKey::ROP, screen<ROPCalculateViewController>},
    {AppKey::PC, screen<PCCalculateViewController>},
    {AppKey::AC, screen<ACCalculateViewController>},
    {AppKey::SFC, screen<SFCCalculateViewController>},
    {AppKey::SC, screen<SCCalculateViewController>},
    {AppKey::RT, screen<RTCalculateViewController>},
    {AppKey::IT, screen<ITCalculateViewController>},
    {AppKey::PM, screen<PMCalculateViewController>},
    {AppKey::UC, screen<UCCalculateViewController>},
    {AppKey::AT, screen<ATCalculateViewController>},
    {AppKey::SCT, screen<SCTCalculateViewController>},
    {AppKey::APC, screen<APCCalculateViewController>},
    {AppKey::SPC, screen<SPCCalculateViewController>},
    {AppKey::SL, screen<SLCalculateViewController>},
    {AppKey::LI, screen<LICalculateViewController>},
    {AppKey::PLF, screen<PLFCalculateViewController>},
    {AppKey::EGD, screen<EGDCalculateViewController>},
    {AppKey::CC, screen<CCCalculateViewController>},
    {AppKey::FOAP, screen<FOAPCalculateViewController>},
    {AppKey::FOAC, screen<FOACCalculateViewController>},
    {AppKey::BC, screen<BCCalculateViewController>},
    {AppKey::BE, screen<BECalculateViewController>},
    {AppKey::BEF, screen<BEFCalculateViewController>},
    {AppKey::BD, screen<BDCalculateViewController>},
    {AppKey::QS, screen<QSCalculateViewController>},
    {AppKey::CO, screen<COCalculateViewController>},
    {AppKey::HTTIE, screen<HTTIECalculateViewController>},
}};

// A row left out shifts the rows after it (or leaves an empty last row): the build stops here.
static_assert(rowsFollowCaseOrder(rows));

} // namespace

// The reference points to static storage, so callers may keep it for as long as the program runs.
const std::array<CalculatorRow, appKeyCount>& calculatorTable() {
    return rows;
}

// Meant to run before a calculator is opened by its scene, since the scenes of this table exist in
// the registry only afterwards.
void registerScenes(ui::SceneRegistry& registry) {
    for (const auto& row : rows) {
        // A raw value of "PQ" gives the storyboard name "PQMain"; the scene name is the same for
        // each row, so the storyboard alone tells the calculators apart. The closure copies the
        // factory and the key instead of holding the loop's row, and it builds a new screen on
        // each call.
        registry.registerScene(std::string(rawValue(row.key)) + "Main", "CalculateViewController",
                               [make = row.makeScreen, key = row.key] { return make(key); });
    }
}

} // namespace quarvel::calculators
