/*
 * Keeps the list of past calculations and the selected one in memory and stores them in a
 * key-value store. Edits go through onMainThread, change the list there and then ask for it to be
 * stored. storeLater gathers such requests and flushWrites carries them out, at the end of the run
 * loop's turn or earlier where an order must hold. Stored records that cannot be opened are kept
 * in unopened_ with their place, and storedList weaves them back in, so a write does not lose
 * them.
 */
#include "shell/CalcManager.h"

#include "core/AppKey.h"
#include "platform/foundation/RunLoop.h"
#include "shell/ExampleCalculations.h"

#include <chrono>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace quarvel::shell {

namespace {

using platform::PropertyArray;
using platform::PropertyDictionary;
using platform::PropertyValue;

void historyLine(const std::string& message) {
    std::clog << "quarvel: history: " << message << '\n';
}

// Runs `task` now on the main thread, else on the main queue.
template <class Task>
void onMainThread(Task&& task) {
    // Off the main thread the task is only queued, so the caller must not expect its effect when
    // this returns.
    auto& loop = platform::RunLoop::main();
    if (loop.isMainThread()) {
        task();
    } else {
        loop.async(std::forward<Task>(task));
    }
}

// Why a stored record cannot be opened, or nothing when it can. A record without "appKey" is
// shown (it opens no calculator); one that names a calculator this version does not know is not.
std::optional<std::string> recordProblem(const PropertyDictionary& record) {
    const auto setup = platform::read<PropertyDictionary>(record, Calculation::setupParameterKey);
    if (!setup) {
        return std::nullopt;
    }
    const auto found = setup->find("appKey");
    if (found == setup->end()) {
        return std::nullopt;
    }
    const auto* raw = found->second.as<std::string>();
    if (raw == nullptr) {
        return std::string("its calculator key is not a text");
    }
    if (!appKeyFromRawValue(*raw)) {
        return "it names no calculator (\"" + *raw + "\")";
    }
    return std::nullopt;
}

// Holds a pointer and not the object itself, so reloadShared can tell whether a manager was made
// yet.
std::unique_ptr<CalcManager>& sharedInstance() {
    static std::unique_ptr<CalcManager> instance;
    return instance;
}

} // namespace

CalcManager& CalcManager::shared() {
    auto& instance = sharedInstance();
    if (!instance) {
        instance = std::make_unique<CalcManager>(platform::KeyValueStore::standard());
    }
    return *instance;
}

void CalcManager::reloadShared() {
    auto& instance = sharedInstance();
    if (!instance) {
        // A new manager reads the store as it is made, so there is nothing to reload.
        shared();
        return;
    }
    // Same object, so tasks already on the main queue still find it; a store it still owes goes
    // to the store it came from.
    auto& manager = *instance;
    manager.flushWrites();
    CalcManager fresh(platform::KeyValueStore::standard());
    // self_ is not taken over: callbacks waiting for the end of the turn hold a weak pointer to
    // the one this manager has, and fresh's own ends with fresh.
    manager.store_ = fresh.store_;
    manager.calculations = std::move(fresh.calculations);
    manager.unopened_ = std::move(fresh.unopened_);
    manager.currentCalculation = std::move(fresh.currentCalculation);
    manager.currentSelectedCalculation = std::move(fresh.currentSelectedCalculation);
}

// The loaders read through store_, so it has to be set before they run. They can also write: an
// unreadable history is replaced here by an empty list.
CalcManager::CalcManager(platform::KeyValueStore& store) : store_(&store) {
    calculations = loadCalculations();
    currentCalculation = loadCalculation(currentCalculationKey);
    currentSelectedCalculation = loadCalculation(currentSelectedCalculationKey);
    if (!currentSelectedCalculation && store_->contains(currentSelectedCalculationKey)) {
        // Unusable: forget it, so the next calculator screen does not trip over it again.
        (void)store_->remove(currentSelectedCalculationKey);
    }
}

CalcManager::~CalcManager() {
    flushWrites();
}

