#pragma once

#include "core/Calculation.h"
#include "platform/foundation/KeyValueStore.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quarvel::shell {

// The history of finished calculations (newest first) and the calculation the next calculator
// screen restores, kept in memory and in the key-value store. Every change of the list writes
// the whole list at once. Writes happen on the main thread: a call from another thread is
// carried over to the main queue, so the history is never written by two threads.
class CalcManager {
public:
    static constexpr std::string_view calculationsKey = "Calculations";
    static constexpr std::string_view currentSelectedCalculationKey = "CurrentSelectedCalculation";
    static constexpr std::string_view currentCalculationKey = "CurrentCalculation";
    static constexpr std::string_view firstAppStartKey = "firstAppStartAt";

    // The single instance, made from the standard store on first use.
    static CalcManager& shared();
    // Makes the shared instance again from the standard store, as a new launch would.
    static void reloadShared();

    // Loads the history and the two calculations to restore from `store`, which must outlive
    // the manager.
    explicit CalcManager(platform::KeyValueStore& store);
    // Stores a history still waiting for its turn's end.
    ~CalcManager();
    CalcManager(const CalcManager&) = delete;
    CalcManager& operator=(const CalcManager&) = delete;

    // The history, index 0 the newest: the stored records the app can open. A stored record it
    // cannot open (one naming a calculator this version does not know, as a newer version or a
    // damaged key may leave) is not shown, but kept as it is stored, in its place among these:
    // the list is written back with it, and only clearing the history or seeding the examples
    // removes it.
    std::vector<Calculation> calculations;
    // The inputs a calculator screen left behind; in memory only.
    std::optional<Calculation> currentCalculation;
    // A history pick that the next calculator screen restores; see saveCurrentSelectedCalculation.
    std::optional<Calculation> currentSelectedCalculation;

    // Each list operation stores the whole list afterwards, at the end of the main loop's turn
    // (at once outside a turn): the window of the turn leaves first, and a turn's changes are
    // stored in one write. An index outside the list changes nothing (with a console line).
    void insertCalculation(Calculation calculation);
    void removeCalculation(std::size_t index);
    void moveCalculation(std::size_t source, std::size_t destination);
    // Removes the stored list, empties the history and stores the empty list.
    void clearCalculations();

    // Writes currentSelectedCalculation as it is at the turn's end, or removes the stored one
    // when there is none then.
    void saveCurrentSelectedCalculation();

    // The launch step: at the first start (no "firstAppStartAt") the history is seeded with one
    // example per calculator when it is empty (no history came back from a damaged store
    // either, and no record is kept unshown), then the date is stored. A history that is
    // already there is kept.
    void prepareOnLaunch();
    // Replaces the history with the 34 examples, newest last key first, in one write.
    void seedExampleCalculations();

    // The stored forms.
    static platform::PropertyDictionary makeDictionary(const Calculation& calculation);
    std::vector<platform::PropertyDictionary> calculationDictionaries() const;

private:
    std::vector<Calculation> loadCalculations();
    std::optional<Calculation> loadCalculation(std::string_view key);
    // The two stored values a turn may change; each is written once, at the turn's end, in the
    // order of their last changes.
    enum class Write { History, Selected };
    void storeLater(Write write);
    void storeCalculations() { storeLater(Write::History); }
    // Stores the list now.
    void writeCalculations();
    void writeSelectedCalculation();
    // Makes the writes that wait for the turn's end now, before a later write, so that the store
    // sees the writes in the order they were made.
    void flushWrites();

    // The list as it is stored: the shown records with the unopened ones in their places.
    platform::PropertyArray storedList() const;

    // A stored record that is not shown, and how many shown records come before it.
    struct UnopenedRecord {
        std::size_t shownBefore = 0;
        platform::PropertyValue record;
    };

    platform::KeyValueStore* store_;
    std::vector<UnopenedRecord> unopened_;
    std::vector<Write> pendingWrites_;
    // Tells a store put off to the turn's end whether this manager is still there.
    std::shared_ptr<CalcManager*> self_ = std::make_shared<CalcManager*>(this);
};

} // namespace quarvel::shell
