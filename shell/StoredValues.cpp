/*
 * Builds the table that maps each stored key to the kind of value it holds. The keys come from the
 * constants of the classes that own them, so renaming a constant's value changes the table with
 * it.
 */
#include "shell/StoredValues.h"

#include "platform/foundation/UserNotificationCenter.h"
#include "services/DsgvoManager.h"
#include "services/KivoAdsViewController.h"
#include "services/OnboardingManager.h"
#include "services/RemoteConfigClient.h"
#include "shell/CalcManager.h"
#include "shell/RatingViewController.h"

namespace quarvel::shell {

// A new stored key needs an entry here, or its value is not given back after damage; a changed
// kind makes values stored in the old kind count as damage.
const platform::StoreSchema& storedValueShapes() {
    using Kind = platform::PropertyValue::Kind;
    // Built once, on the first call. The history entry goes deeper than the others: an array, its
    // elements dictionaries, and the fields each of them must have.
    static const platform::StoreSchema shapes = {
        // Every record the app writes has its four fields: a dictionary of a damaged history
        // without them is a part of a record, not one.
        {std::string(CalcManager::calculationsKey),
         {Kind::Array,
          Kind::Dictionary,
          {Calculation::inputParametersKey, Calculation::latexStringKey,
           Calculation::solutionStepsKey, Calculation::setupParameterKey}}},
        {std::string(CalcManager::currentSelectedCalculationKey), {Kind::Dictionary}},
        {std::string(CalcManager::currentCalculationKey), {Kind::Dictionary}},
        {std::string(CalcManager::firstAppStartKey), {Kind::Date}},
        {std::string(services::OnboardingManager::isOnboardingFinishedKey), {Kind::Boolean}},
        {std::string(services::DsgvoManager::isDsgvoAcceptedKey), {Kind::Boolean}},
        {std::string(services::DsgvoManager::isYoutubeDsgvoAcceptedKey), {Kind::Boolean}},
        {RatingViewController::doneKey, {Kind::Boolean}},
        {RatingViewController::counterKey, {Kind::Integer}},
        {std::string(services::KivoAdsViewController::countKivoAdsPresentedKey), {Kind::Integer}},
        {std::string(services::RemoteConfigClient::activeValuesKey), {Kind::Dictionary}},
        {std::string(services::RemoteConfigClient::fetchedValuesKey), {Kind::Dictionary}},
        {std::string(services::RemoteConfigClient::lastFetchKey), {Kind::Dictionary}},
        {platform::UserNotificationCenter::storeKey, {Kind::Dictionary}},
    };
    // The reference stays valid until the program ends, since the table is static.
    return shapes;
}

} // namespace quarvel::shell