std::vector<Calculation> CalcManager::loadCalculations() {
    std::vector<Calculation> loaded;
    const auto stored = store_->array(calculationsKey);
    if (!stored && stored.error() != platform::ReadError::Missing) {
        historyLine("the stored history is unreadable (" +
                    std::string(platform::describe(stored.error())) + "); it starts empty");
    }
    unopened_.clear();
    if (stored) {
        std::size_t index = 0;
        for (const auto& element : *stored) {
            const auto* record = element.as<PropertyDictionary>();
            const auto problem = record == nullptr ? std::optional<std::string>("it is no record")
                                                   : recordProblem(*record);
            if (problem) {
                historyLine("entry " + std::to_string(index) +
                            " is kept as stored but not shown: " + *problem);
                // Notes how many shown entries come before this record. A stored list A, x, B, y
                // with x and y unusable loads as A, B and keeps x with 1 and y with 2.
                unopened_.push_back({loaded.size(), element});
            } else {
                loaded.push_back(Calculation::fromDictionary(*record));
            }
            ++index;
        }
    }
    // Each element ends up in loaded or in unopened_, so both are empty only if no list was read
    // or the stored one was empty. An empty stored list needs no new write.
    if (loaded.empty() && unopened_.empty() && (!stored || !stored->empty())) {
        // Nothing usable: store the empty list in its place.
        (void)store_->remove(calculationsKey);
        // writeCalculations builds its list from the member and not from loaded, so the member has
        // to be empty first.
        calculations.clear();
        writeCalculations();
    }
    return loaded;
}

std::optional<Calculation> CalcManager::loadCalculation(std::string_view key) {
    const auto stored = store_->dictionary(key);
    if (!stored) {
        if (stored.error() != platform::ReadError::Missing) {
            historyLine("the value under \"" + std::string(key) + "\" is no record (" +
                        std::string(platform::describe(stored.error())) + "); ignored");
        }
        return std::nullopt;
    }
    if (auto problem = recordProblem(*stored)) {
        historyLine("the record under \"" + std::string(key) + "\" is ignored: " + *problem);
        return std::nullopt;
    }
    return Calculation::fromDictionary(*stored);
}

PropertyDictionary CalcManager::makeDictionary(const Calculation& calculation) {
    return calculation.dictionary();
}

std::vector<PropertyDictionary> CalcManager::calculationDictionaries() const {
    std::vector<PropertyDictionary> dictionaries;
    dictionaries.reserve(calculations.size());
    for (const auto& calculation : calculations) {
        dictionaries.push_back(makeDictionary(calculation));
    }
    return dictionaries;
}

// A kind already waiting moves to the end, so it is written once and in the order last asked for:
// History, Selected, History becomes Selected, History. The data is read at the time of writing,
// so one write covers several edits.
void CalcManager::storeLater(Write write) {
    // Must be read before the erase, which can empty the list although a callback is already on
    // its way.
    const bool turnEndAsked = !pendingWrites_.empty();
    std::erase(pendingWrites_, write);
    pendingWrites_.push_back(write);
    if (turnEndAsked) {
        return;
    }
    // The weak pointer makes the callback do nothing if the manager is gone by then. If
    // flushWrites ran earlier in the turn, it finds nothing to write.
    platform::RunLoop::main().atTurnEnd([self = std::weak_ptr<CalcManager*>(self_)] {
        if (const auto manager = self.lock()) {
            (*manager)->flushWrites();
        }
    });
}

void CalcManager::flushWrites() {
    // The list is emptied before the first write, so a request made during the loop would wait for
    // the next flush and not disturb this one.
    for (const auto write : std::exchange(pendingWrites_, {})) {
        if (write == Write::History) {
            writeCalculations();
        } else {
            writeSelectedCalculation();
        }
    }
}

// Puts each unopened record back after the number of shown entries noted for it. With A, B shown,
// x at 1 and y at 2, the loop adds A, then x and B, and the last call adds y. This relies on
// unopened_ being sorted by shownBefore, which loading sets up and the edits keep.
PropertyArray CalcManager::storedList() const {
    PropertyArray list;
    list.reserve(calculations.size() + unopened_.size());
    auto unopened = unopened_.begin();
    const auto unopenedUpTo = [&](std::size_t shown) {
        for (; unopened != unopened_.end() && unopened->shownBefore <= shown; ++unopened) {
            list.push_back(unopened->record);
        }
    };
    for (std::size_t i = 0; i < calculations.size(); ++i) {
        unopenedUpTo(i);
        list.emplace_back(makeDictionary(calculations[i]));
    }
    unopenedUpTo(std::numeric_limits<std::size_t>::max());
    return list;
}

