#include "shell/StoredValues.h"

#include "services/DsgvoManager.h"
#include "services/OnboardingManager.h"
#include "shell/CalcManager.h"
#include "shell/RatingViewController.h"

namespace quarvel::shell {

const platform::StoreSchema& storedValueShapes() {
    using Kind = platform::PropertyValue::Kind;
    static const platform::StoreSchema shapes = {
        {std::string(CalcManager::calculationsKey), {Kind::Array, Kind::Dictionary}},
        {std::string(CalcManager::currentSelectedCalculationKey), {Kind::Dictionary}},
        {std::string(CalcManager::currentCalculationKey), {Kind::Dictionary}},
        {std::string(CalcManager::firstAppStartKey), {Kind::Date}},
        {std::string(services::OnboardingManager::isOnboardingFinishedKey), {Kind::Boolean}},
        {std::string(services::DsgvoManager::isDsgvoAcceptedKey), {Kind::Boolean}},
        {std::string(services::DsgvoManager::isYoutubeDsgvoAcceptedKey), {Kind::Boolean}},
        {RatingViewController::doneKey, {Kind::Boolean}},
        {RatingViewController::counterKey, {Kind::Integer}},
    };
    return shapes;
}

} // namespace quarvel::shell