// A failed write is only logged: the list in memory stays as it is, and the next write tries the
// whole list again.
void CalcManager::writeCalculations() {
    if (auto written = store_->set(calculationsKey, PropertyValue(storedList())); !written) {
        historyLine("the history could not be stored: " + written.error().message);
    }
}

void CalcManager::insertCalculation(Calculation calculation) {
    onMainThread([this, calculation = std::move(calculation)]() mutable {
        calculations.insert(calculations.begin(), std::move(calculation));
        for (auto& unopened : unopened_) {
            ++unopened.shownBefore; // the newest goes above every record
        }
        storeCalculations();
    });
}

void CalcManager::removeCalculation(std::size_t index) {
    onMainThread([this, index] {
        // Checked when the task runs, not when it is asked for, as edits queued before it may have
        // shortened the list.
        if (index >= calculations.size()) {
            historyLine("no entry " + std::to_string(index) + " to remove");
            return;
        }
        calculations.erase(calculations.begin() + static_cast<std::ptrdiff_t>(index));
        for (auto& unopened : unopened_) {
            // Only records below the removed entry lose one. With x at 1 and y at 2, removing
            // entry 0 gives 0 and 1, while removing entry 1 leaves x at 1 and brings y to 1.
            unopened.shownBefore -= unopened.shownBefore > index ? 1 : 0;
        }
        storeCalculations();
    });
}

// The destination is the index after the entry was taken out: moving 0 to 2 in A, B, C gives B, C,
// A. The number of shown entries does not change, so unopened records keep their places in the
// stored list.
void CalcManager::moveCalculation(std::size_t source, std::size_t destination) {
    onMainThread([this, source, destination] {
        if (source >= calculations.size() || destination >= calculations.size()) {
            historyLine("cannot move entry " + std::to_string(source) + " to " +
                        std::to_string(destination));
            return;
        }
        auto moved = std::move(calculations[source]);
        calculations.erase(calculations.begin() + static_cast<std::ptrdiff_t>(source));
        calculations.insert(calculations.begin() + static_cast<std::ptrdiff_t>(destination),
                            std::move(moved));
        storeCalculations();
    });
}

void CalcManager::clearCalculations() {
    onMainThread([this] {
        flushWrites();
        (void)store_->remove(calculationsKey);
        calculations.clear();
        // The unopened records go as well, or storedList would put them back with the next write.
        unopened_.clear();
        storeCalculations();
    });
}

void CalcManager::saveCurrentSelectedCalculation() {
    onMainThread([this] { storeLater(Write::Selected); });
}

void CalcManager::writeSelectedCalculation() {
    if (currentSelectedCalculation) {
        if (auto written = store_->set(currentSelectedCalculationKey,
                                       PropertyValue(makeDictionary(*currentSelectedCalculation)));
            !written) {
            historyLine("the calculation to restore could not be stored: " +
                        written.error().message);
        }
    } else {
        (void)store_->remove(currentSelectedCalculationKey);
    }
}

void CalcManager::prepareOnLaunch() {
    if (store_->contains(firstAppStartKey)) {
        return;
    }
    // Seed before the date is stored: a launch that ends in between seeds at the next start.
    // A history that is already there, or came back from a damaged store, is never replaced by
    // the examples.
    if (calculations.empty() && unopened_.empty()) {
        seedExampleCalculations();
    }
    // Writes still waiting go out before the date, which is what makes later launches return at
    // the top.
    flushWrites();
    (void)store_->set(firstAppStartKey, PropertyValue(std::chrono::system_clock::now()));
}

void CalcManager::seedExampleCalculations() {
    std::vector<Calculation> examples;
    examples.reserve(appKeyCount);
    for (auto key : allAppKeys()) {
        // Inserting at the front reverses the keys, so the last one stands first, as if each
        // example had been added by insertCalculation in turn.
        examples.insert(examples.begin(), exampleCalculation(key));
    }
    // One write of the whole list, so no partial example list can ever be stored; now, before
    // the date that says it was done.
    calculations = std::move(examples);
    unopened_.clear();
    writeCalculations();
}

} // namespace quarvel::shell
